#include "platform/posix/PosixFileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <new>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "common/TextHelpers.h"
#include "platform/posix/LongPath.h"
#include "platform/posix/PathCodec.h"

namespace zk {

namespace {

// No open ever waits: not for a FIFO without a writer, not for a terminal.
constexpr int kOpenFlags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
// How often an open starts again when a rename replaced the file it locked.
constexpr int kRestarts = 8;
// The most links followed one after the other, as the kernel allows.
constexpr int kMostLinks = 40;

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool NoWriteBit(const struct stat& st) { return (st.st_mode & 0222) == 0; }

std::string BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DirName(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string InDir(const std::string& dir, const std::string& name) {
    return dir == "/" ? "/" + name : dir + "/" + name;
}

bool HiddenName(const std::string& path) {
    const std::string name = BaseName(path);
    return !name.empty() && name[0] == '.';
}

// Writes all of the bytes through the call (write, or pwrite from a
// position that follows), carrying on after short writes and interruptions.
template <class Call>
bool WriteAllWith(const char* data, size_t size, Call call) {
    for (off_t done = 0; size > 0;) {
        const ssize_t n = call(data, size, done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
        done += n;
    }
    return true;
}

bool WriteAllAt(int fd, const char* data, size_t size, off_t at) {
    return WriteAllWith(data, size, [&](const char* p, size_t n, off_t done) { return ::pwrite(fd, p, n, at + done); });
}

bool WriteAll(int fd, const char* data, size_t size) {
    return WriteAllWith(data, size, [&](const char* p, size_t n, off_t) { return ::write(fd, p, n); });
}

bool SyncDir(const std::string& dir) {
    const int fd = OpenPath(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// Where a path leads once the links the player owns are followed.
struct TResolved {
    enum EKind { kPath, kForeignLink, kBroken } kind = kPath;
    std::string path;      // kPath: the last component is no link
    bool followed = false; // at least one link was followed
};

TResolved Resolve(std::string path) {
    TResolved r;
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat st;
        if (LstatPath(path, &st) != 0 || !S_ISLNK(st.st_mode)) {
            r.path = std::move(path);
            return r;
        }
        if (st.st_uid != ::geteuid()) {
            r.kind = TResolved::kForeignLink;
            return r;
        }
        std::string to(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ReadlinkPath(path, to.data(), to.size());
        if (n <= 0 || static_cast<size_t>(n) >= to.size()) break; // changed meanwhile
        to.resize(static_cast<size_t>(n));
        path = to[0] == '/' ? to : InDir(DirName(path), to);
        r.followed = true;
    }
    r.kind = TResolved::kBroken;
    return r;
}

// Opens a regular file and takes a lock on it that the path still names
// afterwards; -1 when it is not a regular file, cannot be opened or is held.
// The path it names once links are followed goes to resolved.
int OpenLockedForReading(const std::string& original, std::string& resolved) {
    for (int round = 0; round < kRestarts; ++round) {
        const TResolved r = Resolve(original);
        if (r.kind != TResolved::kPath) return -1;
        struct stat st;
        // Nothing but a regular file is ever opened: opening a device can
        // have effects of its own.
        if (LstatPath(r.path, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
        const int fd = OpenPath(r.path, O_RDONLY | O_NOFOLLOW | kOpenFlags);
        if (fd < 0) return -1;
        struct stat held, now;
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) || ::flock(fd, LOCK_SH | LOCK_NB) != 0) {
            ::close(fd);
            return -1;
        }
        if (LstatPath(r.path, &now) == 0 && SameFile(now, held)) {
            resolved = r.path;
            return fd;
        }
        ::close(fd);
    }
    return -1;
}

constexpr std::string_view kTmpSuffix = ".tmp";
constexpr size_t kUniqueLength = 6; // the X's of the template

std::string ReplacementTemplate(const std::string& target) {
    return InDir(DirName(target), "." + BaseName(target) + "." + std::string(kUniqueLength, 'X') +
                                      std::string(kTmpSuffix));
}

// Removes the temporary files of that target that a crash left behind:
// regular files of the player's with the name pattern of that target. Only
// the holder of the target's lock makes them, so none is in use.
void SweepStale(const std::string& target) {
    DIR* dir = OpenDirPath(DirName(target));
    if (!dir) return; // a folder that cannot be listed keeps them
    const std::string base = BaseName(target);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsReplacementName(entry->d_name, base)) continue;
        struct stat st;
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid())
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace

TSysFile& TSysFile::operator=(TSysFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

TSysFile::~TSysFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool TSysFile::Close() {
    if (fd_ < 0) return true;
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
}

int64_t TSystemFiles::Read(TFile& f, char* buffer, size_t size) {
    for (;;) {
        const ssize_t n = ::read(f.Get(), buffer, size);
        if (n >= 0 || errno != EINTR) return n;
    }
}

int64_t TSystemFiles::ReadAt(TFile& f, int64_t offset, char* buffer, size_t size) {
    for (;;) {
        const ssize_t n = ::pread(f.Get(), buffer, size, static_cast<off_t>(offset));
        if (n >= 0 || errno != EINTR) return n;
    }
}

int64_t TSystemFiles::SizeOf(TFile& f) {
    struct stat st;
    return ::fstat(f.Get(), &st) == 0 ? st.st_size : -1;
}

bool TSystemFiles::Write(TFile& f, const char* data, size_t size) { return WriteAll(f.Get(), data, size); }

bool TSystemFiles::WriteAt(TFile& f, const char* data, size_t size, int64_t offset) {
    return WriteAllAt(f.Get(), data, size, static_cast<off_t>(offset));
}

// O_APPEND is set for these writes alone: with it pwrite would append too.
bool TSystemFiles::AppendAtEnd(TFile& f, const char* data, size_t size) {
    const int fd = f.Get();
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_APPEND) != 0) return false;
    size_t done = 0;
    bool ok = true;
    while (ok && done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    if (ok) ok = ::fsync(fd) == 0;
    if (!ok && done > 0) {
        // The position is the end of the last bytes written; they go again
        // while they are still the file's last.
        const off_t end = ::lseek(fd, 0, SEEK_CUR);
        struct stat st;
        if (end >= static_cast<off_t>(done) && ::fstat(fd, &st) == 0 && st.st_size == end &&
            ::ftruncate(fd, end - static_cast<off_t>(done)) == 0)
            ::fsync(fd);
    }
    ::fcntl(fd, F_SETFL, flags);
    return ok;
}

bool TSystemFiles::SetLength(TFile& f, int64_t length) { return ::ftruncate(f.Get(), static_cast<off_t>(length)) == 0; }

// Room for the length without changing the size, where the file system
// can reserve it.
bool TSystemFiles::Reserve(TFile& f, int64_t length) {
    struct stat st;
    if (::fstat(f.Get(), &st) != 0) return false;
#ifdef FALLOC_FL_KEEP_SIZE
    if (length > st.st_size &&
        ::fallocate(f.Get(), FALLOC_FL_KEEP_SIZE, st.st_size, static_cast<off_t>(length) - st.st_size) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
#endif
    return true;
}

bool TSystemFiles::Flush(TFile& f) { return ::fsync(f.Get()) == 0; }

bool TSystemFiles::Identity(TFile& f, TFileId& id) {
    struct stat st;
    if (::fstat(f.Get(), &st) != 0) return false;
    id.volume = static_cast<uint64_t>(st.st_dev);
    id.index = static_cast<uint64_t>(st.st_ino);
    return true;
}

// The inode's numbers and times: st_ctim moves with every write, cut,
// rename, link or change of mode, and no call sets it.
bool TSystemFiles::StampOf(TFile& f, TFileStamp& stamp) {
    struct stat st;
    if (::fstat(f.Get(), &st) != 0) return false;
    constexpr int64_t kNs = 1000000000;
    stamp.Volume = static_cast<uint64_t>(st.st_dev);
    stamp.File = static_cast<uint64_t>(st.st_ino);
    stamp.Size = st.st_size;
    stamp.Modified = static_cast<int64_t>(st.st_mtim.tv_sec) * kNs + st.st_mtim.tv_nsec;
    stamp.Changed = static_cast<int64_t>(st.st_ctim.tv_sec) * kNs + st.st_ctim.tv_nsec;
    return true;
}

std::string TSystemFiles::CorePath(const TPath& path) { return PathFromSystem(path); }

TSysPath TSystemFiles::Join(const TPath& dir, const std::string& name) { return InDir(dir, name); }

// A temporary file beside the target with the target's owner and
// permission bits, or the word that it is to be written in place.
EReplacement TSystemFiles::StartBeside(TOpenFile& file) {
    const struct stat& held = file.state.held;
    if (held.st_nlink > 1) return EReplacement::kInPlace;
    SweepStale(file.target);
    std::string name = ReplacementTemplate(file.target);
    // Mode 0600 and O_EXCL: nobody else can have it open, or read it while
    // it is written.
    TFile tmp(CreateUnique(name, kTmpSuffix.size()));
    if (!tmp.Valid())
        return errno == EACCES || errno == EPERM || errno == EROFS ? EReplacement::kInPlace : EReplacement::kFailed;
    file.tmpPath = name;
    file.tmp = std::move(tmp);
    struct stat st;
    if (::fstat(file.tmp.Get(), &st) != 0) return EReplacement::kFailed;
    if ((st.st_uid != held.st_uid || st.st_gid != held.st_gid) &&
        ::fchown(file.tmp.Get(), held.st_uid, held.st_gid) != 0) {
        // A rename would give the file another owner: write it in place.
        file.tmp.Close();
        UnlinkPath(file.tmpPath);
        file.tmpPath.clear();
        return EReplacement::kInPlace;
    }
    // The permission bits only: a set-user-ID bit is never carried over.
    return ::fchmod(file.tmp.Get(), held.st_mode & 0777) == 0 ? EReplacement::kBeside : EReplacement::kFailed;
}

// The temporary file flushed and renamed over the target, then the folder
// flushed. The lock on the old file goes last, with the handle.
bool TSystemFiles::MoveIntoPlace(TOpenFile& file) {
    bool ok = ::fsync(file.tmp.Get()) == 0;
    if (!file.tmp.Close()) ok = false;
    if (!ok || RenamePath(file.tmpPath, file.target) != 0) return false;
    file.tmpPath.clear();
    file.createdTarget = false;
    return SyncDir(DirName(file.target));
}

void TSystemFiles::RemoveTemporary(TOpenFile& file) { UnlinkPath(file.tmpPath); }

// A placeholder made for the lock goes while it is still ours and empty.
void TSystemFiles::RemovePlaceholder(TOpenFile& file) {
    struct stat held, now;
    if (::fstat(file.fd.Get(), &held) == 0 && held.st_size == 0 && LstatPath(file.target, &now) == 0 &&
        SameFile(held, now))
        UnlinkPath(file.target);
}

// The folder, made for this user alone when missing (its parents too); it
// counts only as a real folder of this user's that nobody else may write.
bool TSystemFiles::PrivateDir(const TPath& dir) {
    if (dir.empty() || dir[0] != '/') return false;
    for (size_t end = dir.find('/', 1);; end = dir.find('/', end + 1)) {
        const std::string part = dir.substr(0, end);
        if (!part.empty() && MkdirPath(part, 0700) != 0 && errno != EEXIST) return false;
        if (end == std::string::npos) break;
    }
    struct stat st;
    return LstatPath(dir, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 0022) == 0;
}

// A new file of mode 0600; one of this user's left under that name by a
// killed writer goes first.
TSysFile TSystemFiles::CreatePrivate(const TPath& path) {
    for (int round = 0; round < 2; ++round) {
        TFile f(OpenPath(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (f.Valid() || errno != EEXIST) return f;
        struct stat st;
        if (LstatPath(path, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) break;
        UnlinkPath(path);
    }
    return TFile();
}

TSysFile TSystemFiles::OpenPrivate(const TPath& path) {
    TFile f(OpenPath(path, O_RDONLY | O_NOFOLLOW | kOpenFlags));
    struct stat st;
    if (f.Valid() && (::fstat(f.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())) f.Close();
    return f;
}

bool TSystemFiles::Rename(TFile&, const TPath& from, const TPath& to) {
    return RenamePath(from, to) == 0 && SyncDir(DirName(to));
}

void TSystemFiles::RemoveOpen(TFile& f, const TPath& path) {
    UnlinkPath(path);
    f.Close();
}

uint32_t PosixAttributes(const char* systemPath) {
    const TResolved r = Resolve(systemPath);
    // Someone else's link counts as a file, one that is never opened.
    if (r.kind == TResolved::kForeignLink) return HiddenName(systemPath) ? faArchive | faHidden : faArchive;
    struct stat st;
    // A link that leads nowhere is no file.
    if (r.kind == TResolved::kBroken || LstatPath(r.path, &st) != 0) return faDevice;
    if (S_ISDIR(st.st_mode)) return faDirectory;
    if (!S_ISREG(st.st_mode)) return faDevice;
    uint32_t attr = faArchive;
    if (NoWriteBit(st)) attr |= faReadOnly;
    if (HiddenName(systemPath)) attr |= faHidden;
    return attr;
}

bool IsReplacementName(std::string_view name, std::string_view target) {
    const size_t prefix = 1 + target.size() + 1;
    if (name.size() != prefix + kUniqueLength + kTmpSuffix.size()) return false;
    if (name[0] != '.' || name.substr(1, target.size()) != target || name[prefix - 1] != '.') return false;
    if (name.substr(prefix + kUniqueLength) != kTmpSuffix) return false;
    for (const char c : name.substr(prefix, kUniqueLength))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

namespace {
std::string StartedAs();
EFileFailure CreateFailure(std::string_view path, int error);
} // namespace

TSystemFileSystem::TSystemFileSystem(std::vector<std::string> journalDirs, TSysFileFacts*)
    : TFileProtocol(std::move(journalDirs)) {}

char TSystemFileSystem::PathDelim() const { return '/'; }

std::string TSystemFiles::PathBytes(const TPath& path) { return path; }

std::vector<std::string> TSystemFileSystem::DefaultJournalDirs() {
    std::vector<std::string> dirs;
    const auto absolute = [](const char* path) { return path != nullptr && path[0] == '/'; };
    if (const char* state = std::getenv("XDG_STATE_HOME"); absolute(state))
        dirs.push_back(InDir(state, "zorkubik"));
    else if (const char* home = std::getenv("HOME"); absolute(home))
        dirs.push_back(InDir(home, ".local/state/zorkubik"));
    const std::string own = "zorkubik-" + std::to_string(::geteuid());
    dirs.push_back(InDir("/var/tmp", own));
    dirs.push_back(InDir("/tmp", own));
    return dirs;
}

// The kernel names the executable only while its path is shorter than
// PATH_MAX. Deeper down it is the path the program was started by, taken
// from the folder it was started in, when that names the same file.
std::string TSystemFileSystem::ExePath() {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) {
            if (errno != ENAMETOOLONG) return std::string();
            if (state_.startedAs.empty()) state_.startedAs = StartedAs();
            return PathFromSystem(state_.startedAs);
        }
        if (static_cast<size_t>(n) < buffer.size()) {
            buffer.resize(static_cast<size_t>(n));
            return PathFromSystem(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

// The full path of the command that started the program, when it holds a
// "/" and names the running executable; "" otherwise.
namespace {

std::string StartedAs() {
    TSysFile cmdline(::open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC));
    if (!cmdline.Valid()) return std::string();
    std::string command;
    char piece[4096];
    for (int64_t n; (n = TSystemFiles::Read(cmdline, piece, sizeof piece)) > 0;) {
        command.append(piece, static_cast<size_t>(n));
        if (command.find('\0') != std::string::npos) break;
    }
    command.resize(std::min(command.find('\0'), command.size()));
    if (command.find('/') == std::string::npos) return std::string(); // looked up on PATH
    if (command[0] != '/') {
        char* const here = ::getcwd(nullptr, 0);
        if (!here) return std::string();
        command = InDir(here, command);
        std::free(here);
    }
    for (size_t at; (at = command.find("/./")) != std::string::npos;) command.erase(at, 2);
    struct stat self, named;
    if (::stat("/proc/self/exe", &self) != 0 || StatPath(command, &named) != 0 || !SameFile(self, named))
        return std::string();
    return command;
}

} // namespace

bool TSystemFileSystem::SetCurrentDir(std::string_view dir) {
    if (dir.empty()) return false;
    return ChdirPath(SystemPath(dir)) == 0;
}

std::vector<TDirEntry> TSystemFileSystem::FindEntries(std::string_view name) {
    std::vector<TDirEntry> found;
    const std::string wanted = LowerCaseRu(name);
    DIR* dir = ::opendir(".");
    if (!dir) return found;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view raw = entry->d_name;
        if (raw == "." || raw == "..") continue;
        std::string cp = PathFromSystem(raw);
        if (cp.size() != wanted.size() || LowerCaseRu(cp) != wanted) continue;
        found.push_back({std::move(cp), PosixAttributes(entry->d_name)});
    }
    ::closedir(dir);
    return found;
}

bool TSystemFileSystem::NameExists(std::string_view path) {
    struct stat st;
    return !path.empty() && LstatPath(SystemPath(path), &st) == 0;
}

// A file whose in-place write was cut short is finished first, so that it
// is never read half old and half new.
TFileSystem::THandle TSystemFileSystem::OpenRead(std::string_view path) {
    const std::string sys = SystemPath(path);
    for (int round = 0; round < 2; ++round) {
        std::string resolved;
        TOpenFile file;
        file.fd = TFile(OpenLockedForReading(sys, resolved));
        if (!file.fd.Valid()) return kNoHandle;
        if (!Interrupted(file.fd, resolved)) return Add(std::move(file));
        file.fd.Close();
        Close(Create(path));
    }
    return kNoHandle;
}

TFileSystem::THandle TSystemFileSystem::Create(std::string_view path) {
    errno = 0;
    const THandle h = CreateHeld(path);
    if (h == kNoHandle) lastFailure_ = CreateFailure(path, errno);
    return h;
}

// The refusals of CreateHeld that no system call reports are looked at
// again; the others are told by the errno of the call that failed (EAGAIN
// from the lock when another handle holds the file).
namespace {

EFileFailure CreateFailure(std::string_view path, int error) {
    const std::string original = SystemPath(path);
    if (HiddenName(original)) return EFileFailure::kHidden;
    const TResolved r = Resolve(original);
    if (r.kind == TResolved::kForeignLink) return EFileFailure::kNoAccess;
    if (r.kind == TResolved::kBroken) return EFileFailure::kNotFound;
    if (r.followed && HiddenName(r.path)) return EFileFailure::kHidden;
    struct stat st;
    if (LstatPath(r.path, &st) == 0) {
        if (S_ISDIR(st.st_mode)) return EFileFailure::kIsFolder;
        if (!S_ISREG(st.st_mode)) return EFileFailure::kNotAFile;
        if (NoWriteBit(st)) return EFileFailure::kReadOnly;
    } else if (errno == ENOENT && r.followed) {
        return EFileFailure::kNotFound;
    }
    return FailureOfErrno(error);
}

} // namespace

TFileSystem::THandle TSystemFileSystem::CreateHeld(std::string_view path) {
    const std::string original = SystemPath(path);
    // A hidden file cannot be replaced, and neither can one behind a link
    // with a hidden name.
    if (HiddenName(original)) return kNoHandle;
    for (int round = 0; round < kRestarts; ++round) {
        TResolved r = Resolve(original);
        if (r.kind != TResolved::kPath || (r.followed && HiddenName(r.path))) return kNoHandle;
        TOpenFile file;
        file.replacing = true;
        file.target = std::move(r.path);
        struct stat st;
        if (LstatPath(file.target, &st) == 0) {
            if (!S_ISREG(st.st_mode) || NoWriteBit(st)) return kNoHandle;
            file.fd = TFile(OpenPath(file.target, O_RDWR | O_NOFOLLOW | kOpenFlags));
        } else if (errno == ENOENT) {
            // A link that leads nowhere is not followed into making its target.
            if (r.followed) return kNoHandle;
            // A placeholder to hold the lock on; O_EXCL never follows a link.
            file.fd = TFile(OpenPath(file.target, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | kOpenFlags, 0666));
            if (!file.fd.Valid() && errno == EEXIST) continue;
            file.createdTarget = file.fd.Valid();
        }
        if (!file.fd.Valid()) return kNoHandle;
        struct stat now;
        struct stat& held = file.state.held;
        if (::fstat(file.fd.Get(), &held) != 0 || !S_ISREG(held.st_mode) || NoWriteBit(held) ||
            ::flock(file.fd.Get(), LOCK_EX | LOCK_NB) != 0)
            return kNoHandle; // someone else holds it (even a placeholder just made): theirs now
        if (LstatPath(file.target, &now) != 0 || !SameFile(now, held)) continue;
        if (!FinishInterrupted(file)) {
            Discard(file);
            return kNoHandle;
        }
        return Add(std::move(file));
    }
    return kNoHandle;
}

bool TSystemFileSystem::CreateNew(std::string_view path) {
    TFile fd(OpenPath(SystemPath(path), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | kOpenFlags, 0666));
    return fd.Valid() && fd.Close();
}

// errno is cleared first, so that a failure that no system call reported
// (a handle already failed or gone) is told apart.
bool TSystemFileSystem::Write(THandle h, const char* data, size_t size) {
    errno = 0;
    if (TFileProtocol::Write(h, data, size)) return true;
    lastFailure_ = FailureOfErrno(errno);
    return false;
}

bool TSystemFileSystem::Commit(THandle h) {
    errno = 0;
    if (TFileProtocol::Commit(h)) return true;
    lastFailure_ = FailureOfErrno(errno);
    return false;
}

bool TSystemFileSystem::Identify(std::string_view path, TFileIdentity& id) {
    struct stat st;
    if (path.empty() || StatPath(SystemPath(path), &st) != 0) return false;
    id.Volume = static_cast<uint64_t>(st.st_dev);
    id.File = static_cast<uint64_t>(st.st_ino);
    return true;
}

EFileFailure FailureOfErrno(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return EFileFailure::kNoSpace;
    case EACCES:
    case EPERM:
        return EFileFailure::kNoAccess;
    case EISDIR:
        return EFileFailure::kIsFolder;
    case ENOENT:
    case ENOTDIR:
        return EFileFailure::kNotFound;
    case EWOULDBLOCK:
    case EBUSY:
    case ETXTBSY:
        return EFileFailure::kBusy;
    case EROFS:
        return EFileFailure::kReadOnly;
    case ENXIO:
    case ENODEV:
        return EFileFailure::kNotAFile;
    default:
        return EFileFailure::kOther;
    }
}

void TSystemFileSystem::Sleep(int ms) {
    if (ms <= 0) return;
    timespec left{ms / 1000, (ms % 1000) * 1000000L};
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

} // namespace zk
