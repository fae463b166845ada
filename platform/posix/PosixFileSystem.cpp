#include "platform/posix/PosixFileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <new>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "common/TextHelpers.h"
#include "platform/posix/PathCodec.h"

namespace zk {

namespace {

// No open ever waits: not for a FIFO without a writer, not for a terminal.
constexpr int kOpenFlags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
// How often an open starts again when a rename replaced the file it locked.
constexpr int kRestarts = 8;
// The most links followed one after the other, as the kernel allows.
constexpr int kMostLinks = 40;
// The piece in which an in-place replacement is copied over the target.
constexpr size_t kCopyPiece = 65536;
// Where an in-place replacement is put together.
constexpr const char* kScratchDir = "/tmp";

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

bool WriteAllAt(int fd, const char* data, size_t size, off_t at) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, at);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
        at += n;
    }
    return true;
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool SyncDir(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            r.path = std::move(path);
            return r;
        }
        if (st.st_uid != ::geteuid()) {
            r.kind = TResolved::kForeignLink;
            return r;
        }
        std::string to(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), to.data(), to.size());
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
int OpenLockedForReading(const std::string& original) {
    for (int round = 0; round < kRestarts; ++round) {
        const TResolved r = Resolve(original);
        if (r.kind != TResolved::kPath) return -1;
        struct stat st;
        // Nothing but a regular file is ever opened: opening a device can
        // have effects of its own.
        if (::lstat(r.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
        const int fd = ::open(r.path.c_str(), O_RDONLY | O_NOFOLLOW | kOpenFlags);
        if (fd < 0) return -1;
        struct stat held, now;
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) || ::flock(fd, LOCK_SH | LOCK_NB) != 0) {
            ::close(fd);
            return -1;
        }
        if (::lstat(r.path.c_str(), &now) == 0 && SameFile(now, held)) return fd;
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
    DIR* dir = ::opendir(DirName(target).c_str());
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

TPosixFileSystem::TFd& TPosixFileSystem::TFd::operator=(TFd&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

TPosixFileSystem::TFd::~TFd() {
    if (fd_ >= 0) ::close(fd_);
}

bool TPosixFileSystem::TFd::Close() {
    if (fd_ < 0) return true;
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
}

uint32_t PosixAttributes(const char* systemPath) {
    const TResolved r = Resolve(systemPath);
    // Someone else's link counts as a file, one that is never opened.
    if (r.kind == TResolved::kForeignLink) return HiddenName(systemPath) ? faArchive | faHidden : faArchive;
    struct stat st;
    // A link that leads nowhere is no file.
    if (r.kind == TResolved::kBroken || ::lstat(r.path.c_str(), &st) != 0) return faDevice;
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

std::string TPosixFileSystem::ExePath() {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return std::string();
        if (static_cast<size_t>(n) < buffer.size()) {
            buffer.resize(static_cast<size_t>(n));
            return PathFromSystem(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool TPosixFileSystem::SetCurrentDir(std::string_view dir) {
    if (dir.empty()) return false;
    return ::chdir(SystemPath(dir).c_str()) == 0;
}

std::vector<TDirEntry> TPosixFileSystem::FindEntries(std::string_view name) {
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

bool TPosixFileSystem::NameExists(std::string_view path) {
    struct stat st;
    return !path.empty() && ::lstat(SystemPath(path).c_str(), &st) == 0;
}

TFileSystem::THandle TPosixFileSystem::OpenRead(std::string_view path) {
    TFd fd(OpenLockedForReading(SystemPath(path)));
    if (!fd.Valid()) return kNoHandle;
    TOpenFile file;
    file.fd = std::move(fd);
    return Add(std::move(file));
}

TFileSystem::THandle TPosixFileSystem::Create(std::string_view path) {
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
        if (::lstat(file.target.c_str(), &st) == 0) {
            if (!S_ISREG(st.st_mode) || NoWriteBit(st)) return kNoHandle;
            file.fd = TFd(::open(file.target.c_str(), O_RDWR | O_NOFOLLOW | kOpenFlags));
        } else if (errno == ENOENT) {
            // A link that leads nowhere is not followed into making its target.
            if (r.followed) return kNoHandle;
            // A placeholder to hold the lock on; O_EXCL never follows a link.
            file.fd = TFd(::open(file.target.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | kOpenFlags, 0666));
            if (!file.fd.Valid() && errno == EEXIST) continue;
            file.createdTarget = file.fd.Valid();
        }
        if (!file.fd.Valid()) return kNoHandle;
        struct stat now;
        if (::fstat(file.fd.Get(), &file.held) != 0 || !S_ISREG(file.held.st_mode) || NoWriteBit(file.held) ||
            ::flock(file.fd.Get(), LOCK_EX | LOCK_NB) != 0)
            return kNoHandle; // someone else holds it (even a placeholder just made): theirs now
        if (::lstat(file.target.c_str(), &now) != 0 || !SameFile(now, file.held)) continue;
        return Add(std::move(file));
    }
    return kNoHandle;
}

bool TPosixFileSystem::CreateNew(std::string_view path) {
    TFd fd(::open(SystemPath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | kOpenFlags, 0666));
    return fd.Valid() && fd.Close();
}

int64_t TPosixFileSystem::Read(THandle h, char* buffer, size_t size) {
    TOpenFile* file = Find(h);
    if (!file) return -1;
    for (;;) {
        const ssize_t n = ::read(file->fd.Get(), buffer, size);
        if (n >= 0 || errno != EINTR) return n;
    }
}

int64_t TPosixFileSystem::ReadAt(THandle h, int64_t offset, char* buffer, size_t size) {
    TOpenFile* file = Find(h);
    if (!file || offset < 0) return -1;
    for (;;) {
        const ssize_t n = ::pread(file->fd.Get(), buffer, size, static_cast<off_t>(offset));
        if (n >= 0 || errno != EINTR) return n;
    }
}

int64_t TPosixFileSystem::Size(THandle h) {
    TOpenFile* file = Find(h);
    struct stat st;
    if (!file || ::fstat(file->fd.Get(), &st) != 0) return -1;
    return st.st_size;
}

// Starts the replacement: a temporary file beside the target with the
// target's owner and permission bits, or the scratch file of an in-place
// write.
bool TPosixFileSystem::Prepare(TOpenFile& file) {
    file.prepared = true;
    if (file.held.st_nlink > 1) return StartInPlace(file);
    SweepStale(file.target);
    std::string name = ReplacementTemplate(file.target);
    // Mode 0600 and O_EXCL: nobody else can have it open, or read it while
    // it is written.
    TFd tmp(::mkostemps(name.data(), static_cast<int>(kTmpSuffix.size()), O_CLOEXEC));
    if (!tmp.Valid()) {
        if (errno == EACCES || errno == EPERM || errno == EROFS) return StartInPlace(file);
        return false;
    }
    file.tmpPath = name;
    file.tmp = std::move(tmp);
    struct stat st;
    if (::fstat(file.tmp.Get(), &st) != 0) return false;
    if ((st.st_uid != file.held.st_uid || st.st_gid != file.held.st_gid) &&
        ::fchown(file.tmp.Get(), file.held.st_uid, file.held.st_gid) != 0) {
        // A rename would give the file another owner: write it in place.
        file.tmp.Close();
        ::unlink(file.tmpPath.c_str());
        file.tmpPath.clear();
        return StartInPlace(file);
    }
    // The permission bits only: a set-user-ID bit is never carried over.
    return ::fchmod(file.tmp.Get(), file.held.st_mode & 0777) == 0;
}

bool TPosixFileSystem::StartInPlace(TOpenFile& file) {
    file.inPlace = true;
    file.tmp = TFd(::open(kScratchDir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (file.tmp.Valid()) return true;
    // A file system without unnamed files: a named one, removed at once.
    std::string name = std::string(kScratchDir) + "/zk-scratch-XXXXXX";
    file.tmp = TFd(::mkostemp(name.data(), O_CLOEXEC));
    if (!file.tmp.Valid()) return false;
    ::unlink(name.c_str());
    return true;
}

bool TPosixFileSystem::Write(THandle h, const char* data, size_t size) {
    TOpenFile* file = Find(h);
    if (!file || !file->replacing || file->appended || file->failed) return false;
    if (!file->prepared && !Prepare(*file)) file->failed = true;
    if (!file->failed && !WriteAll(file->tmp.Get(), data, size)) file->failed = true;
    if (!file->failed) file->written += static_cast<int64_t>(size);
    return !file->failed;
}

// Copies the scratch file over the target, after room for it is reserved,
// then cuts the target to its length and flushes it.
bool TPosixFileSystem::CommitInPlace(TOpenFile& file) {
    const int fd = file.fd.Get();
    struct stat st;
    if (::fstat(fd, &st) != 0) return false;
    const off_t length = static_cast<off_t>(file.written);
#ifdef FALLOC_FL_KEEP_SIZE
    if (length > st.st_size && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, st.st_size, length - st.st_size) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        return false; // no room: the old content stays untouched
#endif
    char piece[kCopyPiece];
    for (off_t at = 0; at < length;) {
        const ssize_t n = ::pread(file.tmp.Get(), piece, sizeof piece, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || !WriteAllAt(fd, piece, static_cast<size_t>(n), at)) return false;
        at += n;
    }
    return ::ftruncate(fd, length) == 0 && ::fsync(fd) == 0;
}

bool TPosixFileSystem::Commit(THandle h) {
    TOpenFile file;
    if (!Take(h, file)) return false;
    if (!file.replacing || file.appended || (!file.prepared && !Prepare(file)) || file.failed) {
        Discard(file);
        return false;
    }
    if (file.inPlace) {
        const bool ok = CommitInPlace(file);
        Discard(file);
        return ok;
    }
    bool ok = ::fsync(file.tmp.Get()) == 0;
    if (!file.tmp.Close()) ok = false;
    if (ok && ::rename(file.tmpPath.c_str(), file.target.c_str()) != 0) ok = false;
    if (!ok) {
        Discard(file);
        return false;
    }
    // The new content is in place; the lock on the old file goes last.
    file.tmpPath.clear();
    file.createdTarget = false;
    ok = SyncDir(DirName(file.target));
    Discard(file);
    return ok;
}

bool TPosixFileSystem::Append(THandle h, const char* data, size_t size) {
    TOpenFile* file = Find(h);
    if (!file || !file->replacing || file->prepared) return false;
    const int fd = file->fd.Get();
    struct stat st;
    if (::fstat(fd, &st) != 0) return false;
    file->appended = true;
    if (WriteAllAt(fd, data, size, st.st_size) && ::fsync(fd) == 0) {
        if (size > 0) file->createdTarget = false; // it holds something now
        return true;
    }
    // All of it or nothing.
    if (::ftruncate(fd, st.st_size) == 0) ::fsync(fd);
    return false;
}

void TPosixFileSystem::Close(THandle h) {
    TOpenFile file;
    if (Take(h, file)) Discard(file);
}

void TPosixFileSystem::Sleep(int ms) {
    if (ms <= 0) return;
    timespec left{ms / 1000, (ms % 1000) * 1000000L};
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

// No room to note the handle is a failed open: the file goes as it came.
TFileSystem::THandle TPosixFileSystem::Add(TOpenFile&& file) {
    const THandle h = handles_.Add(std::move(file));
    if (h == kNoHandle) Discard(file);
    return h;
}

bool TPosixFileSystem::Take(THandle h, TOpenFile& file) { return handles_.Take(h, file); }

TPosixFileSystem::TOpenFile* TPosixFileSystem::Find(THandle h) { return handles_.Find(h); }

// Abandons a handle: the temporary file goes, a placeholder target made for
// the lock goes while it is still ours and empty, and the file is closed.
void TPosixFileSystem::Discard(TOpenFile& file) {
    file.tmp.Close();
    if (!file.tmpPath.empty()) ::unlink(file.tmpPath.c_str());
    if (file.createdTarget) {
        struct stat held, now;
        if (::fstat(file.fd.Get(), &held) == 0 && held.st_size == 0 && ::lstat(file.target.c_str(), &now) == 0 &&
            SameFile(held, now))
            ::unlink(file.target.c_str());
    }
    file = TOpenFile();
}

// The inode's numbers and times: st_ctim moves with every write, cut,
// rename, link or change of mode, and no call sets it.
bool TPosixFileSystem::Stamp(THandle h, TFileStamp& stamp) {
    TOpenFile* file = Find(h);
    struct stat st;
    if (!file || ::fstat(file->fd.Get(), &st) != 0) return false;
    constexpr int64_t kNs = 1000000000;
    stamp.Volume = static_cast<uint64_t>(st.st_dev);
    stamp.File = static_cast<uint64_t>(st.st_ino);
    stamp.Size = st.st_size;
    stamp.Modified = static_cast<int64_t>(st.st_mtim.tv_sec) * kNs + st.st_mtim.tv_nsec;
    stamp.Changed = static_cast<int64_t>(st.st_ctim.tv_sec) * kNs + st.st_ctim.tv_nsec;
    return true;
}

} // namespace zk
