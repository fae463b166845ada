#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/FileSystem.h"
#include "common/HandleTable.h"

namespace zk {

// What identifies a file whatever its names: device and inode on POSIX,
// volume and file index on Windows.
struct TFileId {
    uint64_t volume = 0;
    uint64_t index = 0;
};

// A file held through a handle of the file system.
template <class Sys>
struct TOpenFileOf {
    typename Sys::TFile fd;  // the file read, or the held target of a replacement
    typename Sys::TFile tmp; // the new content: a temporary file beside the target, or a journal
    bool replacing = false;     // opened by Create
    bool prepared = false;      // where the new content goes has been chosen
    bool inPlace = false;       // tmp is a journal that Commit copies over the target
    bool appended = false;      // Append wrote: no replacement follows
    bool failed = false;        // a write failed: the replacement is void
    bool createdTarget = false; // the target was created to be held
    int64_t written = 0;        // bytes of new content
    int64_t header = 0;         // bytes of tmp before the new content
    typename Sys::TPath target;  // the target's system path
    typename Sys::TPath tmpPath; // tmp's, while it is to go with the handle
    typename Sys::TPath journal; // the name a journal takes once complete
    typename Sys::TState state;  // what the system keeps besides
};

// Where a replacement goes: a temporary file beside the target that takes
// its place in one step, or, where that would change what the file is, the
// target itself.
enum class EReplacement { kBeside, kInPlace, kFailed };

// The protocol of the file system's handles, the same on every system; Sys
// gives the system calls and the per-system choices (TSystemFiles, defined
// by each platform).
//
// Create holds the target; Write builds the new content in tmp; Commit puts
// it in place, or Close drops it. Append writes at the target's end.
//
// Writing in place: the new content goes to a journal, a file of the
// player's own in a private folder, named after the target's identity and
// recording the target's path. Once complete it is flushed and renamed to
// its final name; only then is it copied over the target, which is cut to
// its length and flushed, and the journal removed. A process killed before
// the rename leaves the old content, one killed after it leaves a journal
// that the next open of the target copies again, so the file is the old or
// the new content once the program has opened it again, never a mix.
template <class Sys>
class TFileProtocol : public TFileSystem {
public:
    using TOpenFile = TOpenFileOf<Sys>;
    using TFile = typename Sys::TFile;
    using TPath = typename Sys::TPath;

    int64_t Read(THandle h, char* buffer, size_t size) override {
        TOpenFile* file = handles_.Find(h);
        return file ? Sys::Read(file->fd, buffer, size) : -1;
    }

    int64_t ReadAt(THandle h, int64_t offset, char* buffer, size_t size) override {
        TOpenFile* file = handles_.Find(h);
        return file && offset >= 0 ? Sys::ReadAt(file->fd, offset, buffer, size) : -1;
    }

    int64_t Size(THandle h) override {
        TOpenFile* file = handles_.Find(h);
        return file ? Sys::SizeOf(file->fd) : -1;
    }

    bool Write(THandle h, const char* data, size_t size) override {
        TOpenFile* file = handles_.Find(h);
        if (!file || !file->replacing || file->appended || file->failed) return false;
        if (!Ready(*file) || !Sys::Write(file->tmp, data, size)) file->failed = true;
        if (!file->failed) file->written += static_cast<int64_t>(size);
        return !file->failed;
    }

    bool Commit(THandle h) override {
        TOpenFile file;
        if (!handles_.Take(h, file)) return false;
        bool ok = file.replacing && !file.appended && !file.failed && Ready(file);
        if (ok) ok = file.inPlace ? CommitInPlace(file) : Sys::MoveIntoPlace(file);
        Discard(file);
        return ok;
    }

    bool Append(THandle h, const char* data, size_t size) override {
        TOpenFile* file = handles_.Find(h);
        if (!file || !file->replacing || file->written > 0 || file->failed) return false;
        if (file->prepared) DropReplacement(*file); // only looked at where it would go
        file->appended = true;
        if (!Sys::AppendAtEnd(file->fd, data, size)) return false;
        if (size > 0) file->createdTarget = false; // it holds something now
        return true;
    }

    // The first of the private folders that is usable, made when missing.
    std::string PrivateFolder() override {
        for (const TPath& dir : journalDirs_)
            if (Sys::PrivateDir(dir)) return Sys::CorePath(dir);
        return {};
    }

    void Close(THandle h) override {
        TOpenFile file;
        if (handles_.Take(h, file)) Discard(file);
    }

    bool Stamp(THandle h, TFileStamp& stamp) override {
        TOpenFile* file = handles_.Find(h);
        return file && Sys::StampOf(file->fd, stamp);
    }

protected:
    // The private folders a journal may be kept in, the first usable one
    // taken; an interrupted write is looked for in each.
    explicit TFileProtocol(std::vector<TPath> journalDirs) : journalDirs_(std::move(journalDirs)) {}

    // No room to note the handle is a failed open: the file goes as it came.
    THandle Add(TOpenFile&& file) {
        const THandle h = handles_.Add(std::move(file));
        if (h == kNoHandle) Discard(file);
        return h;
    }

    // For a held target: finishes an in-place write of it that was cut
    // short. True when there was none, or it is finished now.
    bool FinishInterrupted(TOpenFile& file) {
        TFile journal;
        TPath path;
        int64_t header = 0;
        if (!FindJournal(file.fd, file.target, journal, path, header)) return true;
        if (!CopyOver(file.fd, journal, header)) return false;
        Sys::RemoveOpen(journal, path);
        return true;
    }

    // True when an in-place write of the file was cut short and waits to be
    // finished by the next Create.
    bool Interrupted(TFile& fd, const TPath& target) {
        TFile journal;
        TPath path;
        int64_t header = 0;
        return FindJournal(fd, target, journal, path, header);
    }

