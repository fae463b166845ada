#pragma once
#include <windows.h>

#include <string>

namespace zk {

// A handle that is closed when its owner goes, on every path, an
// exception's included: no file stays held for the rest of the run.
class TSysFile {
public:
    TSysFile() = default;
    explicit TSysFile(HANDLE h) : h_(h) {}
    TSysFile(const TSysFile&) = delete;
    TSysFile& operator=(const TSysFile&) = delete;
    TSysFile(TSysFile&& other) noexcept : h_(other.Release()) {}
    TSysFile& operator=(TSysFile&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    ~TSysFile() { Close(); }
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

using TSysPath = std::wstring;
struct TSysState {};

// What the file system asks the system of an open file: its attribute word,
// its owner, where a link leads. A test may report what Wine cannot make (a
// reparse point, another user's file).
class TSysFileFacts {
public:
    virtual ~TSysFileFacts() = default;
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

// What the file system keeps besides.
struct TSysFileSystemState {
    TSysFileFacts ownFacts;
    TSysFileFacts* facts = &ownFacts;
    // The folder searched when the system would not take it as the current
    // directory (too long), with its separator; "" while the system's is.
    std::wstring current;
};

} // namespace zk
