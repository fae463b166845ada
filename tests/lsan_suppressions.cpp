// Linked into the window tests of the sanitizer build. Fontconfig, which Qt
// uses to find fonts, keeps caches that it never frees; that is not a leak of
// the program's.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