    // Abandons a handle: the temporary file or unfinished journal goes, a
    // placeholder target made for the hold goes while it is still empty, and
    // the file is let go.
    static void Discard(TOpenFile& file) {
        if (!file.tmpPath.empty()) Sys::RemoveTemporary(file);
        file.tmp.Close();
        if (file.createdTarget) Sys::RemovePlaceholder(file);
        file.fd.Close();
        file = TOpenFile();
    }

private:
    static constexpr char kMagic[4] = {'Z', 'K', 'J', '1'};
    static constexpr size_t kCopyPiece = 65536;

    // Decides where the new content goes, once: beside the target (the
    // temporary file is made now) or in place.
    bool Prepare(TOpenFile& file) {
        file.prepared = true;
        switch (Sys::StartBeside(file)) {
        case EReplacement::kBeside:
            return true;
        case EReplacement::kInPlace:
            file.inPlace = true;
            return true;
        case EReplacement::kFailed:
            break;
        }
        return false;
    }

    // The new content has somewhere to go: the temporary file, or the
    // journal, started at the first need of it.
    bool Ready(TOpenFile& file) {
        if (!file.prepared && !Prepare(file)) return false;
        if (file.inPlace && !file.tmp.Valid()) return StartJournal(file);
        return file.tmp.Valid();
    }

    // "<volume>-<index>" in hex, and the ending of its state.
    static std::string JournalName(const TFileId& id, const char* ending) {
        static const char digits[] = "0123456789abcdef";
        std::string name;
        for (const uint64_t part : {id.volume, id.index}) {
            if (!name.empty()) name += '-';
            for (int shift = 60; shift >= 0; shift -= 4) name += digits[(part >> shift) & 15];
        }
        return name + ending;
    }

    static void PutNumber(std::string& out, uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }

    // What a journal begins with: the target's identity and path.
    static std::string JournalHeader(const TFileId& id, const TPath& target) {
        const std::string path = Sys::PathBytes(target);
        std::string header(kMagic, sizeof kMagic);
        PutNumber(header, id.volume, 8);
        PutNumber(header, id.index, 8);
        PutNumber(header, path.size(), 4);
        return header + path;
    }

    // The new content of an in-place write goes to a journal, first under a
    // name that no open looks for.
    bool StartJournal(TOpenFile& file) {
        TFileId id;
        if (!Sys::Identity(file.fd, id)) return false;
        const std::string header = JournalHeader(id, file.target);
        for (const TPath& dir : journalDirs_) {
            if (!Sys::PrivateDir(dir)) continue;
            TPath part = Sys::Join(dir, JournalName(id, ".part"));
            file.tmp = Sys::CreatePrivate(part);
            if (!file.tmp.Valid()) continue;
            file.tmpPath = std::move(part);
            file.journal = Sys::Join(dir, JournalName(id, ".journal"));
            file.header = static_cast<int64_t>(header.size());
            return Sys::Write(file.tmp, header.data(), header.size());
        }
        return false;
    }

    // The journal complete under its final name, then copied over the
    // target. Room for a longer content is taken first, so a full disk
    // leaves the target as it was; once the journal has its final name it
    // stays until the target holds its content.
    bool CommitInPlace(TOpenFile& file) {
        if (!Sys::Reserve(file.fd, file.written) || !Sys::Flush(file.tmp) ||
            !Sys::Rename(file.tmp, file.tmpPath, file.journal))
            return false;
        file.tmpPath.clear();
        if (!CopyOver(file.fd, file.tmp, file.header)) return false;
        Sys::RemoveOpen(file.tmp, file.journal);
        file.createdTarget = false;
        return true;
    }

    // The journal's content from its header on over the target, which is
    // then cut to that length and flushed.
    static bool CopyOver(TFile& target, TFile& journal, int64_t header) {
        const int64_t length = Sys::SizeOf(journal) - header;
        if (header <= 0 || length < 0) return false;
        std::vector<char> piece(kCopyPiece);
        for (int64_t at = 0; at < length;) {
            const size_t want = static_cast<size_t>(std::min<int64_t>(length - at, kCopyPiece));
            const int64_t n = Sys::ReadAt(journal, header + at, piece.data(), want);
            if (n <= 0 || !Sys::WriteAt(target, piece.data(), static_cast<size_t>(n), at)) return false;
            at += n;
        }
        return Sys::SetLength(target, length) && Sys::Flush(target);
    }

    // The complete journal of the file, when there is one of the player's
    // that names this file by its identity and its path.
    bool FindJournal(TFile& fd, const TPath& target, TFile& journal, TPath& path, int64_t& header) {
        TFileId id;
        if (journalDirs_.empty() || !Sys::Identity(fd, id)) return false;
        const std::string expected = JournalHeader(id, target);
        const std::string name = JournalName(id, ".journal");
        for (const TPath& dir : journalDirs_) {
            path = Sys::Join(dir, name);
            journal = Sys::OpenPrivate(path);
            if (!journal.Valid()) continue;
            std::string found(expected.size(), '\0');
            if (Sys::ReadAt(journal, 0, found.data(), found.size()) == static_cast<int64_t>(found.size()) &&
                found == expected) {
                header = static_cast<int64_t>(expected.size());
                return true;
            }
            journal.Close();
        }
        return false;
    }

    // Forgets where the new content was to go, before anything was written.
    void DropReplacement(TOpenFile& file) {
        if (!file.tmpPath.empty()) Sys::RemoveTemporary(file);
        file.tmp.Close();
        file.tmpPath.clear();
        file.prepared = file.inPlace = false;
    }

    THandleTable<TOpenFile> handles_;
    std::vector<TPath> journalDirs_;
};

} // namespace zk
