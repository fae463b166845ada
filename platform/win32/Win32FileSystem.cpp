#include "platform/win32/Win32FileSystem.h"

#include <aclapi.h>

#include <algorithm>
#include <cwctype>

#include "common/TextHelpers.h"
#include "platform/win32/PathCodec.h"

namespace zk {

namespace {

// How often a Create starts again when the target came or went meanwhile,
// and how many unique names a temporary file may try.
constexpr int kRestarts = 8;
// How often Commit tries to move the replacement into place while a reader
// has the old file open, one millisecond apart.
constexpr int kMoveAttempts = 500;
// Attributes of an entry that a replacement leaves alone.
constexpr DWORD kNotReplaced = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                               FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT;
// The largest piece one ReadFile or WriteFile call is given.
constexpr size_t kLargestCall = size_t{1} << 30;

// A wide path, or nothing when the core's text cannot be one (a NUL would
// cut it short).
bool ToSystem(std::string_view path, std::wstring& out) {
    if (path.empty() || path.find('\0') != std::string_view::npos) return false;
    out = SystemPath(path);
    return true;
}

// A file on disk, not a console, pipe or other device that a name like
// "CON" opens.
bool IsDiskFile(HANDLE h, DWORD refused) {
    if (GetFileType(h) != FILE_TYPE_DISK) return false;
    BY_HANDLE_FILE_INFORMATION info;
    return GetFileInformationByHandle(h, &info) && (info.dwFileAttributes & refused) == 0;
}

size_t LastSeparator(const std::wstring& path) { return path.find_last_of(L"\\/"); }

// The target's folder with its separator ("" for a bare name), and its name.
std::wstring FolderOf(const std::wstring& path) {
    const size_t at = LastSeparator(path);
    return at == std::wstring::npos ? std::wstring() : path.substr(0, at + 1);
}

std::wstring NameOf(const std::wstring& path) {
    const size_t at = LastSeparator(path);
    return at == std::wstring::npos ? path : path.substr(at + 1);
}

// Marks a held file for deletion; it goes when the handle is closed.
bool DeleteHeld(HANDLE h) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    return SetFileInformationByHandle(h, FileDispositionInfo, &disposition, sizeof disposition);
}

std::wstring TempPrefix(const std::wstring& target) { return FolderOf(target) + L"~" + NameOf(target) + L"."; }

constexpr size_t kUniqueDigits = 16;

std::wstring UniqueTempPath(const std::wstring& target) {
    static LONG counter = 0;
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const unsigned long long unique = (static_cast<unsigned long long>(GetCurrentProcessId()) << 32) ^
                                      static_cast<unsigned long long>(now.QuadPart) ^
                                      (static_cast<unsigned long long>(InterlockedIncrement(&counter)) << 20);
    std::wstring digits(kUniqueDigits, L'0');
    for (size_t i = 0; i < kUniqueDigits; ++i) digits[i] = L"0123456789abcdef"[(unique >> (60 - 4 * i)) & 15];
    return TempPrefix(target) + digits + L".tmp";
}

bool SameIgnoringCase(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
}

// A name that UniqueTempPath gives for this target, and nothing else of the
// pattern: "~<name>.", 16 hex digits, ".tmp".
bool IsTempName(const std::wstring& name, const std::wstring& target) {
    const std::wstring prefix = L"~" + NameOf(target) + L".";
    const std::wstring suffix = L".tmp";
    if (name.size() != prefix.size() + kUniqueDigits + suffix.size()) return false;
    if (!SameIgnoringCase(name.substr(0, prefix.size()), prefix) ||
        !SameIgnoringCase(name.substr(name.size() - suffix.size()), suffix))
        return false;
    for (size_t i = prefix.size(); i < prefix.size() + kUniqueDigits; ++i)
        if (!iswxdigit(name[i])) return false;
    return true;
}

// True when the file belongs to the user this program runs as.
bool OwnedByMe(HANDLE h) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(h, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                        &descriptor) != ERROR_SUCCESS)
        return false;
    bool mine = false;
    HANDLE token = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        DWORD size = 0;
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        std::string buffer(size, '\0');
        if (size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size))
            mine = EqualSid(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, owner);
        CloseHandle(token);
    }
    LocalFree(descriptor);
    return mine;
}

