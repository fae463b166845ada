#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/FileSystem.h"
#include "common/HandleTable.h"

namespace zk {

// The file system on POSIX.
//
// Attribute word: a directory is 16; a regular file is 32, plus 1 when its
// mode has no write bit at all, plus 2 when its name begins with "."; a FIFO,
// socket or device is 64.
//
// Links: a symbolic link is followed only when the player (the effective
// user) owns it, link after link, the rule Linux applies to links in shared
// folders. A link of anyone else is a file (32) that no open accepts, so that
// whoever may add entries to the program's folder cannot aim its writes at
// another file; a link that leads nowhere, or in a circle, is 64. Once the
// path is decided every open is made with O_NOFOLLOW.
//
// Sharing: reading takes a shared flock, creating an exclusive one, both
// without waiting, so that another handle on the file makes the open fail and
// the caller's retry loop runs. After the lock is taken the path must still
// name the locked file (device and inode), since a rename may have replaced
// it meanwhile; otherwise the open starts again. Creating needs write access
// to the file itself, as on Windows.
//
// Replacing: the first Write makes a temporary file beside the target, of
// mode 0600 under a unique name (".<name>.XXXXXX.tmp", O_EXCL), given the
// target's owner, group and permission bits before anything is renamed.
// Commit flushes it, renames it over the target and flushes the directory,
// so the target is always either the old or the new content. Temporary files
// of that target left by a crash are removed then, when they are regular
// files of the player's; nothing else of that pattern is touched. The lock
// stays on the old file until Commit returns: readers and writers that
// opened the path before the rename fail on the lock and, once it is free,
// find that the path names a new file and open that one. A missing target is
// created empty first so that there is a file to lock; it is removed again
// when the replacement is abandoned.
//
// In place: where no temporary file can be made beside the target (a folder
// the player may not write), where the target has more than one hard link,
// or where its owner or group could not be given to the temporary file, the
// new content goes to an unnamed scratch file in /tmp and Commit copies it
// over the target, cuts it to its length and flushes it. Room for a longer
// content is reserved first. Append writes at the end of the target itself.
class TPosixFileSystem final : public TFileSystem {
public:
    std::string ExePath() override;
    bool SetCurrentDir(std::string_view dir) override;
    std::vector<TDirEntry> FindEntries(std::string_view name) override;
    bool NameExists(std::string_view path) override;
    THandle OpenRead(std::string_view path) override;
    THandle Create(std::string_view path) override;
    bool CreateNew(std::string_view path) override;
    int64_t Read(THandle h, char* buffer, size_t size) override;
    int64_t ReadAt(THandle h, int64_t offset, char* buffer, size_t size) override;
    int64_t Size(THandle h) override;
    bool Write(THandle h, const char* data, size_t size) override;
    bool Commit(THandle h) override;
    bool Append(THandle h, const char* data, size_t size) override;
    void Close(THandle h) override;
    void Sleep(int ms) override;
    bool Stamp(THandle h, TFileStamp& stamp) override;

private:
    // A file descriptor that is closed when its owner goes, on every path.
    class TFd {
    public:
        TFd() = default;
        explicit TFd(int fd) : fd_(fd) {}
        TFd(TFd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
        TFd& operator=(TFd&& other) noexcept;
        TFd(const TFd&) = delete;
        TFd& operator=(const TFd&) = delete;
        ~TFd();
        int Get() const { return fd_; }
        bool Valid() const { return fd_ >= 0; }
        // Closes now and says whether the system reported success.
        bool Close();

    private:
        int fd_ = -1;
    };

    struct TOpenFile {
        TFd fd;  // the file read, or the locked target of a replacement
        TFd tmp; // the replacement being written, beside the target or scratch
        bool replacing = false;
        bool prepared = false;      // the replacement has been started
        bool inPlace = false;       // Commit writes over the target itself
        bool appended = false;      // Append wrote: no replacement follows
        bool failed = false;        // a write failed: the replacement is void
        bool createdTarget = false; // the target was created to hold the lock
        struct stat held {};        // the target as locked
        int64_t written = 0;
        std::string target;  // system path of the target
        std::string tmpPath; // empty for a scratch file without a name
    };

    THandle Add(TOpenFile&& file);
    bool Take(THandle h, TOpenFile& file);
    TOpenFile* Find(THandle h);
    static bool Prepare(TOpenFile& file);
    static bool StartInPlace(TOpenFile& file);
    static bool CommitInPlace(TOpenFile& file);
    static void Discard(TOpenFile& file);

    THandleTable<TOpenFile> handles_;
};

// The attribute word of a path in the system's own bytes.
uint32_t PosixAttributes(const char* systemPath);
// True for the name of a temporary file that stands beside the file named
// target while it is replaced.
bool IsReplacementName(std::string_view name, std::string_view target);

} // namespace zk
