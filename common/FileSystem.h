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

// The file system as the core sees it: Windows-1251 paths, attribute words,
// files opened with a sharing mode. One implementation per platform.
//
// Reading shares the file with other readers; creating holds it for this
// handle alone until Commit or Close. Opening refuses anything that is not a
// regular file, so a FIFO or a device named like one of the program's files
// never blocks and is never written.
class TFileSystem {
public:
    using THandle = int64_t;
    static constexpr THandle kNoHandle = -1;

    virtual ~TFileSystem() = default;

    // The running executable's full path.
    virtual std::string ExePath() = 0;
    virtual bool SetCurrentDir(std::string_view dir) = 0;
    // A search of the current directory with the name as its pattern: every
    // entry whose name equals it with letter case set aside (LowerCaseRu).
    // Wildcard characters are plain characters here.
    virtual std::vector<TDirEntry> FindEntries(std::string_view name) = 0;

    // An existing regular file, for reading.
    virtual THandle OpenRead(std::string_view path) = 0;
    // The file held for replacement, created empty when missing: Read gives
    // what it holds now, Write builds the new content, Commit puts that in
    // its place in one step. Close without Commit leaves the file as it was.
    // A file that is read-only or hidden, or anything but a regular file, is
    // refused.
    virtual THandle Create(std::string_view path) = 0;
    // Creates an empty file only where no entry of that name exists.
    virtual bool CreateNew(std::string_view path) = 0;

    // Bytes read (0 at the end), or -1 on failure.
    virtual int64_t Read(THandle h, char* buffer, size_t size) = 0;
    // The file's size in bytes, or -1.
    virtual int64_t Size(THandle h) = 0;
    // All of the bytes, or false. After a failed write Commit fails.
    virtual bool Write(THandle h, const char* data, size_t size) = 0;
    // True once the new content is the file's, durably. Closes the handle.
    virtual bool Commit(THandle h) = 0;
    virtual void Close(THandle h) = 0;

    virtual void Sleep(int ms) = 0;
};

} // namespace zk
