#include "platform/posix/PosixFileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/TextHelpers.h"
#include "platform/posix/PathCodec.h"

namespace zk {

namespace {

// No open ever waits: not for a FIFO without a writer, not for a terminal.
constexpr int kOpenFlags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
// How often an open starts again when a rename replaced the file it locked.
constexpr int kRestarts = 8;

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

bool HiddenName(const std::string& path) {
    const std::string name = BaseName(path);
    return !name.empty() && name[0] == '.';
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

// Opens a regular file and takes a lock on it that the path still names
// afterwards; -1 when it is not a regular file, cannot be opened or is held.
int OpenLockedForReading(const std::string& path) {
    for (int round = 0; round < kRestarts; ++round) {
        struct stat st;
        // Nothing but a regular file is ever opened: opening a device can
        // have effects of its own.
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
        const int fd = ::open(path.c_str(), O_RDONLY | kOpenFlags);
        if (fd < 0) return -1;
        struct stat held, now;
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) || ::flock(fd, LOCK_SH | LOCK_NB) != 0) {
            ::close(fd);
            return -1;
        }
        if (::stat(path.c_str(), &now) == 0 && SameFile(now, held)) return fd;
        ::close(fd);
    }
    return -1;
}

} // namespace

uint32_t PosixAttributes(const char* systemPath) {
    struct stat st;
    // A link that leads nowhere is no file.
    if (::stat(systemPath, &st) != 0) return faDevice;
    if (S_ISDIR(st.st_mode)) return faDirectory;
    if (!S_ISREG(st.st_mode)) return faDevice;
    uint32_t attr = faArchive;
    if (NoWriteBit(st)) attr |= faReadOnly;
    if (HiddenName(systemPath)) attr |= faHidden;
    return attr;
}