// Looks at the temporary files of this target. One that a killed writer of
// this user left is removed. One that a live writer holds means that writer
// has let go of the target to move its replacement into place: the caller
// must not take the target now, or the two would overwrite each other's
// content. Only the holder of the target calls it.
bool NoLiveReplacement(const std::wstring& target) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((TempPrefix(target) + L"*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return true;
    const std::wstring folder = FolderOf(target);
    bool none = true;
    do {
        if ((found.dwFileAttributes & kNotReplaced) || !IsTempName(found.cFileName, target)) continue;
        const std::wstring path = folder + found.cFileName;
        // Asking for the owner alone is no access that sharing refuses.
        constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
        const HANDLE look = CreateFileW(path.c_str(), READ_CONTROL, kShareAll, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (look == INVALID_HANDLE_VALUE) continue;
        const bool mine = IsDiskFile(look, kNotReplaced) && OwnedByMe(look);
        CloseHandle(look);
        if (!mine) continue;
        const HANDLE h = CreateFileW(path.c_str(), DELETE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                                     nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_SHARING_VIOLATION) none = false;
            continue;
        }
        DeleteHeld(h);
        CloseHandle(h);
    } while (none && FindNextFileW(search, &found));
    FindClose(search);
    return none;
}

bool WriteAll(HANDLE h, const char* data, size_t size) {
    while (size > 0) {
        DWORD written = 0;
        const DWORD piece = static_cast<DWORD>(std::min(size, kLargestCall));
        if (!WriteFile(h, data, piece, &written, nullptr) || written == 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

bool SeekTo(HANDLE h, int64_t offset) {
    LARGE_INTEGER at;
    at.QuadPart = offset;
    return SetFilePointerEx(h, at, nullptr, FILE_BEGIN);
}

int64_t SizeOf(HANDLE h) {
    LARGE_INTEGER size;
    return GetFileSizeEx(h, &size) ? size.QuadPart : -1;
}

// Makes the file that long, cutting it or adding room at its end.
bool SetLength(HANDLE h, int64_t length) { return SeekTo(h, length) && SetEndOfFile(h); }

// A file in the user's folder for temporary files that goes when closed.
HANDLE ScratchFile() {
    wchar_t folder[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, folder);
    if (n == 0 || n > MAX_PATH) return INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < kRestarts; ++attempt) {
        const std::wstring path = UniqueTempPath(std::wstring(folder, n) + L"zk");
        const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return h;
    }
    return INVALID_HANDLE_VALUE;
}

} // namespace

std::string TWin32FileSystem::ExePath() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return std::string();
        if (n < buffer.size()) {
            buffer.resize(n);
            return PathFromSystem(buffer);
        }
        if (buffer.size() >= 32768) return std::string(); // longer than any Windows path
        buffer.resize(buffer.size() * 2);
    }
}

bool TWin32FileSystem::SetCurrentDir(std::string_view dir) {
    std::wstring wide;
    return ToSystem(dir, wide) && SetCurrentDirectoryW(wide.c_str());
}

std::vector<TDirEntry> TWin32FileSystem::FindEntries(std::string_view name) {
    std::vector<TDirEntry> entries;
    std::wstring pattern;
    if (!ToSystem(name, pattern) || pattern.find_first_of(L"\\/") != std::wstring::npos) return entries;
    // The pattern also matches through wildcards and short aliases; only
    // entries whose long name is the name itself are kept.
    const std::string wanted = LowerCaseRu(name);
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return entries;
    do {
        std::string entry = PathFromSystem(found.cFileName);
        if (entry.size() == wanted.size() && LowerCaseRu(entry) == wanted)
            entries.push_back({std::move(entry), found.dwFileAttributes});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return entries;
}

bool TWin32FileSystem::NameExists(std::string_view path) {
    std::wstring wide;
    if (!ToSystem(path, wide)) return false;
    // A file that the system itself holds (a paging file) exists too.
    return GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES || GetLastError() == ERROR_SHARING_VIOLATION;
}

TFileSystem::THandle TWin32FileSystem::OpenRead(std::string_view path) {
    std::wstring wide;
    if (!ToSystem(path, wide)) return kNoHandle;
    TOpenFile file;
    file.file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file.file == INVALID_HANDLE_VALUE) return kNoHandle;
    if (!IsDiskFile(file.file, FILE_ATTRIBUTE_DIRECTORY)) {
        return kNoHandle;
    }
    return Add(std::move(file));
}

