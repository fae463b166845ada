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
    out = LongPath(SystemPath(path));
    return true;
}

// A file on disk, not a console, pipe or other device that a name like
// "CON" opens, whose attribute word has none of the refused bits.
bool IsDiskFile(HANDLE h, DWORD refused, TSysFileFacts& facts) {
    if (GetFileType(h) != FILE_TYPE_DISK) return false;
    const DWORD attributes = facts.Attributes(h);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & refused) == 0;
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
        TSysFileFacts facts;
        const bool mine = IsDiskFile(look, kNotReplaced, facts) && OwnedByMe(look);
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


// Where journals of in-place writes go: a folder of the user's local
// application data ("Зоркубик"), and, for a journal an earlier version left,
// one in the user's own folder for temporary files.
constexpr const wchar_t* kPrivateFolder = L"\u0417\u043e\u0440\u043a\u0443\u0431\u0438\u043a";
constexpr const wchar_t* kJournalFolder = L"zorkubik-journal";

} // namespace

// The handle's full path with every link followed, "\\?\" first, or "".
std::wstring FinalPath(HANDLE h) {
    std::wstring path(MAX_PATH, L'\0');
    for (int round = 0; round < 2; ++round) {
        const DWORD n = GetFinalPathNameByHandleW(h, path.data(), static_cast<DWORD>(path.size()),
                                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0) return std::wstring();
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.assign(n + 1, L'\0');
    }
    return std::wstring();
}

DWORD TSysFileFacts::Attributes(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION info;
    return GetFileInformationByHandle(h, &info) ? info.dwFileAttributes : INVALID_FILE_ATTRIBUTES;
}

TSysFileFacts::EOwner TSysFileFacts::Owner(HANDLE h) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(h, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                        &descriptor) != ERROR_SUCCESS)
        return EOwner::kUnknown;
    LocalFree(descriptor);
    return OwnedByMe(h) ? EOwner::kMine : EOwner::kOther;
}

std::wstring TSysFileFacts::LinkTarget(const std::wstring& path) {
    constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const TSysFile to(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                            FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return to.Valid() ? FinalPath(to.Get()) : std::wstring();
}

// The entry's own handle names the file its folder holds under that name,
// unless the name is a link the system followed without saying so.
bool TSysFileFacts::LeadsElsewhere(HANDLE h, const std::wstring& path) {
    const std::wstring file = FinalPath(h);
    const std::wstring folderPath = FolderOf(path).empty() ? std::wstring(L".") : FolderOf(path);
    const std::wstring folder = LinkTarget(folderPath);
    if (file.empty() || folder.empty()) return false; // nothing to tell by
    const std::wstring expected = folder + (folder.back() == L'\\' ? L"" : L"\\") + NameOf(file);
    return !SameIgnoringCase(file, expected) || !SameIgnoringCase(NameOf(file), NameOf(path));
}

int64_t TSystemFiles::Read(TFile& f, char* buffer, size_t size) {
    DWORD got = 0;
    if (!ReadFile(f.Get(), buffer, static_cast<DWORD>(std::min(size, kLargestCall)), &got, nullptr))
        return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    return got;
}

// A read from a position moves the handle's own position: it is put back.
int64_t TSystemFiles::ReadAt(TFile& f, int64_t offset, char* buffer, size_t size) {
    LARGE_INTEGER here, none{};
    if (!SetFilePointerEx(f.Get(), none, &here, FILE_CURRENT) || !SeekTo(f.Get(), offset)) return -1;
    DWORD got = 0;
    const bool ok = ReadFile(f.Get(), buffer, static_cast<DWORD>(std::min(size, kLargestCall)), &got, nullptr) ||
                    GetLastError() == ERROR_HANDLE_EOF;
    if (!SeekTo(f.Get(), here.QuadPart)) return -1;
    return ok ? got : -1;
}

int64_t TSystemFiles::SizeOf(TFile& f) { return zk::SizeOf(f.Get()); }

bool TSystemFiles::Write(TFile& f, const char* data, size_t size) { return WriteAll(f.Get(), data, size); }

bool TSystemFiles::WriteAt(TFile& f, const char* data, size_t size, int64_t offset) {
    return SeekTo(f.Get(), offset) && WriteAll(f.Get(), data, size);
}

bool TSystemFiles::AppendAtEnd(TFile& f, const char* data, size_t size) {
    const HANDLE h = f.Get();
    const int64_t old = zk::SizeOf(h);
    if (old < 0) return false;
    bool ok = true;
    while (ok && size > 0) {
        OVERLAPPED atEnd{};
        atEnd.Offset = atEnd.OffsetHigh = 0xFFFFFFFF;
        DWORD written = 0;
        const DWORD piece = static_cast<DWORD>(std::min(size, kLargestCall));
        ok = WriteFile(h, data, piece, &written, &atEnd) && written > 0;
        data += written;
        size -= written;
    }
    if (ok && FlushFileBuffers(h)) return true;
    if (zk::SetLength(h, old)) FlushFileBuffers(h);
    return false;
}

bool TSystemFiles::SetLength(TFile& f, int64_t length) { return zk::SetLength(f.Get(), length); }

// Room for the length on disk without moving the file's end, where the
// file system can set the allocation apart; only a full disk refuses.
bool TSystemFiles::Reserve(TFile& f, int64_t length) {
    if (length <= zk::SizeOf(f.Get())) return true;
    FILE_ALLOCATION_INFO allocation{};
    allocation.AllocationSize.QuadPart = length;
    if (SetFileInformationByHandle(f.Get(), FileAllocationInfo, &allocation, sizeof allocation)) return true;
    const DWORD error = GetLastError();
    return error != ERROR_DISK_FULL && error != ERROR_HANDLE_DISK_FULL;
}

bool TSystemFiles::Flush(TFile& f) { return FlushFileBuffers(f.Get()); }

bool TSystemFiles::Identity(TFile& f, TFileId& id) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(f.Get(), &info)) return false;
    id.volume = info.dwVolumeSerialNumber;
    id.index = (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    return true;
}

