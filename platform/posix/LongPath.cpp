/*
 * Lets file calls work on paths of PATH_MAX bytes or more. A shorter path goes straight to the
 * system; for a longer one TAt walks down through the folders and leaves a descriptor and a
 * remainder, which the matching "at" call takes. OpenDirPath and CreateUnique reach this through
 * OpenPath, as does ChdirPath for a long path. Failures are told by the return value and errno, so
 * a TAt must live until the call is done and must not disturb errno when it goes.
 */
#include "platform/posix/LongPath.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>

namespace zk {

namespace {

// A folder's descriptor and the rest of the path below it, shorter than
// PATH_MAX; the folder is the current directory for a short path.
class TAt {
public:
    explicit TAt(const std::string& path) {
        if (path.empty()) {
            // The empty rest_ is what marks the object as not Valid, so errno has to be set by
            // hand here.
            errno = ENOENT;
            return;
        }
        if (path.size() < PATH_MAX) {
            rest_ = path;
            return;
        }
        size_t from = 0;
        while (path.size() - from >= PATH_MAX) {
            // With PATH_MAX 4096 and from 0 the search starts at index 4094, so a piece has at
            // most 4095 characters and its terminating null still fits.
            const size_t cut = path.rfind('/', from + PATH_MAX - 2);
            if (cut == std::string::npos || cut < from) { // one name longer than the system takes
                errno = ENAMETOOLONG;
                return;
            }
            const std::string piece = path.substr(from, cut - from + 1);
            // O_PATH asks for no read permission on the folder, only the search permission that an
            // ordinary path lookup needs too.
            const int fd = ::openat(Dir(), piece.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0) return;
            Hold(fd);
            from = cut + 1;
        }
        rest_ = from < path.size() ? path.substr(from) : ".";
    }
    ~TAt() { Hold(-1); }
    TAt(const TAt&) = delete;
    TAt& operator=(const TAt&) = delete;

    bool Valid() const { return !rest_.empty(); }
    int Dir() const { return dir_ >= 0 ? dir_ : AT_FDCWD; }
    const char* Rest() const { return rest_.c_str(); }

private:
    // Takes ownership of fd and closes the folder held before, which is no longer needed once the
    // next one is open. The destructor runs after the caller's system call, so a close that
    // changed errno would hide that call's error.
    void Hold(int fd) {
        if (dir_ >= 0) {
            const int saved = errno;
            ::close(dir_);
            errno = saved;
        }
        dir_ = fd;
    }

    int dir_ = -1;
    std::string rest_;
};

// A path the system's own calls take as it is (an empty one they refuse).
bool Short(const std::string& path) { return path.size() < PATH_MAX; }

} // namespace

int OpenPath(const std::string& path, int flags, mode_t mode) {
    if (Short(path)) return ::open(path.c_str(), flags, mode);
    const TAt at(path);
    return at.Valid() ? ::openat(at.Dir(), at.Rest(), flags, mode) : -1;
}

int LstatPath(const std::string& path, struct stat* st) {
    if (Short(path)) return ::lstat(path.c_str(), st);
    const TAt at(path);
    return at.Valid() ? ::fstatat(at.Dir(), at.Rest(), st, AT_SYMLINK_NOFOLLOW) : -1;
}

int StatPath(const std::string& path, struct stat* st) {
    if (Short(path)) return ::stat(path.c_str(), st);
    const TAt at(path);
    return at.Valid() ? ::fstatat(at.Dir(), at.Rest(), st, 0) : -1;
}

ssize_t ReadlinkPath(const std::string& path, char* buffer, size_t size) {
    if (Short(path)) return ::readlink(path.c_str(), buffer, size);
    const TAt at(path);
    return at.Valid() ? ::readlinkat(at.Dir(), at.Rest(), buffer, size) : -1;
}

int UnlinkPath(const std::string& path) {
    if (Short(path)) return ::unlink(path.c_str());
    const TAt at(path);
    return at.Valid() ? ::unlinkat(at.Dir(), at.Rest(), 0) : -1;
}

int RenamePath(const std::string& from, const std::string& to) {
    // One long path sends both through TAt; the short one then simply stays relative to the
    // current directory.
    if (Short(from) && Short(to)) return ::rename(from.c_str(), to.c_str());
    const TAt a(from);
    if (!a.Valid()) return -1;
    const TAt b(to);
    return b.Valid() ? ::renameat(a.Dir(), a.Rest(), b.Dir(), b.Rest()) : -1;
}

int MkdirPath(const std::string& path, mode_t mode) {
    if (Short(path)) return ::mkdir(path.c_str(), mode);
    const TAt at(path);
    return at.Valid() ? ::mkdirat(at.Dir(), at.Rest(), mode) : -1;
}

int AccessPath(const std::string& path, int mode) {
    // AT_EACCESS checks the effective user, where plain access would check the real one.
    if (Short(path)) return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS);
    const TAt at(path);
    return at.Valid() ? ::faccessat(at.Dir(), at.Rest(), mode, AT_EACCESS) : -1;
}

int ChdirPath(const std::string& path) {
    if (Short(path)) return ::chdir(path.c_str());
    const int fd = OpenPath(path, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    const int result = ::fchdir(fd);
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return result;
}

DIR* OpenDirPath(const std::string& path) {
    const int fd = OpenPath(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    // On success the stream owns the descriptor and closedir closes it; on failure it is still
    // ours to close.
    DIR* const dir = ::fdopendir(fd);
    if (!dir) ::close(fd);
    return dir;
}

int CreateUnique(std::string& name, size_t suffixLength) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr size_t kUnique = 6;
    if (name.size() < suffixLength + kUnique) {
        errno = EINVAL;
        return -1;
    }
    // For ".a.XXXXXX.tmp" with suffixLength 4 this is 13 - 4 - 6 = 3, the first X. The characters
    // there are overwritten unchecked.
    const size_t at = name.size() - suffixLength - kUnique;
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char draw[kUnique];
        if (::getrandom(draw, sizeof draw, 0) != static_cast<ssize_t>(sizeof draw)) return -1;
        // The null at the end of kChars is left out, which makes 62 choices: a draw of 70 gives
        // index 8, "I".
        for (size_t i = 0; i < kUnique; ++i) name[at + i] = kChars[draw[i] % (sizeof kChars - 1)];
        const int fd = OpenPath(name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only a taken name is worth another draw; other errors would come back with the next name
        // too.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace zk
