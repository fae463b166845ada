#pragma once
// A second process that holds a file so that no other handle of this
// program can open it (an exclusive flock on POSIX, a handle that shares
// nothing on Windows) until this ends, or for the milliseconds given.
#include <filesystem>

#ifdef _WIN32
#include "tests/platform/win32/child_process.h"
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zk::test {

#ifdef _WIN32

class TFileHolder {
public:
    explicit TFileHolder(const std::filesystem::path& sysPath, int ms = -1) : holder_(sysPath.wstring(), 0, ms) {}
    bool Held() const { return holder_.Held(); }

private:
    THolder holder_;
};

#else

class TFileHolder {
public:
    explicit TFileHolder(const std::filesystem::path& sysPath, int ms = -1) {
        int ready[2], done[2];
        if (pipe(ready) != 0) return;
        if (pipe(done) != 0) {
            close(ready[0]);
            close(ready[1]);
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(done[1]);
            close(ready[0]);
            const int fd = open(sysPath.c_str(), O_RDONLY);
            char c = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
            if (write(ready[1], &c, 1) != 1) _exit(1);
            if (ms >= 0)
                usleep(static_cast<useconds_t>(ms) * 1000);
            else if (read(done[0], &c, 1) < 0)
                _exit(1);
            _exit(0);
        }
        close(ready[1]);
        close(done[0]);
        release_ = done[1];
        char c = 0;
        held_ = pid_ > 0 && read(ready[0], &c, 1) == 1 && c == 'y';
        close(ready[0]);
    }
    ~TFileHolder() {
        if (release_ >= 0) close(release_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    TFileHolder(const TFileHolder&) = delete;
    TFileHolder& operator=(const TFileHolder&) = delete;
    bool Held() const { return held_; }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool held_ = false;
};

#endif

} // namespace zk::test
