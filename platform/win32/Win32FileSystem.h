#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/FileSystem.h"
#include "platform/FileProtocol.h"

namespace zk {

// The file system on Windows, through the wide-character calls.
//
// Attribute word: the entry's own, as the directory search reports it. A
// reparse point (a link) carries its bit, which no accepted word has.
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
// (hard links, which a move would part), the new content is written in
// place through a journal (see TFileProtocol) kept in "Зоркубик" in the
// user's local application data folder (%LOCALAPPDATA%), which the system's
// storage cleaning leaves alone, and which must be a real folder of the
// player's own; one left in "zorkubik-journal" of the folder for temporary
// files is still finished. The first of those folders is also the private
// folder of lines that wait for a later run. Append writes at the end of the
// target itself.
//
// Links: a reparse point (a symbolic link or a junction) is followed, for
// reading and for replacing, only when it is the player's own, to the file
// the system resolves it to, which must be no reparse point itself; another
// user's, or one whose owner cannot be read, is refused, as a link is on
// Linux. A link that the system does not mark (a Unix one under Wine) is
// refused outright. A name like "CON" that opens a device, or a directory,
// is refused.
struct TWin32Files {
    // A handle that is closed when its owner goes, on every path, an
    // exception's included: no file stays held for the rest of the run.
    class TFile {
    public:
        TFile() = default;
        explicit TFile(HANDLE h) : h_(h) {}
        TFile(const TFile&) = delete;
        TFile& operator=(const TFile&) = delete;
        TFile(TFile&& other) noexcept : h_(other.Release()) {}
        TFile& operator=(TFile&& other) noexcept {
            if (this != &other) Reset(other.Release());
            return *this;
        }
        ~TFile() { Close(); }
        HANDLE Get() const { return h_; }
        bool Valid() const { return h_ != INVALID_HANDLE_VALUE; }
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
    using TPath = std::wstring;
    struct TState {};
    using TOpenFile = TOpenFileOf<TWin32Files>;

    static int64_t Read(TFile& f, char* buffer, size_t size);
    static int64_t ReadAt(TFile& f, int64_t offset, char* buffer, size_t size);
    static int64_t SizeOf(TFile& f);
    static bool Write(TFile& f, const char* data, size_t size);
    static bool WriteAt(TFile& f, const char* data, size_t size, int64_t offset);
    // All of the bytes at the file's end (each write at the offset that
    // means the end, as FILE_APPEND_DATA does), flushed; on failure the file
    // is cut back to its old length, which the hold's sharing keeps safe.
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

// What the file system asks the system of an open file: its attribute word,
// its owner, where a link leads. A test may report what Wine cannot make (a
// reparse point, another user's file).
class TWin32FileFacts {
public:
    virtual ~TWin32FileFacts() = default;
    // The file's attribute word, or INVALID_FILE_ATTRIBUTES.
    virtual DWORD Attributes(HANDLE h);
    enum class EOwner { kMine, kOther, kUnknown };
    virtual EOwner Owner(HANDLE h);
    // The full path of the file that a path leads to once the system has
    // followed its links, or "" when it leads nowhere.
    virtual std::wstring LinkTarget(const std::wstring& path);
    // True when the handle, opened as the entry itself, is a file other than
    // the one of that name in its folder: a link that the system does not
    // mark as a reparse point (Wine shows a Unix symbolic link so). Whose it
    // is cannot be read.
    virtual bool LeadsElsewhere(HANDLE h, const std::wstring& path);
};

class TWin32FileSystem final : public TFileProtocol<TWin32Files> {
public:
    // Journals of in-place writes in the folders given (wide system paths),
    // or in the user's own one (above).
    explicit TWin32FileSystem(std::vector<std::wstring> journalDirs = DefaultJournalDirs(),
                              TWin32FileFacts* facts = nullptr);

    std::string ExePath() override;
    char PathDelim() const override { return '\\'; }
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
    // The volume's serial number and the file's index, the file opened for
    // no access at all (which no sharing refuses) with its links followed.
    bool Identify(std::string_view path, TFileIdentity& id) override;
    EFileFailure LastFailure() const override { return lastFailure_; }

    static std::vector<std::wstring> DefaultJournalDirs();

private:
    std::wstring FollowOwn(HANDLE link, const std::wstring& path);
    // Create, without the reason of a failure.
    THandle CreateHeld(std::string_view path);
    // Why Create refused the path, its last call having failed with that
    // error.
    static EFileFailure CreateFailure(std::string_view path, DWORD error);

    EFileFailure lastFailure_ = EFileFailure::kNone;

    TWin32FileFacts ownFacts_;
    // The folder searched when the system would not take it as the current
    // directory (too long), with its separator; "" while the system's is.
    std::wstring current_;
    TWin32FileFacts& facts_;
};

// What a failure of a call with that error means to the player.
EFileFailure FailureOfError(DWORD error);

} // namespace zk
