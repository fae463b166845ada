#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "common/FileSystem.h"

namespace zk {

// The file system on POSIX.
//
// Attribute word: a directory is 16; a regular file is 32, plus 1 when its
// mode has no write bit at all, plus 2 when its name begins with "."; a FIFO,
// socket or device is 64. Symbolic links are followed.
//
// Sharing: reading takes a shared flock, creating an exclusive one, both
// without waiting, so that another handle on the file makes the open fail and
// the caller's retry loop runs. After the lock is taken the path must still
// name the locked file (device and inode), since a rename may have replaced
// it meanwhile; otherwise the open starts again.
//
// Replacing: the new content goes to a temporary file with a fixed name
// beside the target (".<name>.tmp"), which only the holder of the target's
// lock writes. Commit flushes it, renames it over the target and flushes the
// directory, so the target is always either the old or the new content. The
// lock stays on the old file until Commit returns: readers and writers that
// opened the path before the rename fail on the lock and, once it is free,
// find that the path names a new file and open that one. A missing target is
// created empty first so that there is a file to lock; it is removed again
// when the replacement is abandoned.
//
// A symbolic link named like the file stands for its target: the target is
// read and replaced, the link stays. A dangling link is refused. A replaced
// file keeps its permission bits (and owner, when running as root); hard
// links to it keep the old content.
class TPosixFileSystem final : public TFileSystem {
public:
    std::string ExePath() override;
    bool SetCurrentDir(std::string_view dir) override;
    std::vector<TDirEntry> FindEntries(std::string_view name) override;
    THandle OpenRead(std::string_view path) override;
    THandle Create(std::string_view path) override;
    bool CreateNew(std::string_view path) override;
    int64_t Read(THandle h, char* buffer, size_t size) override;
    int64_t Size(THandle h) override;
    bool Write(THandle h, const char* data, size_t size) override;
    bool Commit(THandle h) override;
    void Close(THandle h) override;
    void Sleep(int ms) override;

private:
    struct TOpenFile {
        int fd = -1;   // the file read, or the locked target of a replacement
        int tmp = -1;  // the replacement being written
        bool replacing = false;
        bool failed = false;        // a write failed: the replacement is void
        bool createdTarget = false; // the target was created to hold the lock
        std::string target;         // system path of the target
        std::string tmpPath;
    };

    THandle Add(TOpenFile file);
    bool Take(THandle h, TOpenFile& file);
    TOpenFile* Find(THandle h);
    static void Discard(TOpenFile& file);

    std::mutex mutex_;
    std::unordered_map<THandle, TOpenFile> files_;
    THandle next_ = 1;
};

// The attribute word of a path in the system's own bytes.
uint32_t PosixAttributes(const char* systemPath);
// The temporary file that stands beside a target while it is replaced.
std::string ReplacementPath(const std::string& systemPath);

} // namespace zk
