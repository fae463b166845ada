#pragma once
#include <windows.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "common/FileSystem.h"

namespace zk {

// The file system on Windows, through the wide-character calls.
//
// Attribute word: the entry's own, as the directory search reports it.
//
// Sharing: reading opens with FILE_SHARE_READ | FILE_SHARE_WRITE; creating
// holds the target with FILE_SHARE_DELETE alone, so that no other reader or
// writer can open it meanwhile. Another handle on the file, of this program
// or another, makes the open fail and the caller's retry loop run.
//
// Replacing: the new content goes to a temporary file of a unique name
// beside the target ("~<name>.<unique>.tmp"), held open until it has taken
// the target's place. Commit flushes it with FlushFileBuffers, lets go of
// the target (Windows moves nothing over a file that is open) and moves it
// over the target with MoveFileExW (MOVEFILE_REPLACE_EXISTING |
// MOVEFILE_WRITE_THROUGH), so the target is always either the old or the new
// content. A writer that takes the target while another one's temporary
// file is still open gives way, as if the target were held. Temporary files
// that a killed writer left are removed by the next writer. A missing target
// is created empty first, to have a file to hold; it is deleted again when
// the replacement is abandoned.
//
// Nothing but a file on disk is opened: a device name, a directory or a
// reparse point (a link) named like the file is refused.
class TWin32FileSystem final : public TFileSystem {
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
        HANDLE file = INVALID_HANDLE_VALUE; // the file read, or the held target
        HANDLE tmp = INVALID_HANDLE_VALUE;  // the replacement being written
        bool replacing = false;
        bool failed = false;        // a write failed: the replacement is void
        bool createdTarget = false; // the target was created to be held
        std::wstring target;
        std::wstring tmpPath;
    };

    THandle Add(TOpenFile file);
    bool Take(THandle h, TOpenFile& file);
    TOpenFile* Find(THandle h);
    static void Discard(TOpenFile& file);

    std::mutex mutex_;
    std::unordered_map<THandle, TOpenFile> files_;
    THandle next_ = 1;
};

} // namespace zk
