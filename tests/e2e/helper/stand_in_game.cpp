// A stand-in for zorkubik.exe beside the console companion: a windowed
// program that writes the command line it was given after its name into
// "arguments.txt" in its folder (UTF-16), then waits until "release"
// appears there, for at most a minute, and writes "ended.txt".

#include <windows.h>

#include <string>

namespace {

std::wstring Folder() {
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

void WriteText(const std::wstring& path, const std::wstring& text) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR arguments, int) {
    const std::wstring folder = Folder();
    // Written under another name and renamed, so that a reader never sees
    // it half done.
    WriteText(folder + L"arguments.tmp", arguments);
    MoveFileExW((folder + L"arguments.tmp").c_str(), (folder + L"arguments.txt").c_str(), MOVEFILE_REPLACE_EXISTING);
    for (int i = 0; i < 600 && GetFileAttributesW((folder + L"release").c_str()) == INVALID_FILE_ATTRIBUTES; ++i)
        Sleep(100);
    WriteText(folder + L"ended.txt", L"");
    return 0;
}
