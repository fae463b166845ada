#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

// Attribute bits of a directory entry, as the program's file routines read them.
enum : uint32_t {
    faReadOnly = 1,
    faHidden = 2,
    faSysFile = 4,
    faVolumeId = 8,
    faDirectory = 16,
    faArchive = 32,
    faDevice = 64,
    faNormal = 128,
    faTemporary = 256,
    faCompressed = 2048,
    faNotContentIndexed = 8192,
};

struct TDirEntry {
    std::string Name; // Windows-1251
    uint32_t Attr = 0;
};

// What a held file is at one moment: which file it is (its volume and its
// number there, whatever its names), its length, and the system's times of
// the last write of its content and of the last change of the file at all
// (content, length, attributes or names; on POSIX no program can set that
// one back). Two equal stamps of a file mean that nothing wrote it between
// them, short of a write within one step of the system's clock for file
// times that kept its length.
struct TFileStamp {
    uint64_t Volume = 0;
    uint64_t File = 0;
    int64_t Size = -1;
    int64_t Modified = 0; // in the system's own unit
    int64_t Changed = 0;
    bool operator==(const TFileStamp&) const = default;
};

// Which file a path names, whatever its names: the volume and number that a
// stamp of the file gives (TFileStamp::Volume and File).
struct TFileIdentity {
    uint64_t Volume = 0;
    uint64_t File = 0;
    bool operator==(const TFileIdentity&) const = default;
};

// Why a call of the file system failed, as far as the system tells.
enum class EFileFailure {
    kNone,
    kNoSpace,  // the disk or the player's quota is full
    kNoAccess, // the system refuses this user
    kIsFolder,
    kNotFound, // the folder, or the file a link leads to, is not there
    kBusy,     // another handle holds the file
    kReadOnly, // the file or the disk is read-only
    kHidden,   // a hidden file, which is never replaced
    kNotAFile, // a device, a pipe or the like
    kOther,
};

// The file system as the core sees it: Windows-1251 paths, attribute words,
// files opened with a sharing mode. One implementation per platform.
//
// Reading shares the file with other readers; creating holds it for this
// handle alone until Commit or Close. Opening refuses anything that is not a
// regular file, so a FIFO or a device named like one of the program's files
// never blocks and is never written. A symbolic link (or the platform's like
// of one) is followed only when the player owns it; any other link is a file
// that cannot be opened, so that whoever may add entries to the program's
// folder cannot aim its writes elsewhere.
class TFileSystem {
public:
    using THandle = int64_t;
    static constexpr THandle kNoHandle = -1;

    virtual ~TFileSystem() = default;

    // The running executable's full path.
    virtual std::string ExePath() = 0;
    // The separator of the folders of a path.
    virtual char PathDelim() const = 0;
    virtual bool SetCurrentDir(std::string_view dir) = 0;
    // A search of the current directory with the name as its pattern: every
    // entry whose name equals it with letter case set aside (LowerCaseRu).
    // Wildcard characters are plain characters here. A directory that cannot
    // be listed gives nothing.
    virtual std::vector<TDirEntry> FindEntries(std::string_view name) = 0;
    // True when the path names an entry of any kind, looked up by its exact
    // name rather than searched for, so that an entry of a folder that may be
    // entered but not listed is seen.
    virtual bool NameExists(std::string_view path) = 0;

    // An existing regular file, for reading.
    virtual THandle OpenRead(std::string_view path) = 0;
    // The file held for replacement, created empty when missing: Read and
    // ReadAt give what it holds now, Write builds the new content, Commit
    // puts that in its place in one step, or Append adds bytes at its end.
    // Close without Commit leaves the file as it was (Append excepted). A
    // file that is read-only or hidden, one the player may not write, or
    // anything but a regular file, is refused.
    virtual THandle Create(std::string_view path) = 0;
    // Creates an empty file only where no entry of that name exists.
    virtual bool CreateNew(std::string_view path) = 0;

    // Bytes read (0 at the end), or -1 on failure: a read that fails part-way
    // through a file gives -1, never a short end.
    virtual int64_t Read(THandle h, char* buffer, size_t size) = 0;
    // The same from a position of the file, leaving Read's position alone.
    virtual int64_t ReadAt(THandle h, int64_t offset, char* buffer, size_t size) = 0;
    // The file's size in bytes, or -1.
    virtual int64_t Size(THandle h) = 0;
    // All of the bytes, or false. After a failed write Commit fails.
    virtual bool Write(THandle h, const char* data, size_t size) = 0;
    // True once the new content is the file's, durably. Closes the handle.
    // Where a replacement would keep the file whole, it replaces it (a crash
    // leaves the old or the new content). Where replacing is not possible
    // without changing what the file is (its folder may not be written, it
    // has more than one name, its owner could not be kept) the new content is
    // written in place: kept complete elsewhere first, then copied over the
    // old content, so that a crash in the middle leaves what the next open of
    // the file completes; room for a longer content is taken before the old
    // content is touched, so a full disk leaves it as it was. Writing in
    // place costs a copy of the whole content.
    virtual bool Commit(THandle h) = 0;
    // Appends in place: the bytes go at the end of the held file itself, in
    // the system's append mode (at the end as it is at the moment of the
    // write, whatever another program added since the file was opened), and
    // are flushed to disk; true once they are there. On failure what went in
    // is cut off again while nothing follows it, so the bytes are either all
    // there or absent. Not after Write; Write and Commit fail after it. The
    // handle stays open for more appends until Close.
    virtual bool Append(THandle h, const char* data, size_t size) = 0;
    virtual void Close(THandle h) = 0;

    virtual void Sleep(int ms) = 0;

    // A folder of the player's alone that outlasts the program (not one the
    // system empties on its own), made when missing; empty when there is
    // none. Files that must wait for a later run are kept there.
    virtual std::string PrivateFolder() { return {}; }

    // The stamp of an open file as it is now; false when the system cannot
    // tell.
    virtual bool Stamp(THandle h, TFileStamp& stamp) = 0;

    // Which file the path names, every link followed, asked without opening
    // it for reading or writing and without waiting for whoever holds it;
    // false when nothing is there or the system cannot tell.
    virtual bool Identify(std::string_view, TFileIdentity&) { return false; }
    // Why the last Create, Write or Commit that failed did so.
    virtual EFileFailure LastFailure() const { return EFileFailure::kOther; }
};

} // namespace zk