std::string ReplacementPath(const std::string& systemPath) {
    std::string dir = DirName(systemPath);
    if (dir != "/") dir += '/';
    return dir + "." + BaseName(systemPath) + ".tmp";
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

TFileSystem::THandle TPosixFileSystem::OpenRead(std::string_view path) {
    const int fd = OpenLockedForReading(SystemPath(path));
    if (fd < 0) return kNoHandle;
    TOpenFile file;
    file.fd = fd;
    return Add(std::move(file));
}

TFileSystem::THandle TPosixFileSystem::Create(std::string_view path) {
    std::string target = SystemPath(path);
    // A hidden file cannot be replaced, and neither can one behind a link
    // with a hidden name.
    if (HiddenName(target)) return kNoHandle;
    struct stat link;
    if (::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char* real = ::realpath(target.c_str(), nullptr);
        if (!real) return kNoHandle;
        target = real;
        std::free(real);
        if (HiddenName(target)) return kNoHandle;
    }
    for (int round = 0; round < kRestarts; ++round) {
        TOpenFile file;
        file.replacing = true;
        file.target = target;
        struct stat st;
        if (::stat(target.c_str(), &st) == 0) {
            if (!S_ISREG(st.st_mode) || NoWriteBit(st)) return kNoHandle;
            file.fd = ::open(target.c_str(), O_RDONLY | O_NOFOLLOW | kOpenFlags);
        } else if (errno == ENOENT) {
            // A placeholder to hold the lock on; O_EXCL never follows a link.
            file.fd = ::open(target.c_str(), O_RDONLY | O_CREAT | O_EXCL | kOpenFlags, 0666);
            if (file.fd < 0 && errno == EEXIST) continue;
            file.createdTarget = file.fd >= 0;
        }
        if (file.fd < 0) return kNoHandle;
        struct stat held, now;
        if (::fstat(file.fd, &held) != 0 || !S_ISREG(held.st_mode) || NoWriteBit(held) ||
            ::flock(file.fd, LOCK_EX | LOCK_NB) != 0) {
            // Someone else holds it (even a placeholder just made): theirs now.
            ::close(file.fd);
            return kNoHandle;
        }
        if (::stat(target.c_str(), &now) != 0 || !SameFile(now, held)) {
            ::close(file.fd);
            continue;
        }
        // Only the lock holder gets here, so the temporary file is ours; one
        // left behind by a crash is simply replaced.
        file.tmpPath = ReplacementPath(target);
        ::unlink(file.tmpPath.c_str());
        file.tmp = ::open(file.tmpPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (file.tmp < 0) {
            file.tmpPath.clear();
            Discard(file);
            return kNoHandle;
        }
        if (!file.createdTarget) {
            if (::fchmod(file.tmp, held.st_mode & 07777) != 0) {
                Discard(file);
                return kNoHandle;
            }
            if (::geteuid() == 0 && ::fchown(file.tmp, held.st_uid, held.st_gid) != 0) {
                // Keeping the owner is a courtesy; the content matters.
            }
        }
        return Add(std::move(file));
    }
    return kNoHandle;
}

bool TPosixFileSystem::CreateNew(std::string_view path) {
    const int fd = ::open(SystemPath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | kOpenFlags, 0666);
    if (fd < 0) return false;
    return ::close(fd) == 0;
}

int64_t TPosixFileSystem::Read(THandle h, char* buffer, size_t size) {
    TOpenFile* file = Find(h);
    if (!file) return -1;
    for (;;) {
        const ssize_t n = ::read(file->fd, buffer, size);
        if (n >= 0 || errno != EINTR) return n;
    }
}

int64_t TPosixFileSystem::Size(THandle h) {
    TOpenFile* file = Find(h);
    struct stat st;
    if (!file || ::fstat(file->fd, &st) != 0) return -1;
    return st.st_size;
}

bool TPosixFileSystem::Write(THandle h, const char* data, size_t size) {
    TOpenFile* file = Find(h);
    if (!file || !file->replacing || file->failed) return false;
    if (!WriteAll(file->tmp, data, size)) file->failed = true;
    return !file->failed;
}

bool TPosixFileSystem::Commit(THandle h) {
    TOpenFile file;
    if (!Take(h, file)) return false;
    if (!file.replacing) {
        Discard(file);
        return false;
    }
    bool ok = !file.failed && ::fsync(file.tmp) == 0;
    const int tmp = file.tmp;
    file.tmp = -1;
    if (::close(tmp) != 0) ok = false;
    if (ok && ::rename(file.tmpPath.c_str(), file.target.c_str()) != 0) ok = false;
    if (!ok) {
        Discard(file);
        return false;
    }
    // The new content is in place; the lock on the old file goes last.
    ok = SyncDir(DirName(file.target));
    ::close(file.fd);
    return ok;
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

TFileSystem::THandle TPosixFileSystem::Add(TOpenFile file) {
    std::lock_guard<std::mutex> lock(mutex_);
    const THandle h = next_++;
    files_.emplace(h, std::move(file));
    return h;
}

bool TPosixFileSystem::Take(THandle h, TOpenFile& file) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = files_.find(h);
    if (it == files_.end()) return false;
    file = std::move(it->second);
    files_.erase(it);
    return true;
}

TPosixFileSystem::TOpenFile* TPosixFileSystem::Find(THandle h) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = files_.find(h);
    return it == files_.end() ? nullptr : &it->second;
}

// Abandons a handle: the temporary file goes, a placeholder target made for
// the lock goes while it is still ours and empty, and the file is closed.
void TPosixFileSystem::Discard(TOpenFile& file) {
    if (file.tmp >= 0) ::close(file.tmp);
    if (!file.tmpPath.empty()) ::unlink(file.tmpPath.c_str());
    if (file.createdTarget) {
        struct stat held, now;
        if (::fstat(file.fd, &held) == 0 && held.st_size == 0 && ::stat(file.target.c_str(), &now) == 0 &&
            SameFile(held, now))
            ::unlink(file.target.c_str());
    }
    if (file.fd >= 0) ::close(file.fd);
    file = TOpenFile();
}

} // namespace zk
