#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/FileSystem.h"
#include "platform/FileProtocol.h"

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
// new content is written in place through a journal (see TFileProtocol),
// kept in the first of these folders that is the player's alone (mode 0700,
// made when missing): $XDG_STATE_HOME/zorkubik or ~/.local/state/zorkubik,
// then /var/tmp/zorkubik-<uid> and /tmp/zorkubik-<uid>. Append writes at the
// end of the target itself, in append mode. The first of those folders is
// also the private folder of lines that wait for a later run.
// The system calls of the file protocol on POSIX.
struct TPosixFiles {
    // A file descriptor that is closed when its owner goes, on every path.
    class TFile {
    public:
        TFile() = default;
        explicit TFile(int fd) : fd_(fd) {}
        TFile(TFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
        TFile& operator=(TFile&& other) noexcept;
        TFile(const TFile&) = delete;
        TFile& operator=(const TFile&) = delete;
        ~TFile();
        int Get() const { return fd_; }
        bool Valid() const { return fd_ >= 0; }
        // Closes now and says whether the system reported success.
        bool Close();

    private:
        int fd_ = -1;
    };
    using TPath = std::string;
    struct TState {
        struct stat held {}; // the target as locked
    };
    using TOpenFile = TOpenFileOf<TPosixFiles>;

    static int64_t Read(TFile& f, char* buffer, size_t size);
    static int64_t ReadAt(TFile& f, int64_t offset, char* buffer, size_t size);
    static int64_t SizeOf(TFile& f);
    static bool Write(TFile& f, const char* data, size_t size);
    static bool WriteAt(TFile& f, const char* data, size_t size, int64_t offset);
    // All of the bytes at the file's end in append mode (O_APPEND), flushed;
    // on failure what went in is cut off again while nothing follows it.
    static bool AppendAtEnd(TFile& f, const char* data, size_t size);
    static bool SetLength(TFile& f, int64_t length);
    static bool Reserve(TFile& f, int64_t length);
    static bool Flush(TFile& f);
    static bool Identity(TFile& f, TFileId& id);
    static bool StampOf(TFile& f, TFileStamp& stamp);
    static std::string PathBytes(const TPath& path) { return path; }
    static std::string CorePath(const TPath& path);
    static TPath Join(const TPath& dir, const std::string& name);
    static EReplacement StartBeside(TOpenFile& file);
    static bool MoveIntoPlace(TOpenFile& file);
    static void RemoveTemporary(TOpenFile& file);
    static void RemovePlaceholder(TOpenFile& file);
    static bool PrivateDir(const TPath& dir);
    static TFile CreatePrivate(const TPath& path);
    static TFile OpenPrivate(const TPath& path);
    static bool Rename(TFile& f, const TPath& from, const TPath& to);
    static void RemoveOpen(TFile& f, const TPath& path);
};

class TPosixFileSystem final : public TFileProtocol<TPosixFiles> {
public:
    // Journals of in-place writes in the folders given, or in the player's
    // own ones (above).
    explicit TPosixFileSystem(std::vector<std::string> journalDirs = DefaultJournalDirs());

    std::string ExePath() override;
    char PathDelim() const override { return '/'; }
    bool SetCurrentDir(std::string_view dir) override;
    std::vector<TDirEntry> FindEntries(std::string_view name) override;
    bool NameExists(std::string_view path) override;
    THandle OpenRead(std::string_view path) override;
    THandle Create(std::string_view path) override;
    bool CreateNew(std::string_view path) override;
    void Sleep(int ms) override;
    // The protocol's, with the reason of a failure kept.
    bool Write(THandle h, const char* data, size_t size) override;
    bool Commit(THandle h) override;
    // Device and inode, links followed (stat).
    bool Identify(std::string_view path, TFileIdentity& id) override;
    EFileFailure LastFailure() const override { return lastFailure_; }

    static std::vector<std::string> DefaultJournalDirs();

private:
    static std::string StartedAs();
    // Create, without the reason of a failure.
    THandle CreateHeld(std::string_view path);
    // Why Create refused the path, its last system call having failed with
    // that errno.
    static EFileFailure CreateFailure(std::string_view path, int error);

    std::string startedAs_; // the executable's path, where the kernel cannot give it
    EFileFailure lastFailure_ = EFileFailure::kNone;
};

// What a failure of a system call with that errno means to the player.
EFileFailure FailureOfErrno(int error);

// The attribute word of a path in the system's own bytes.
uint32_t PosixAttributes(const char* systemPath);
// True for the name of a temporary file that stands beside the file named
// target while it is replaced.
bool IsReplacementName(std::string_view name, std::string_view target);

} // namespace zk
