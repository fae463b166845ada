#include "platform/win32/Console.h"

#include <windows.h>
#include <shellapi.h>

#include <cwchar>

#include "common/App.h"
#include "platform/win32/PathCodec.h"

namespace zk {

namespace {

// What follows the program's name on the command line, the blanks before it
// left out, the name read as the shell reads it: up to its closing quote
// when it begins with one, else up to the first blank. Null for a name
// without its closing quote.
const wchar_t* AfterProgramName(const wchar_t* line) {
    const wchar_t* p = line;
    if (*p == L'"') {
        p = std::wcschr(p + 1, L'"');
        if (p == nullptr) return nullptr;
        ++p;
    } else {
        while (*p != L'\0' && *p != L' ' && *p != L'\t') ++p;
    }
    while (*p == L' ' || *p == L'\t') ++p;
    return p;
}

// Whether anything follows the program's name. A name without its closing
// quote counts as something more, so that the shell decides.
bool ArgumentsFollow(const wchar_t* line) {
    const wchar_t* rest = AfterProgramName(line);
    return rest == nullptr || *rest != L'\0';
}

} // namespace

std::wstring CommandLineTail() {
    const wchar_t* rest = AfterProgramName(GetCommandLineW());
    return rest != nullptr ? std::wstring(rest) : std::wstring();
}

std::vector<std::string> CommandLineArguments() {
    std::vector<std::string> args;
    // The shell's library, which splits a command line, is loaded only for
    // a line that has arguments to split.
    const wchar_t* line = GetCommandLineW();
    if (!ArgumentsFollow(line)) return args;
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(line, &count);
    if (argv == nullptr) return args;
    for (int i = 1; i < count; ++i) args.push_back(PathFromSystem(argv[i]));
    LocalFree(argv);
    return args;
}

namespace {

std::wstring Wide(std::string_view cp1251, bool crlf) {
    // The path codec gives back the characters of an argument quoted in the
    // text that the code page lacks.
    std::wstring text;
    for (wchar_t c : SystemPath(cp1251)) {
        if (c == L'\n' && crlf) text += L'\r';
        text += c;
    }
    return text;
}

bool WriteAll(HANDLE handle, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &written, nullptr) ||
            written == 0)
            return false;
        done += written;
    }
    return true;
}

bool WriteConsoleText(HANDLE console, const std::wstring& text) {
    DWORD written = 0;
    return WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
}

} // namespace

bool WriteToConsole(std::string_view text, bool toError) {
    const DWORD which = toError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
    // A redirected output: a file or a pipe handed down by the starting program.
    HANDLE handle = GetStdHandle(which);
    DWORD mode = 0;
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
        if (GetConsoleMode(handle, &mode)) return WriteConsoleText(handle, Wide(text, true));
        const DWORD type = GetFileType(handle);
        if (type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE || type == FILE_TYPE_CHAR) {
            const std::wstring wide = Wide(text, false);
            std::string utf8;
            const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                                 nullptr, nullptr);
            utf8.assign(static_cast<size_t>(size), '\0');
            WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr,
                                nullptr);
            return WriteAll(handle, utf8);
        }
    }
    // The console of a command prompt that started the program; the program
    // has none of its own, being a windowed one.
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
        if (console != INVALID_HANDLE_VALUE) {
            // The prompt has printed itself already: the text starts on a
            // line of its own.
            const bool shown = WriteConsoleText(console, Wide("\n" + std::string(text), true));
            CloseHandle(console);
            FreeConsole();
            return shown;
        }
        FreeConsole();
    }
    std::wstring shown = Wide(text, true);
    while (!shown.empty() && (shown.back() == L'\n' || shown.back() == L'\r')) shown.pop_back();
    return MessageBoxW(nullptr, shown.c_str(), SystemPath(ApplicationTitle()).c_str(),
                       MB_OK | (toError ? MB_ICONERROR : MB_ICONINFORMATION)) != 0;
}

} // namespace zk