TFileSystem::THandle TWin32FileSystem::Create(std::string_view path) {
    std::wstring target;
    if (!ToSystem(path, target)) return kNoHandle;
    // Shared with nobody: no other handle, of this program or another, opens
    // it meanwhile. The hold may delete a placeholder it made itself.
    constexpr DWORD kHoldAccess = GENERIC_READ | GENERIC_WRITE | DELETE;
    for (int round = 0; round < kRestarts; ++round) {
        TOpenFile file;
        file.replacing = true;
        file.target = target;
        const DWORD attrs = GetFileAttributesW(target.c_str());
        if (attrs != INVALID_FILE_ATTRIBUTES) {
            if (attrs & kNotReplaced) return kNoHandle;
            file.file = CreateFileW(target.c_str(), kHoldAccess, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
            if (file.file == INVALID_HANDLE_VALUE) {
                if (GetLastError() == ERROR_FILE_NOT_FOUND) continue;
                return kNoHandle;
            }
        } else {
            if (GetLastError() != ERROR_FILE_NOT_FOUND) return kNoHandle;
            file.file = CreateFileW(target.c_str(), kHoldAccess, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file.file == INVALID_HANDLE_VALUE) {
                if (GetLastError() == ERROR_FILE_EXISTS) continue;
                return kNoHandle;
            }
            file.createdTarget = true;
        }
        if (!IsDiskFile(file.file, kNotReplaced)) {
            // Not ours to delete: a device that a name opens is no file.
            file.createdTarget = false;
            Discard(file);
            return kNoHandle;
        }
        if (!NoLiveReplacement(target)) {
            Discard(file);
            return kNoHandle;
        }
        return Add(std::move(file));
    }
    return kNoHandle;
}

bool TWin32FileSystem::CreateNew(std::string_view path) {
    std::wstring wide;
    if (!ToSystem(path, wide)) return false;
    const HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    return CloseHandle(h);
}

int64_t TWin32FileSystem::Read(THandle h, char* buffer, size_t size) {
    TOpenFile* file = Find(h);
    if (!file) return -1;
    DWORD got = 0;
    if (!ReadFile(file->file, buffer, static_cast<DWORD>(std::min(size, kLargestCall)), &got, nullptr))
        return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    return got;
}

int64_t TWin32FileSystem::ReadAt(THandle h, int64_t offset, char* buffer, size_t size) {
    TOpenFile* file = Find(h);
    if (!file || offset < 0) return -1;
    // A read from a position moves the handle's own position: it is put back.
    LARGE_INTEGER here, none{};
    if (!SetFilePointerEx(file->file, none, &here, FILE_CURRENT) || !SeekTo(file->file, offset)) return -1;
    DWORD got = 0;
    const bool ok = ReadFile(file->file, buffer, static_cast<DWORD>(std::min(size, kLargestCall)), &got, nullptr) ||
                    GetLastError() == ERROR_HANDLE_EOF;
    if (!SeekTo(file->file, here.QuadPart)) return -1;
    return ok ? got : -1;
}

int64_t TWin32FileSystem::Size(THandle h) {
    TOpenFile* file = Find(h);
    return file ? SizeOf(file->file) : -1;
}

// Chooses where the new content goes: a temporary file beside the target,
// or a scratch file to be copied over it where a move would fail or part
// the target's names.
bool TWin32FileSystem::Prepare(TOpenFile& file) {
    file.prepared = true;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file.file, &info)) return false;
    if (info.nNumberOfLinks <= 1) {
        for (int name = 0; name < kRestarts; ++name) {
            file.tmpPath = UniqueTempPath(file.target);
            file.tmp = CreateFileW(file.tmpPath.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr,
                                   CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file.tmp != INVALID_HANDLE_VALUE) return true;
            if (GetLastError() != ERROR_FILE_EXISTS) break;
        }
        file.tmpPath.clear();
        if (GetLastError() != ERROR_ACCESS_DENIED) return false;
    }
    file.inPlace = true;
    file.tmp = ScratchFile();
    return file.tmp != INVALID_HANDLE_VALUE;
}

bool TWin32FileSystem::Write(THandle h, const char* data, size_t size) {
    TOpenFile* file = Find(h);
    if (!file || !file->replacing || file->appended || file->failed) return false;
    if ((!file->prepared && !Prepare(*file)) || !WriteAll(file->tmp, data, size)) file->failed = true;
    return !file->failed;
}

