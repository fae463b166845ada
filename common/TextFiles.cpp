#include "common/TextFiles.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <new>

#include "common/Cp1251.h"
#include "common/FileSystem.h"
#include "common/Random.h"
#include "common/TextHelpers.h"

namespace zk {

namespace {

constexpr int kAttempts = 300;
constexpr int kLongestWaitMs = 9;
constexpr size_t kPiece = 61440;

// The attribute words that count as an existing file.
constexpr std::array<uint32_t, 38> kAccepted = {
    1,    2,    3,    4,    5,    6,    7,    32,   33,   34,   35,   36,   37,
    38,   39,   128,  288,  289,  290,  2048, 2080, 2081, 2082, 2083, 2084, 2085,
    2086, 8198, 8224, 8225, 8226, 8227, 8228, 8229, 8230, 10272, 10273, 10274,
};

bool Accepted(uint32_t attr) {
    return std::find(kAccepted.begin(), kAccepted.end(), attr) != kAccepted.end();
}

bool AnyEntry(uint32_t) { return true; }

} // namespace

// A handle that is closed whatever happens, unless it was committed.
class THeld {
public:
    THeld(TFileSystem& fs, TFileSystem::THandle h) : fs_(fs), h_(h) {}
    ~THeld() {
        if (h_ != TFileSystem::kNoHandle) fs_.Close(h_);
    }
    THeld(const THeld&) = delete;
    THeld& operator=(const THeld&) = delete;
    TFileSystem::THandle Get() const { return h_; }
    bool Valid() const { return h_ != TFileSystem::kNoHandle; }
    bool Commit() {
        const TFileSystem::THandle h = h_;
        h_ = TFileSystem::kNoHandle;
        return fs_.Commit(h);
    }

private:
    TFileSystem& fs_;
    TFileSystem::THandle h_;
};

namespace {

// The most room taken at once for what a file says it holds: a larger file
// (a sparse one of a terabyte, say) grows the text as it is read instead.
constexpr int64_t kMostReserved = int64_t{256} << 20;

// The text of a file up to its first NUL byte (what the line list keeps of
// it), read in pieces straight into the text; false when a read fails.
bool ReadUpToNul(TFileSystem& fs, TFileSystem::THandle h, TTextBuffer& text) {
    const int64_t size = fs.Size(h);
    if (size > 0 && size <= kMostReserved) text.Room(static_cast<size_t>(size) + kPiece);
    for (;;) {
        char* const to = text.Room(kPiece);
        const int64_t n = fs.Read(h, to, kPiece);
        if (n <= 0) return n == 0;
        const size_t got = static_cast<size_t>(std::min<int64_t>(n, kPiece));
        const void* nul = std::memchr(to, '\0', got);
        if (nul) {
            text.Commit(static_cast<size_t>(static_cast<const char*>(nul) - to));
            return true;
        }
        text.Commit(got);
    }
}

// The text before its first NUL byte.
std::string_view UpToNul(std::string_view text) { return text.substr(0, std::min(text.find('\0'), text.size())); }

// Collects the text to write and hands it to the file system in pieces.
class TPieceWriter {
public:
    TPieceWriter(TFileSystem& fs, TFileSystem::THandle h) : fs_(fs), h_(h) { buffer_.reserve(kPiece); }
    bool Add(std::string_view text) {
        while (ok_ && !text.empty()) {
            const size_t n = std::min(text.size(), kPiece - buffer_.size());
            buffer_.append(text.substr(0, n));
            text.remove_prefix(n);
            if (buffer_.size() == kPiece) Flush();
        }
        return ok_;
    }
    bool Flush() {
        if (ok_ && !buffer_.empty()) ok_ = fs_.Write(h_, buffer_.data(), buffer_.size());
        buffer_.clear();
        return ok_;
    }

private:
    TFileSystem& fs_;
    TFileSystem::THandle h_;
    std::string buffer_;
    bool ok_ = true;
};

// The lines as the file gets them after the text it ends with: a line's NUL
// ends its writing before its CR LF, and the next line then starts on a
// line of its own, as one call after another would write them.
std::string LinesText(const std::vector<std::string_view>& lines, bool endsWithBreak) {
    std::string text;
    for (const std::string_view line : lines) {
        const std::string_view written = UpToNul(line);
        if (written.empty() && written.size() != line.size()) continue;
        if (!endsWithBreak) text += "\r\n";
        text.append(written);
        endsWithBreak = written.size() == line.size();
        if (endsWithBreak) text += "\r\n";
    }
    return text;
}

} // namespace

std::string ExeDir(TFileSystem& fs) { return ExtractDir(fs.ExePath()); }

TTextFiles::TTextFiles(TFileSystem& fs, TRandom& random, std::string programDir)
    : fs_(fs), random_(random), programDir_(std::move(programDir)) {}

std::string TTextFiles::ProgramPath() const { return fs_.ExePath(); }

std::string TTextFiles::ProgramFile(std::string_view name) const {
    std::string path = programDir_;
    path += fs_.PathDelim();
    path += name;
    return path;
}

std::string TTextFiles::HistoryPath() const { return ProgramFile(W("История.txt")); }

// Makes the path's directory current and looks for an entry of the path's
// name, letter case aside, whose attribute word passes the test.
template <class Test>
std::optional<std::string> TTextFiles::FindEntry(std::string_view path, Test test) {
    const std::string dir = ExtractDir(path) + fs_.PathDelim();
    if (!fs_.SetCurrentDir(dir)) return std::nullopt;
    const std::string asked = ExtractFileNameExt(path, true);
    const std::string name = LowerCaseRu(asked);
    if (name.empty()) return std::nullopt;
    std::optional<std::string> found;
    for (const TDirEntry& entry : fs_.FindEntries(name)) {
        if (!test(entry.Attr) || LowerCaseRu(entry.Name) != name) continue;
        if (entry.Name == asked) return dir + entry.Name;
        if (!found) found = dir + entry.Name;
    }
    return found;
}

// Tries the open up to 300 times, with a wait of 0 to 9 ms after every
// failure, the last one included.
template <class Open>
TFileSystem::THandle TTextFiles::OpenWithRetry(Open open) {
    for (int failures = 0; failures < kAttempts;) {
        const TFileSystem::THandle h = open(fs_);
        if (h != TFileSystem::kNoHandle) return h;
        ++failures;
        fs_.Sleep(random_.Below(kLongestWaitMs + 1));
    }
    return TFileSystem::kNoHandle;
}

bool TTextFiles::FileExistsExact(std::string_view path) { return FindEntry(path, Accepted).has_value(); }

// A folder that may be entered but not listed hides its entries from the
// search; the exact name is then looked up by itself, so that a file there
// is taken as present (and unreadable), never as missing.
bool TTextFiles::NameTaken(std::string_view path) {
    if (ExtractFileNameExt(path, true).empty()) return false;
    return FindEntry(path, AnyEntry).has_value() || fs_.NameExists(path);
}

// The entry the directory search found is the one opened, whatever the
// letter case of its name.
bool TTextFiles::LoadLines(TLineList& list, std::string_view path) {
    try {
        const std::optional<std::string> found = FindEntry(path, Accepted);
        if (!found) {
            list.Clear();
            return false;
        }
        THeld h(fs_, OpenWithRetry([&](TFileSystem& fs) { return fs.OpenRead(*found); }));
        if (!h.Valid()) return false;
        TTextBuffer text;
        if (!ReadUpToNul(fs_, h.Get(), text)) return false;
        TLineList loaded;
        loaded.SetText(std::move(text));
        list = std::move(loaded);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool TTextFiles::ReadLines(std::string_view path, const TLinePart& part, const TLineEnd& end) {
    try {
        const std::optional<std::string> found = FindEntry(path, Accepted);
        if (!found) return false;
        THeld h(fs_, OpenWithRetry([&](TFileSystem& fs) { return fs.OpenRead(*found); }));
        if (!h.Valid()) return false;
        std::vector<char> piece(kPiece);
        bool open = false; // the current line has bytes
        bool crBefore = false;
        for (;;) {
            const int64_t n = fs_.Read(h.Get(), piece.data(), piece.size());
            if (n < 0) return false;
            if (n == 0) break;
            const char* const p = piece.data();
            const size_t size = static_cast<size_t>(n);
            for (size_t i = 0; i < size;) {
                if (crBefore) {
                    crBefore = false;
                    if (p[i] == '\n') { // the second half of a CR LF
                        ++i;
                        continue;
                    }
                }
                size_t j = i;
                while (j < size && p[j] != '\r' && p[j] != '\n' && p[j] != '\0') ++j;
                if (j > i) {
                    part(std::string_view(p + i, j - i));
                    open = true;
                }
                if (j == size) break;
                if (p[j] == '\0') {
                    if (open) end();
                    return true;
                }
                end();
                open = false;
                crBefore = p[j] == '\r';
                i = j + 1;
            }
        }
        if (open) end();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

TFileSystem::THandle TTextFiles::OpenForReading(std::string_view path) {
    const std::optional<std::string> found = FindEntry(path, Accepted);
    if (!found) return TFileSystem::kNoHandle;
    return OpenWithRetry([&](TFileSystem& fs) { return fs.OpenRead(*found); });
}

// A letter-case variant of the name that the folder already holds is the
// file written, so that no second file appears beside it.
bool TTextFiles::SaveLines(const TLineList& list, std::string_view path) {
    try {
        const std::string target = FindEntry(path, AnyEntry).value_or(std::string(path));
        THeld h(fs_, OpenWithRetry([&](TFileSystem& fs) { return fs.Create(target); }));
        if (!h.Valid()) return false;
        // The writing ends at the first NUL byte of the text.
        TPieceWriter writer(fs_, h.Get());
        for (int32_t i = 0; i < list.Count(); ++i) {
            const std::string_view line = list.Line(i);
            const std::string_view written = UpToNul(line);
            if (!writer.Add(written)) return false;
            if (written.size() != line.size()) break;
            if (!writer.Add("\r\n")) return false;
        }
        return writer.Flush() && h.Commit();
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void TTextFiles::AppendLine(std::string_view path, std::string_view line) {
    try {
        std::string file(path);
        pending_.emplace_back(file, std::string(line));
        WritePendingOf(file);
    } catch (const std::bad_alloc&) {
        // Not even room to keep it.
    }
}

bool TTextFiles::WritePending() {
    std::vector<std::string> paths;
    for (const auto& entry : pending_)
        if (std::find(paths.begin(), paths.end(), entry.first) == paths.end()) paths.push_back(entry.first);
    for (const std::string& path : paths) WritePendingOf(path);
    return pending_.empty();
}

// The kept lines of the path and nothing else are written, under one
// exclusive hold of the file, so that no other writer's line slips in
// between; they stay kept when the file cannot be held or written.
bool TTextFiles::WritePendingOf(const std::string& path) {
    try {
        std::vector<std::string_view> lines;
        for (const auto& [p, line] : pending_)
            if (p == path) lines.push_back(line);
        if (lines.empty()) return true;
        std::optional<std::string> target = FindEntry(path, Accepted);
        if (!target) {
            CreateFileIfMissing(path);
            target = FindEntry(path, AnyEntry);
        }
        const std::string name = target.value_or(path);
        THeld h(fs_, OpenWithRetry([&](TFileSystem& fs) { return fs.Create(name); }));
        if (!h.Valid() || !AppendText(h, name, lines)) return false;
        std::erase_if(pending_, [&](const auto& entry) { return entry.first == path; });
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// A part counts only when the file's stamp stayed the same through it and
// since the part before: one written meanwhile, by a program that takes no
// lock or by a second copy, ends the learning with nothing known.
bool TTextFiles::LearnFile(std::string_view path, int64_t most) {
    try {
        std::optional<TKnownFile> known = std::move(known_);
        known_.reset();
        const std::optional<std::string> found = FindEntry(path, Accepted);
        if (!found) return false;
        THeld h(fs_, fs_.OpenRead(*found));
        TFileStamp before;
        if (!h.Valid() || !fs_.Stamp(h.Get(), before)) return false;
        TKnownFile learned{*found, before, {}, 0};
        if (known && known->target == *found) {
            if (known->stamp != before) return false;
            learned = std::move(*known);
        }
        const auto done = [&] { return learned.shape.HasNul() || learned.length >= learned.stamp.Size; };
        if (!done()) {
            // A step that reads nothing before the end the stamp tells (a
            // file system that gives less than it says) ends the learning
            // rather than trying again for ever.
            const int64_t from = learned.length;
            if (!Feed(h.Get(), learned.shape, learned.length, most)) return false;
            if (learned.length == from && !learned.shape.HasNul()) return false;
            TFileStamp after;
            if (!fs_.Stamp(h.Get(), after) || after != before) return false;
        }
        known_ = std::move(learned);
        return !done();
    } catch (const std::bad_alloc&) {
        return false; // left for the next append to find out
    }
}

bool TTextFiles::Feed(TFileSystem::THandle h, TTextShape& shape, int64_t& at, int64_t most) {
    std::vector<char> piece(kPiece);
    for (int64_t left = most; left > 0 && !shape.HasNul();) {
        const int64_t n = fs_.ReadAt(h, at, piece.data(), static_cast<size_t>(std::min<int64_t>(left, kPiece)));
        if (n < 0) return false;
        if (n == 0) break;
        shape.Feed(std::string_view(piece.data(), static_cast<size_t>(n)));
        at += n;
        left -= n;
    }
    return true;
}

// The form of the held file. After an append in place, or a part of the
// learning, the form of the file's first bytes is kept with its stamp;
// when the stamp is the same now (the same file, of the same length,
// written and changed at the same times) and the last byte known is the
// one it was, nothing has touched the file and that form holds still: only
// the bytes after it are looked through, none after an append. Anything
// else (another program or copy wrote or cut it, set its times, renamed
// another file over it, or the entry found is another one) costs one pass
// over the whole file, as the first append of a run does.
std::optional<TTextShape> TTextFiles::ShapeOf(TFileSystem::THandle h, const std::string& target) {
    std::optional<TKnownFile> known = std::move(known_);
    known_.reset();
    TTextShape shape;
    int64_t at = 0;
    TFileStamp now;
    if (known && known->target == target && fs_.Stamp(h, now) && now == known->stamp) {
        // The last byte of a file with a NUL byte is read where it is needed.
        char last = 0;
        if (known->shape.HasNul() || known->length == 0 ||
            (fs_.ReadAt(h, known->length - 1, &last, 1) == 1 && last == known->shape.Last())) {
            shape = known->shape;
            at = known->length;
        }
    }
    if (!Feed(h, shape, at, std::numeric_limits<int64_t>::max())) return std::nullopt;
    return shape;
}

// Adds the lines to the held file. A file already in the form that the
// line list's rewrite gives (every break CR LF, no NUL byte), or one that
// holds a NUL byte (every byte of which is kept), grows in place: one write
// at its end, flushed, with a CR LF first where its last line has none.
// Any other is rewritten in pieces with its lone CR and LF breaks made
// CR LF and the lines last. Memory stays at a piece or two either way.
bool TTextFiles::AppendText(THeld& held, const std::string& target, const std::vector<std::string_view>& lines) {
    const TFileSystem::THandle h = held.Get();
    const std::optional<TTextShape> form = ShapeOf(h, target);
    if (!form) return false;
    const TTextShape& shape = *form;
    std::vector<char> piece(kPiece);
    int64_t at = 0;
    // A file that can only be written in place keeps its old breaks: the
    // lines are the same, and nothing of a large history is copied.
    if (shape.HasNul() || !shape.LoneBreak() || fs_.InPlaceOnly(h)) {
        char last = shape.Last();
        if (shape.HasNul()) {
            const int64_t size = fs_.Size(h);
            if (size <= 0 || fs_.ReadAt(h, size - 1, &last, 1) != 1) return false;
        }
        std::string text;
        bool endsWithBreak = true;
        if (!shape.Empty() && last == '\r' && !shape.HasNul()) {
            text = "\n";
        } else if (!shape.Empty() && last != '\n' && last != '\r') {
            endsWithBreak = false;
        }
        text += LinesText(lines, endsWithBreak);
        if (!text.empty() && !fs_.Append(h, text.data(), text.size())) return false;
        // Known again: the form with the new bytes, and the stamp they gave.
        TKnownFile known{target, {}, shape, 0};
        known.shape.Feed(text);
        if (fs_.Stamp(h, known.stamp)) {
            known.length = known.stamp.Size;
            known_ = std::move(known);
        }
        return true;
    }
    // The rewrite: each CR LF, lone CR and lone LF becomes CR LF, and a last
    // line without a break gets one.
    TPieceWriter writer(fs_, h);
    std::string out;
    out.reserve(2 * kPiece);
    bool crBefore = false;
    char last = 0;
    for (at = 0;;) {
        const int64_t n = fs_.ReadAt(h, at, piece.data(), piece.size());
        if (n < 0) return false;
        if (n == 0) break;
        at += n;
        out.clear();
        const char* const p = piece.data();
        const size_t size = static_cast<size_t>(n);
        for (size_t i = 0; i < size;) {
            if (crBefore && p[i] == '\n') { // the second half of a CR LF
                crBefore = false;
                ++i;
                continue;
            }
            size_t j = i;
            while (j < size && p[j] != '\r' && p[j] != '\n') ++j;
            out.append(p + i, j - i);
            crBefore = false;
            if (j == size) break;
            out += "\r\n";
            crBefore = p[j] == '\r';
            i = j + 1;
        }
        last = piece[static_cast<size_t>(n) - 1];
        if (!writer.Add(out)) return false;
    }
    if (at > 0 && last != '\r' && last != '\n' && !writer.Add("\r\n")) return false;
    return writer.Add(LinesText(lines, true)) && writer.Flush() && held.Commit();
}

void TTextFiles::CreateFileIfMissing(std::string_view path) {
    if (!NameTaken(path)) fs_.CreateNew(path);
}

} // namespace zk
