// A second process for the Windows file tests: it holds a file with a chosen
// sharing mode, or runs the program's file routines until it is killed.
//
//   hold PATH SHARE MS   open PATH for reading with that sharing mode, say
//                        "y" (or "n" when the open failed) and keep it open
//                        for MS milliseconds, or until standard input
//                        closes when MS is negative
//   save-loop PATH       save two large lists in turn, for ever (saying "y"
//                        after the first)
//   append-loop PATH N   say "y", then append "line N", "line N+1", ... for
//                        ever
//   append PATH TAG N    append "TAG:0" to "TAG:N-1"
//   append-new PATH      say "y", append the line "new" and end
//   rewrite PATH JOURNALS  say "y", replace the file with 280,000 numbered
//                        lines of "n" through one handle, journals of
//                        in-place writes kept in the folder JOURNALS, and end
//   program-file NAME LINE  append LINE to the file NAME beside this
//                        executable
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/Random.h"
#include "common/TextFiles.h"
#include "platform/win32/PathCodec.h"
#include "platform/win32/Win32FileSystem.h"
#include "tests/platform/win32/big_lists.h"

using namespace zk;

namespace {

// Tells the test that the work it is to interrupt begins now.
void Ready() {
    std::fputs("y\n", stdout);
    std::fflush(stdout);
}

int Hold(const std::wstring& path, DWORD share, long ms) {
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
    std::fputs(h == INVALID_HANDLE_VALUE ? "n\n" : "y\n", stdout);
    std::fflush(stdout);
    char c;
    if (ms >= 0)
        ::Sleep(static_cast<DWORD>(ms));
    else
        while (std::fread(&c, 1, 1, stdin) == 1) {
        }
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return 2;
    const std::wstring mode = argv[1];
    const std::string path = PathFromSystem(argv[2]); // or a name, for program-file
    TSystemFileSystem fs;
    TRandom random;
    random.Seed(GetCurrentProcessId());
    TTextFiles files(fs, random, ExeDir(fs));
    if (mode == L"hold" && argc == 5)
        return Hold(argv[2], static_cast<DWORD>(std::wcstoul(argv[3], nullptr, 10)), std::wcstol(argv[4], nullptr, 10));
    if (mode == L"save-loop") {
        const TLineList a = test::BigList('a', 30000), b = test::BigList('b', 25000);
        files.SaveLines(a, path);
        Ready();
        for (;;) {
            files.SaveLines(b, path);
            files.SaveLines(a, path);
        }
    }
    if (mode == L"append-loop" && argc == 4) {
        Ready();
        for (long i = std::wcstol(argv[3], nullptr, 10);; ++i) files.AppendLine(path, "line " + std::to_string(i));
    }
    if (mode == L"append" && argc == 5) {
        const std::string tag = PathFromSystem(argv[3]);
        const long n = std::wcstol(argv[4], nullptr, 10);
        for (long i = 0; i < n; ++i) files.AppendLine(path, tag + ":" + std::to_string(i));
        return 0;
    }
    if (mode == L"append-new") {
        Ready();
        files.AppendLine(path, "new");
        return 0;
    }
    if (mode == L"rewrite" && argc == 4) {
        const std::string text = test::BigList('n', 280000).Text();
        TSystemFileSystem journaled({argv[3]});
        Ready();
        const TFileSystem::THandle h = journaled.Create(path);
        if (h == TFileSystem::kNoHandle || !journaled.Write(h, text.data(), text.size())) return 1;
        return journaled.Commit(h) ? 0 : 1;
    }
    if (mode == L"program-file" && argc == 4) {
        files.AppendLine(files.ProgramFile(path), PathFromSystem(argv[3]));
        return 0;
    }
    return 2;
}