bool TWin32FileSystem::Commit(THandle h) {
    TOpenFile file;
    if (!Take(h, file)) return false;
    if (!file.replacing || file.appended || (!file.prepared && !Prepare(file)) || file.failed) {
        Discard(file);
        return false;
    }
    if (file.inPlace) return CommitInPlace(file);
    if (!FlushFileBuffers(file.tmp)) {
        Discard(file);
        return false;
    }
    // Windows moves nothing over a file that has a handle open, the hold
    // included: it goes first. The live temporary file keeps other writers
    // of this program off the target meanwhile; a reader that opens the old
    // file just then makes the move wait until it is done.
    file.file.Close();
    bool moved = false;
    for (int attempt = 0; attempt < kMoveAttempts && !moved; ++attempt) {
        moved = MoveFileExW(file.tmpPath.c_str(), file.target.c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        if (!moved) {
            const DWORD error = GetLastError();
            if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) break;
            ::Sleep(1);
        }
    }
    if (!moved) {
        Discard(file);
        return false;
    }
    // The handle of the replacement is the new file's now.
    return file.tmp.Close();
}

// The scratch file's content over the held target: room for it first, then
// the bytes from the start, the length, and a flush.
bool TWin32FileSystem::CommitInPlace(TOpenFile& file) {
    const int64_t length = SizeOf(file.tmp);
    const int64_t old = SizeOf(file.file);
    bool ok = length >= 0 && old >= 0 && (length <= old || SetLength(file.file, length)) && SeekTo(file.tmp, 0) &&
              SeekTo(file.file, 0);
    std::string piece(64 * 1024, '\0');
    for (int64_t left = length; ok && left > 0;) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<int64_t>(left, static_cast<int64_t>(piece.size())));
        ok = ReadFile(file.tmp, piece.data(), want, &got, nullptr) && got > 0 && WriteAll(file.file, piece.data(), got);
        left -= got;
    }
    ok = ok && SetLength(file.file, length) && FlushFileBuffers(file.file);
    if (ok) file.createdTarget = false;
    Discard(file);
    return ok;
}

bool TWin32FileSystem::Append(THandle h, const char* data, size_t size) {
    TOpenFile* file = Find(h);
    if (!file || !file->replacing || file->prepared) return false;
    const int64_t old = SizeOf(file->file);
    if (old < 0) return false;
    file->appended = true;
    if (SeekTo(file->file, old) && WriteAll(file->file, data, size) && FlushFileBuffers(file->file)) {
        if (size > 0) file->createdTarget = false; // it holds something now
        return true;
    }
    // All of it or nothing.
    if (SetLength(file->file, old)) FlushFileBuffers(file->file);
    return false;
}

void TWin32FileSystem::Close(THandle h) {
    TOpenFile file;
    if (Take(h, file)) Discard(file);
}

void TWin32FileSystem::Sleep(int ms) { ::Sleep(static_cast<DWORD>(std::max(ms, 0))); }

// No room to note the handle is a failed open: the file goes as it came.
TFileSystem::THandle TWin32FileSystem::Add(TOpenFile&& file) {
    const THandle h = handles_.Add(std::move(file));
    if (h == kNoHandle) Discard(file);
    return h;
}

bool TWin32FileSystem::Take(THandle h, TOpenFile& file) { return handles_.Take(h, file); }

TWin32FileSystem::TOpenFile* TWin32FileSystem::Find(THandle h) { return handles_.Find(h); }

// Abandons a handle: the temporary file goes (a scratch file goes by
// itself when closed), a placeholder target made to be held goes while it
// is still empty, and the target is let go.
void TWin32FileSystem::Discard(TOpenFile& file) {
    if (file.tmp != INVALID_HANDLE_VALUE && !file.inPlace) DeleteHeld(file.tmp);
    file.tmp.Close();
    if (file.createdTarget) {
        // Commit lets go of the target before the move: take it again.
        if (file.file == INVALID_HANDLE_VALUE)
            file.file = CreateFileW(file.target.c_str(), GENERIC_READ | DELETE, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file.file != INVALID_HANDLE_VALUE && SizeOf(file.file) == 0) DeleteHeld(file.file);
    }
    file.file.Close();
    file = TOpenFile();
}

// The volume's serial number and the file's index on it, the length, the
// last write and the last change of any kind (ChangeTime, which also moves
// when a program sets the write time back).
bool TWin32FileSystem::Stamp(THandle h, TFileStamp& stamp) {
    TOpenFile* file = Find(h);
    BY_HANDLE_FILE_INFORMATION info;
    FILE_BASIC_INFO basic;
    if (!file || !GetFileInformationByHandle(file->file, &info) ||
        !GetFileInformationByHandleEx(file->file, FileBasicInfo, &basic, sizeof basic))
        return false;
    stamp.Volume = info.dwVolumeSerialNumber;
    stamp.File = (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    stamp.Size = static_cast<int64_t>((uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow);
    stamp.Modified = basic.LastWriteTime.QuadPart;
    stamp.Changed = basic.ChangeTime.QuadPart;
    return true;
}

} // namespace zk