// The volume's serial number and the file's index on it, the length, the
// last write and the last change of any kind (ChangeTime, which also moves
// when a program sets the write time back).
bool TSystemFiles::StampOf(TFile& f, TFileStamp& stamp) {
    BY_HANDLE_FILE_INFORMATION info;
    FILE_BASIC_INFO basic;
    if (!GetFileInformationByHandle(f.Get(), &info) ||
        !GetFileInformationByHandleEx(f.Get(), FileBasicInfo, &basic, sizeof basic))
        return false;
    stamp.Volume = info.dwVolumeSerialNumber;
    stamp.File = (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    stamp.Size = static_cast<int64_t>((uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow);
    stamp.Modified = basic.LastWriteTime.QuadPart;
    stamp.Changed = basic.ChangeTime.QuadPart;
    return true;
}

std::string TSystemFiles::PathBytes(const TPath& path) {
    std::string bytes;
    for (const wchar_t c : path) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>((c >> 8) & 0xFF);
    }
    return bytes;
}

// Without the "\\?\" that the system's long form puts before it.
std::string TSystemFiles::CorePath(const TPath& path) {
    if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) return PathFromSystem(L"\\\\" + path.substr(8));
    if (path.rfind(L"\\\\?\\", 0) == 0) return PathFromSystem(path.substr(4));
    return PathFromSystem(path);
}

TSysPath TSystemFiles::Join(const TPath& dir, const std::string& name) {
    TPath path = dir;
    if (!path.empty() && path.back() != L'\\') path += L'\\';
    return path + TPath(name.begin(), name.end());
}

// A temporary file beside the target, or the word that it is to be written
// in place: where a move would part the target's names, or the folder takes
// no new file.
EReplacement TSystemFiles::StartBeside(TOpenFile& file) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file.fd.Get(), &info)) return EReplacement::kFailed;
    if (info.nNumberOfLinks > 1) return EReplacement::kInPlace;
    for (int name = 0; name < kRestarts; ++name) {
        file.tmpPath = UniqueTempPath(file.target);
        file.tmp = TFile(CreateFileW(file.tmpPath.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr,
                                     CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.tmp.Valid()) return EReplacement::kBeside;
        if (GetLastError() != ERROR_FILE_EXISTS) break;
    }
    file.tmpPath.clear();
    return GetLastError() == ERROR_ACCESS_DENIED ? EReplacement::kInPlace : EReplacement::kFailed;
}

