#include "platform/FolderAccess.h"

#include <windows.h>
#include <shlobj.h>

#include "platform/win32/PathCodec.h"

namespace zk {

namespace {

// The volume and file index of an existing directory.
bool DirIdentity(std::string_view dir, BY_HANDLE_FILE_INFORMATION& info) {
    HANDLE h = CreateFileW(LongPath(SystemPath(dir)).c_str(), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool ok = GetFileInformationByHandle(h, &info) &&
                    (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    CloseHandle(h);
    return ok;
}

} // namespace

char TSystemFolderAccess::PathDelim() const { return '\\'; }

bool TSystemFolderAccess::SameDir(std::string_view a, std::string_view b) {
    BY_HANDLE_FILE_INFORMATION ia{}, ib{};
    return DirIdentity(a, ia) && DirIdentity(b, ib) &&
           ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
           ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

bool TSystemFolderAccess::CanCreateIn(std::string_view dir) {
    // A file of a name of its own, deleted again as it is closed.
    std::wstring probe = SystemPath(dir);
    if (!probe.empty() && probe.back() != L'\\') probe += L'\\';
    probe += L"~zk" + std::to_wstring(GetCurrentProcessId()) + L"-" +
             std::to_wstring(GetTickCount64()) + L".probe";
    HANDLE h = CreateFileW(LongPath(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

bool TSystemFolderAccess::CanWriteFile(std::string_view path) {
    const std::wstring name = LongPath(SystemPath(path));
    const DWORD attributes = GetFileAttributesW(name.c_str());
    // The read-only attribute refuses writing whoever asks (Wine lets root
    // open such a file for writing all the same).
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
        return false;
    HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

bool TSystemFolderAccess::MakeDirs(std::string_view dir) {
    const std::wstring path = SystemPath(dir);
    // Each missing folder from the top down; the new ones take the rights of
    // the folder they are made in (the user's own, in the data folder).
    for (size_t at = path.find(L'\\', path.find(L'\\') + 1);; at = path.find(L'\\', at + 1)) {
        const std::wstring part = path.substr(0, at);
        if (!part.empty() && !CreateDirectoryW(LongPath(part).c_str(), nullptr) &&
            GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_ACCESS_DENIED)
            return false;
        if (at == std::wstring::npos) break;
    }
    const DWORD attributes = GetFileAttributesW(LongPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string UserDataDir(std::string_view name) {
    PWSTR folder = nullptr;
    std::string dir;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder)) && folder != nullptr &&
        folder[0] != L'\0') {
        dir = PathFromSystem(folder);
        if (dir.back() != '\\') dir += '\\';
        dir += name;
    }
    CoTaskMemFree(folder);
    return dir;
}

} // namespace zk
