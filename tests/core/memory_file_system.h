/*
 * Keeps files as strings in nested maps and offers them through the file system interface. Opening
 * a file gives a handle with a copy of the content at that moment, and reads are served from this
 * copy. Written bytes gather in the handle and replace the file only at Commit, while Append
 * changes the file at once. Tests may set up and inspect the maps directly.
 */
#pragma once
// A file system held in memory: directories of files, each file a text, for
// running the core with no platform at all.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/FileSystem.h"
#include "common/TextHelpers.h"

namespace zk::test {

class TMemoryFileSystem final : public TFileSystem {
public:
    // Directory path (no trailing separator) to its files by name.
    std::map<std::string, std::map<std::string, std::string>> dirs;
    // Files held by another program: they are there, and no open takes them.
    std::set<std::string> held;
    std::string exePath;
    int sleeps = 0;

    // Indexing creates the program's directory, empty, so that files can be created there. The
    // body reads exePath because exe has already been moved from.
    explicit TMemoryFileSystem(std::string exe) : exePath(std::move(exe)) { dirs[ExtractDir(exePath)]; }

    std::string ExePath() override { return exePath; }
    char PathDelim() const override { return '/'; }
    bool SetCurrentDir(std::string_view dir) override {
        // The last character is cut off as the trailing separator, so the caller must pass one:
        // "/a/" selects "/a". An unknown directory leaves the current one unchanged.
        const std::string_view bare = dir.empty() ? dir : dir.substr(0, dir.size() - 1);
        if (!dirs.count(std::string(bare))) return false;
        current_ = bare;
        return true;
    }
    std::vector<TDirEntry> FindEntries(std::string_view name) override {
        std::vector<TDirEntry> found;
        for (const auto& [entry, text] : dirs[current_])
            if (LowerCaseRu(entry) == LowerCaseRu(name)) found.push_back({entry, faArchive});
        return found;
    }
    bool NameExists(std::string_view path) override { return Find(path) != nullptr; }
    THandle OpenRead(std::string_view path) override {
        // A held path must match byte for byte, while Find ignores the case of the file name.
        if (held.count(std::string(path))) return kNoHandle;
        std::string* file = Find(path);
        return file ? Add({file, *file, 0, {}}) : kNoHandle;
    }
    THandle Create(std::string_view path) override {
        // An existing file keeps its content until Commit, so closing the handle instead leaves it
        // untouched. A new file appears at once, empty.
        std::string* file = Find(path);
        if (!file) {
            auto dir = dirs.find(ExtractDir(path));
            if (dir == dirs.end()) {
                lastFailure_ = EFileFailure::kNotFound;
                return kNoHandle;
            }
            file = &dir->second[ExtractFileNameExt(path, true)];
        }
        return Add({file, *file, 0, {}});
    }
    bool CreateNew(std::string_view path) override {
        auto dir = dirs.find(ExtractDir(path));
        if (dir == dirs.end() || Find(path)) return false;
        dir->second[ExtractFileNameExt(path, true)];
        return true;
    }
    int64_t Read(THandle h, char* buffer, size_t size) override {
        // An unknown or already closed handle makes at() throw.
        TOpen& f = open_.at(h);
        // The read position never passes the end, so the subtraction cannot wrap. Ten bytes read
        // four at a time give 4, 4, 2 and then 0.
        const size_t n = std::min(size, f.before.size() - f.read);
        f.before.copy(buffer, n, f.read);
        f.read += n;
        return static_cast<int64_t>(n);
    }
    int64_t ReadAt(THandle h, int64_t offset, char* buffer, size_t size) override {
        const TOpen& f = open_.at(h);
        if (offset < 0) return -1;
        // The offset is limited to the size because copy throws beyond it; at the end it gives 0
        // bytes. The position used by Read does not move.
        const size_t at = std::min(static_cast<size_t>(offset), f.before.size());
        return static_cast<int64_t>(f.before.copy(buffer, size, at));
    }
    int64_t Size(THandle h) override { return static_cast<int64_t>(open_.at(h).before.size()); }
    bool Write(THandle h, const char* data, size_t size) override {
        TOpen& f = open_.at(h);
        // A handle either writes or appends: after an Append, Write and Commit refuse, and after a
        // Write, Append does.
        if (f.appended) return false;
        f.written.append(data, size);
        return true;
    }
    bool Commit(THandle h) override {
        TOpen& f = open_.at(h);
        const bool ok = !f.appended;
        // The gathered bytes replace the whole file, so a Commit with nothing written empties it.
        // The handle is gone afterwards, even on failure.
        if (ok) *f.file = std::move(f.written);
        open_.erase(h);
        return ok;
    }
    bool Append(THandle h, const char* data, size_t size) override {
        TOpen& f = open_.at(h);
        if (!f.written.empty()) return false;
        f.appended = true;
        f.file->append(data, size);
        return true;
    }
    void Close(THandle h) override { open_.erase(h); }
    void Sleep(int) override { ++sleeps; }
    // The file's place in memory stands for its identity, and its content
    // for its times, so that any change a test makes shows.
    bool Stamp(THandle h, TFileStamp& stamp) override {
        // Taken from the file as it is now, not from the copy made at opening, so changes made
        // after the open show.
        const TOpen& f = open_.at(h);
        stamp.File = reinterpret_cast<uintptr_t>(f.file);
        stamp.Size = static_cast<int64_t>(f.file->size());
        stamp.Modified = static_cast<int64_t>(std::hash<std::string>{}(*f.file));
        return true;
    }

    EFileFailure LastFailure() const override { return lastFailure_; }
    // The file's place in memory, as Stamp gives it.
    bool Identify(std::string_view path, TFileIdentity& id) override {
        const std::string* file = Find(path);
        if (!file) return false;
        id = {0, reinterpret_cast<uintptr_t>(file)};
        return true;
    }

    // The bytes of a file, or "<none>".
    std::string Bytes(std::string_view path) {
        const std::string* file = Find(path);
        return file ? *file : "<none>";
    }

private:
    struct TOpen {
        // Points into dirs. A map keeps its elements in place when others are added, but a file
        // must not be erased while a handle to it is open.
        std::string* file;
        std::string before; // the content when it was opened
        size_t read = 0;
        std::string written;
        bool appended = false;
    };

    std::string* Find(std::string_view path) {
        auto dir = dirs.find(ExtractDir(path));
        if (dir == dirs.end()) return nullptr;
        // Only the file name ignores case; the directory must match exactly.
        const std::string name = LowerCaseRu(ExtractFileNameExt(path, true));
        for (auto& [entry, text] : dir->second)
            if (LowerCaseRu(entry) == name) return &text;
        return nullptr;
    }
    THandle Add(TOpen f) {
        // Numbers only go up, so an old handle never reaches a file opened later.
        open_.emplace(next_, std::move(f));
        return next_++;
    }

    std::string current_;
    EFileFailure lastFailure_ = EFileFailure::kNone;
    std::map<THandle, TOpen> open_;
    THandle next_ = 1;
};

} // namespace zk::test
