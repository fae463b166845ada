#pragma once
#include <sys/stat.h>

#include <string>

namespace zk {

// A file descriptor that is closed when its owner goes, on every path.
class TSysFile {
public:
    TSysFile() = default;
    explicit TSysFile(int fd) : fd_(fd) {}
    TSysFile(TSysFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    TSysFile& operator=(TSysFile&& other) noexcept;
    TSysFile(const TSysFile&) = delete;
    TSysFile& operator=(const TSysFile&) = delete;
    ~TSysFile();
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // Closes now and says whether the system reported success.
    bool Close();

private:
    int fd_ = -1;
};

using TSysPath = std::string;
// What a held file keeps besides: the target as locked.
struct TSysState {
    struct stat held {};
};
// What the file system keeps: the executable's path, where the kernel
// cannot give it; no facts are asked of the system.
struct TSysFileFacts {};
struct TSysFileSystemState {
    std::string startedAs;
};

} // namespace zk