// Windows moves nothing over a file that has a handle open, the hold
// included: it goes first. The live temporary file keeps other writers of
// this program off the target meanwhile; a reader that opens the old file
// just then makes the move wait until it is done.
bool TSystemFiles::MoveIntoPlace(TOpenFile& file) {
    if (!FlushFileBuffers(file.tmp.Get())) return false;
    file.fd.Close();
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
    if (!moved) return false;
    // The handle of the replacement is the new file's now.
    file.tmpPath.clear();
    file.createdTarget = false;
    return file.tmp.Close();
}

void TSystemFiles::RemoveTemporary(TOpenFile& file) {
    if (file.tmp.Valid()) DeleteHeld(file.tmp.Get());
}

// A placeholder made to be held goes while it is still empty; Commit lets
// go of the target before the move, so it is taken again.
void TSystemFiles::RemovePlaceholder(TOpenFile& file) {
    if (!file.fd.Valid())
        file.fd = TFile(CreateFileW(file.target.c_str(), GENERIC_READ | DELETE, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (file.fd.Valid() && zk::SizeOf(file.fd.Get()) == 0) DeleteHeld(file.fd.Get());
}

// The folder, made when missing; a real folder of the player's own, not a
// link to elsewhere, nor one that another user made for it beforehand.
bool TSystemFiles::PrivateDir(const TPath& dir) {
    if (dir.empty() || (!CreateDirectoryW(dir.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS))
        return false;
    const TFile folder(CreateFileW(dir.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    return folder.Valid() && GetFileInformationByHandle(folder.Get(), &info) &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
           OwnedByMe(folder.Get());
}

// A new file for this handle alone (deleting and renaming aside); one of
// this user's left under that name by a killed writer goes first.
TSysFile TSystemFiles::CreatePrivate(const TPath& path) {
    for (int round = 0; round < 2; ++round) {
        TFile f(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr,
                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (f.Valid() || GetLastError() != ERROR_FILE_EXISTS) return f;
        TFile stale = OpenPrivate(path);
        if (!stale.Valid()) break;
        DeleteHeld(stale.Get());
    }
    return TFile();
}

TSysFile TSystemFiles::OpenPrivate(const TPath& path) {
    TFile f(CreateFileW(path.c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    TSysFileFacts facts;
    if (f.Valid() && (!IsDiskFile(f.Get(), kNotReplaced, facts) || !OwnedByMe(f.Get()))) f.Close();
    return f;
}

bool TSystemFiles::Rename(TFile&, const TPath& from, const TPath& to) {
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

// By its name: a handle marked for deletion after a move of its file takes
// the old name with it under Wine, and the file would stay.
void TSystemFiles::RemoveOpen(TFile& f, const TPath& path) {
    f.Close();
    DeleteFileW(path.c_str());
}

namespace {
std::wstring FollowOwn(TSysFileFacts& facts, HANDLE link, const std::wstring& path);
EFileFailure CreateFailure(std::string_view path, DWORD error);
} // namespace

TSystemFileSystem::TSystemFileSystem(std::vector<std::wstring> journalDirs, TSysFileFacts* facts)
    : TFileProtocol(std::move(journalDirs)) {
    if (facts != nullptr) state_.facts = facts;
}

char TSystemFileSystem::PathDelim() const { return '\\'; }

std::vector<std::wstring> TSystemFileSystem::DefaultJournalDirs() {
    std::vector<std::wstring> dirs;
    std::wstring local(32768, L'\0');
    const DWORD n = GetEnvironmentVariableW(L"LOCALAPPDATA", local.data(), static_cast<DWORD>(local.size()));
    if (n > 0 && n < local.size()) {
        local.resize(n);
        if (local.back() != L'\\') local += L'\\';
        dirs.push_back(LongPath(local + kPrivateFolder));
    }
    std::wstring temp(32768, L'\0');
    const DWORD t = GetTempPathW(static_cast<DWORD>(temp.size()), temp.data());
    if (t > 0 && t < temp.size()) {
        temp.resize(t);
        dirs.push_back(LongPath(temp + kJournalFolder));
    }
    return dirs;
}

std::string TSystemFileSystem::ExePath() {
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

// A folder too long for the system's current directory (it takes one
// beyond 260 characters only where long paths are turned on for the whole
// system) is still the one searched: the search takes its full path.
bool TSystemFileSystem::SetCurrentDir(std::string_view dir) {
    std::wstring wide;
    if (!ToSystem(dir, wide)) return false;
    if (SetCurrentDirectoryW(wide.c_str())) {
        state_.current.clear();
        return true;
    }
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (wide.compare(0, 4, L"\\\\?\\") != 0 || attributes == INVALID_FILE_ATTRIBUTES ||
        !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    state_.current = wide;
    if (state_.current.back() != L'\\') state_.current += L'\\';
    return true;
}

std::vector<TDirEntry> TSystemFileSystem::FindEntries(std::string_view name) {
    std::vector<TDirEntry> entries;
    std::wstring pattern;
    if (!ToSystem(name, pattern) || pattern.find_first_of(L"\\/") != std::wstring::npos) return entries;
    // The pattern also matches through wildcards and short aliases; only
    // entries whose long name is the name itself are kept.
    const std::string wanted = LowerCaseRu(name);
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((state_.current + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return entries;
    do {
        std::string entry = PathFromSystem(found.cFileName);
        if (entry.size() == wanted.size() && LowerCaseRu(entry) == wanted)
            entries.push_back({std::move(entry), found.dwFileAttributes});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return entries;
}

bool TSystemFileSystem::NameExists(std::string_view path) {
    std::wstring wide;
    if (!ToSystem(path, wide)) return false;
    // A file that the system itself holds (a paging file) exists too.
    return GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES || GetLastError() == ERROR_SHARING_VIOLATION;
}

// Where a reparse point leads: the file the system resolves it to when it
// is the player's own, or "" when it is refused.
namespace {

std::wstring FollowOwn(TSysFileFacts& facts, HANDLE link, const std::wstring& path) {
    if (facts.Owner(link) != TSysFileFacts::EOwner::kMine) return std::wstring();
    return facts.LinkTarget(path);
}

} // namespace

// Every entry is opened as itself first and looked at: a reparse point is
// then followed only when it is the player's own.
TFileSystem::THandle TSystemFileSystem::OpenRead(std::string_view path) {
    std::wstring original;
    if (!ToSystem(path, original)) return kNoHandle;
    constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
    constexpr DWORD kFlags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_OPEN_REPARSE_POINT;
    for (int round = 0; round < 2; ++round) {
        std::wstring wide = original;
        TOpenFile file;
        file.fd = TFile(CreateFileW(wide.c_str(), GENERIC_READ, kShare, nullptr, OPEN_EXISTING, kFlags, nullptr));
        if (!file.fd.Valid() || GetFileType(file.fd.Get()) != FILE_TYPE_DISK) return kNoHandle;
        const DWORD attributes = state_.facts->Attributes(file.fd.Get());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return kNoHandle;
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            wide = FollowOwn(*state_.facts, file.fd.Get(), wide);
            if (wide.empty()) return kNoHandle;
            file.fd = TFile(CreateFileW(wide.c_str(), GENERIC_READ, kShare, nullptr, OPEN_EXISTING, kFlags, nullptr));
            if (!file.fd.Valid() ||
                !IsDiskFile(file.fd.Get(), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, *state_.facts))
                return kNoHandle;
        }
        if (state_.facts->LeadsElsewhere(file.fd.Get(), wide)) return kNoHandle;
        // A file whose in-place write was cut short is finished first.
        if (!Interrupted(file.fd, wide)) return Add(std::move(file));
        file.fd.Close();
        Close(Create(path));
    }
    return kNoHandle;
}

TFileSystem::THandle TSystemFileSystem::Create(std::string_view path) {
    SetLastError(ERROR_SUCCESS);
    const THandle h = CreateHeld(path);
    if (h == kNoHandle) lastFailure_ = CreateFailure(path, GetLastError());
    return h;
}

// The refusals of CreateHeld by the entry's attributes are looked at again;
// the others are told by the error of the call that failed.
namespace {

EFileFailure CreateFailure(std::string_view path, DWORD error) {
    std::wstring target;
    if (!ToSystem(path, target)) return EFileFailure::kNotFound;
    const DWORD attrs = GetFileAttributesW(target.c_str());
    if (attrs != INVALID_FILE_ATTRIBUTES) {
        if (attrs & FILE_ATTRIBUTE_DIRECTORY) return EFileFailure::kIsFolder;
        if (attrs & FILE_ATTRIBUTE_DEVICE) return EFileFailure::kNotAFile;
        if (attrs & FILE_ATTRIBUTE_READONLY) return EFileFailure::kReadOnly;
        if (attrs & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) return EFileFailure::kHidden;
    }
    return FailureOfError(error);
}

} // namespace

TFileSystem::THandle TSystemFileSystem::CreateHeld(std::string_view path) {
    std::wstring target;
    if (!ToSystem(path, target)) return kNoHandle;
    // Shared with nobody: no other handle, of this program or another, opens
    // it meanwhile. The hold may delete a placeholder it made itself.
    constexpr DWORD kHoldAccess = GENERIC_READ | GENERIC_WRITE | DELETE;
    constexpr DWORD kNotHeld = kNotReplaced & ~FILE_ATTRIBUTE_REPARSE_POINT;
    bool followed = false;
    for (int round = 0; round < kRestarts; ++round) {
        TOpenFile file;
        file.replacing = true;
        file.target = target;
        const DWORD attrs = GetFileAttributesW(target.c_str());
        if (attrs != INVALID_FILE_ATTRIBUTES) {
            if (attrs & kNotHeld) return kNoHandle;
            file.fd = TFile(CreateFileW(target.c_str(), kHoldAccess, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
            if (!file.fd.Valid()) {
                if (GetLastError() == ERROR_FILE_NOT_FOUND) continue;
                return kNoHandle;
            }
        } else {
            // A link that leads nowhere is not followed into making its target.
            if (followed || GetLastError() != ERROR_FILE_NOT_FOUND) return kNoHandle;
            file.fd = TFile(CreateFileW(target.c_str(), kHoldAccess, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                        nullptr));
            if (!file.fd.Valid()) {
                if (GetLastError() == ERROR_FILE_EXISTS) continue;
                return kNoHandle;
            }
            file.createdTarget = true;
        }
        // The player's own link, once, to the file it leads to.
        const DWORD held = state_.facts->Attributes(file.fd.Get());
        if (held != INVALID_FILE_ATTRIBUTES && (held & FILE_ATTRIBUTE_REPARSE_POINT) && !followed &&
            !file.createdTarget) {
            target = FollowOwn(*state_.facts, file.fd.Get(), target);
            if (target.empty()) return kNoHandle;
            followed = true;
            continue;
        }
        if (!IsDiskFile(file.fd.Get(), kNotReplaced, *state_.facts) || state_.facts->LeadsElsewhere(file.fd.Get(), target)) {
            // Not ours to delete: a device that a name opens is no file.
            file.createdTarget = false;
            return kNoHandle;
        }
        if (!NoLiveReplacement(target) || !FinishInterrupted(file)) {
            Discard(file);
            return kNoHandle;
        }
        return Add(std::move(file));
    }
    return kNoHandle;
}

bool TSystemFileSystem::CreateNew(std::string_view path) {
    std::wstring wide;
    if (!ToSystem(path, wide)) return false;
    const HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    return CloseHandle(h);
}

// The error is cleared first, so that a failure that no call reported (a
// handle already failed or gone) is told apart.
bool TSystemFileSystem::Write(THandle h, const char* data, size_t size) {
    SetLastError(ERROR_SUCCESS);
    if (TFileProtocol::Write(h, data, size)) return true;
    lastFailure_ = FailureOfError(GetLastError());
    return false;
}

bool TSystemFileSystem::Commit(THandle h) {
    SetLastError(ERROR_SUCCESS);
    if (TFileProtocol::Commit(h)) return true;
    lastFailure_ = FailureOfError(GetLastError());
    return false;
}

bool TSystemFileSystem::Identify(std::string_view path, TFileIdentity& id) {
    std::wstring wide;
    if (!ToSystem(path, wide)) return false;
    constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    TSysFile file(
        CreateFileW(wide.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    TFileId found;
    if (!file.Valid() || !TSystemFiles::Identity(file, found)) return false;
    id.Volume = found.volume;
    id.File = found.index;
    return true;
}

EFileFailure FailureOfError(DWORD error) {
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_FILE_TOO_LARGE:
        return EFileFailure::kNoSpace;
    case ERROR_ACCESS_DENIED:
        return EFileFailure::kNoAccess;
    case ERROR_DIRECTORY:
        return EFileFailure::kIsFolder;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
        return EFileFailure::kNotFound;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return EFileFailure::kBusy;
    case ERROR_WRITE_PROTECT:
        return EFileFailure::kReadOnly;
    default:
        return EFileFailure::kOther;
    }
}

void TSystemFileSystem::Sleep(int ms) { ::Sleep(static_cast<DWORD>(std::max(ms, 0))); }

} // namespace zk
