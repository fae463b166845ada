#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/FileSystem.h"
#include "platform/FileProtocol.h"
#if defined(_WIN32)
#include "platform/win32/SystemTypes.h"
#else
#include "platform/posix/SystemTypes.h"
#endif

namespace zk {

// The system calls of the file protocol (TFileProtocol), declared once and
// defined by each platform, on its own file handle, path and state
// (TSysFile, TSysPath, TSysState).
struct TSystemFiles {
    using TFile = TSysFile;
    using TPath = TSysPath;
    using TState = TSysState;
    using TOpenFile = TOpenFileOf<TSystemFiles>;

    static int64_t Read(TFile& f, char* buffer, size_t size);
    static int64_t ReadAt(TFile& f, int64_t offset, char* buffer, size_t size);
    static int64_t SizeOf(TFile& f);
    static bool Write(TFile& f, const char* data, size_t size);
    static bool WriteAt(TFile& f, const char* data, size_t size, int64_t offset);
    // All of the bytes at the file's end in the system's append mode
    // (O_APPEND; on Windows each write at the offset that means the end, as
    // FILE_APPEND_DATA does), flushed; on failure what went in is cut off
    // again while nothing follows it.
    static bool AppendAtEnd(TFile& f, const char* data, size_t size);
    static bool SetLength(TFile& f, int64_t length);
    static bool Reserve(TFile& f, int64_t length);
    static bool Flush(TFile& f);
    static bool Identity(TFile& f, TFileId& id);
    static bool StampOf(TFile& f, TFileStamp& stamp);
    static std::string PathBytes(const TPath& path);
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

// The file system of the system the program runs on: how each platform
// reads its entries, shares, replaces and links is told beside its
// definition (platform/posix/PosixFileSystem.h, platform/win32/Win32FileSystem.h).
class TSystemFileSystem final : public TFileProtocol<TSystemFiles> {
public:
    // Journals of in-place writes in the folders given (system paths), or
    // in the player's own ones; the facts asked of the system, a test's or
    // the system's own.
    explicit TSystemFileSystem(std::vector<TSysPath> journalDirs = DefaultJournalDirs(),
                               TSysFileFacts* facts = nullptr);

    std::string ExePath() override;
    char PathDelim() const override;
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
    // Which file the path names, links followed: device and inode on POSIX;
    // on Windows the volume's serial number and the file's index, the file
    // opened for no access at all (which no sharing refuses).
    bool Identify(std::string_view path, TFileIdentity& id) override;
    EFileFailure LastFailure() const override { return lastFailure_; }

    static std::vector<TSysPath> DefaultJournalDirs();

private:
    // Create, without the reason of a failure.
    THandle CreateHeld(std::string_view path);

    EFileFailure lastFailure_ = EFileFailure::kNone;
    TSysFileSystemState state_;
};

} // namespace zk
