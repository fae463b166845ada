#pragma once
#include <windows.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "common/FileSystem.h"
#include "common/HandleTable.h"

namespace zk {

// The file system on Windows, through the wide-character calls.
//
// Attribute word: the entry's own, as the directory search reports it. A
// reparse point (a link) carries its bit, which no accepted word has, and is
// never opened for writing.
//
// Sharing: reading opens with FILE_SHARE_READ | FILE_SHARE_WRITE; creating
// holds the target (read and write access, which a read-only file refuses)
// shared with nobody, so that no other reader or writer can open it
// meanwhile. Another handle on the file, of this program or another,
// makes the open fail and the caller's retry loop run.
//
// Replacing: the first Write makes a temporary file of a unique name beside
// the target ("~<name>.<16 hex digits>.tmp"), held open (shared for
// deletion alone, which the move needs) until it has taken the target's
// place. Commit flushes it with FlushFileBuffers, lets go of
// the target (Windows moves nothing over a file that is open) and moves it
// over the target with MoveFileExW (MOVEFILE_REPLACE_EXISTING |
// MOVEFILE_WRITE_THROUGH), so the target is always either the old or the new
// content. A writer that takes the target while another one's temporary
// file is still open gives way, as if the target were held. Temporary files
// of that pattern that a killed writer of the same user left are removed by
// the next writer; nothing else is touched. A missing target is created
// empty first, to have a file to hold; it is deleted again when the
// replacement is abandoned.
//
// In place: where no temporary file can be made beside the target (a folder
// the player may not add files to) or the target has more than one name
// (hard links, which a move would part), the new content goes to a scratch
// file in the user's folder for temporary files and Commit copies it over
// the target, cuts it to its length and flushes it; room for a longer
// content is taken first. Append writes at the end of the target itself.
//
// Nothing but a file on disk is opened: a device name, a directory or a
// reparse point named like the file is refused.
class TWin32FileSystem final : public TFileSystem {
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
    // A handle that is closed when its owner goes, on every path, an
    // exception's included: no file stays held for the rest of the run.
    class TOwnedHandle {
    public:
        TOwnedHandle() = default;
        TOwnedHandle(const TOwnedHandle&) = delete;
        TOwnedHandle& operator=(const TOwnedHandle&) = delete;
        TOwnedHandle(TOwnedHandle&& other) noexcept : h_(other.Release()) {}
        TOwnedHandle& operator=(TOwnedHandle&& other) noexcept {
            if (this != &other) Reset(other.Release());
            return *this;
        }
        TOwnedHandle& operator=(HANDLE h) {
            Reset(h);
            return *this;
        }
        ~TOwnedHandle() { Close(); }
        operator HANDLE() const { return h_; }
        // True when there was nothing to close or it closed cleanly.
        bool Close() {
            const HANDLE h = Release();
            return h == INVALID_HANDLE_VALUE || CloseHandle(h);
        }

    private:
        HANDLE Release() {
            const HANDLE h = h_;
            h_ = INVALID_HANDLE_VALUE;
            return h;
        }
        void Reset(HANDLE h) {
            Close();
            h_ = h;
        }
        HANDLE h_ = INVALID_HANDLE_VALUE;
    };

    struct TOpenFile {
        TOwnedHandle file; // the file read, or the held target
        TOwnedHandle tmp;  // the new content being written
        bool replacing = false;
        bool prepared = false;      // the first Write has chosen where the content goes
        bool inPlace = false;       // tmp is a scratch file copied over the target
        bool appended = false;      // Append was used: no Write or Commit
        bool failed = false;        // a write failed: the replacement is void
        bool createdTarget = false; // the target was created to be held
        std::wstring target;
        std::wstring tmpPath;
    };

    THandle Add(TOpenFile&& file);
    bool Take(THandle h, TOpenFile& file);
    TOpenFile* Find(THandle h);
    static bool Prepare(TOpenFile& file);
    static bool CommitInPlace(TOpenFile& file);
    static void Discard(TOpenFile& file);

    THandleTable<TOpenFile> handles_;
};

} // namespace zk
