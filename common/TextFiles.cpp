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
// How often an append looks at the file's end while another writer's line
// there is still growing.
constexpr int kLooksAtTheEnd = 5;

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
    // Holds another handle, the one before let go.
    void Reset(TFileSystem::THandle h) {
        if (h_ != TFileSystem::kNoHandle) fs_.Close(h_);
        h_ = h;
    }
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

TTextFiles::TTextFiles(TFileSystem& fs, TRandom& random, std::string programDir, std::string waitingDir)
    : fs_(fs), random_(random), programDir_(std::move(programDir)), waitingDir_(std::move(waitingDir)) {}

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
    for (const auto& entry : kept_)
        if (std::find(paths.begin(), paths.end(), entry.first) == paths.end()) paths.push_back(entry.first);
    bool all = true;
    for (const std::string& path : paths) all = WritePendingOf(path) && all;
    return all;
}

size_t TTextFiles::PendingLines() const {
    size_t lines = pending_.size();
    for (const auto& entry : kept_) lines += entry.second;
    return lines;
}

std::string TTextFiles::PendingNotice() const {
    std::string notice;
    const auto paragraph = [&](const std::string& text) {
        if (!notice.empty()) notice += "\r\n\r\n";
        notice += text;
    };
    for (const auto& [path, lines] : kept_)
        paragraph(W("В файл истории «") + path + W("» не удалось записать строк: ") + std::to_string(lines) +
                  W(". Они сохранены и будут записаны в него при следующем запуске игры."));
    std::vector<std::pair<std::string, size_t>> lost;
    for (const auto& entry : pending_) {
        auto it = std::find_if(lost.begin(), lost.end(), [&](const auto& l) { return l.first == entry.first; });
        if (it == lost.end()) lost.emplace_back(entry.first, 1);
        else ++it->second;
    }
    for (const auto& [path, lines] : lost)
        paragraph(W("В файл истории «") + path + W("» не удалось записать строк: ") + std::to_string(lines) +
                  W(". Сохранить их до следующего запуска тоже не удалось."));
    return notice;
}

namespace {

// A waiting file: its first line, the history's path, then one line for
// each waiting line, each escaped so that any byte fits on one line of it.
constexpr std::string_view kWaitingMagic = "ZKW1";
// The most bytes of a waiting file taken in: far more than years of lines.
constexpr int64_t kMostWaiting = int64_t{64} << 20;

void PutEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\0': out += "\\0"; break;
        default: out += c;
        }
    }
    out += '\n';
}

std::string Unescaped(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += c == 'r' ? '\r' : c == 'n' ? '\n' : c == '0' ? '\0' : c;
    }
    return out;
}

std::string WaitingText(const std::string& path, const std::vector<std::string>& lines) {
    std::string text(kWaitingMagic);
    text += '\n';
    PutEscaped(text, path);
    for (const std::string& line : lines) PutEscaped(text, line);
    return text;
}

// The lines a waiting file keeps for that history; false when it cannot be
// read, or belongs to another history.
bool ReadWaiting(TFileSystem& fs, TFileSystem::THandle h, const std::string& path, std::vector<std::string>& lines) {
    const int64_t size = fs.Size(h);
    if (size < 0 || size > kMostWaiting) return false;
    if (size == 0) return true; // made just now to be held
    std::string text(static_cast<size_t>(size), '\0');
    if (fs.ReadAt(h, 0, text.data(), text.size()) != size) return false;
    std::vector<std::string_view> rows;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        if (end == std::string::npos) return false; // cut short: not one of ours
        rows.push_back(std::string_view(text).substr(at, end - at));
        at = end + 1;
    }
    if (rows.size() < 2 || rows[0] != kWaitingMagic || Unescaped(rows[1]) != path) return false;
    for (size_t i = 2; i < rows.size(); ++i) lines.push_back(Unescaped(rows[i]));
    return true;
}

// FNV-1a of the bytes, for a file name of one path.
uint64_t NameHash(std::string_view text) {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace

std::string TTextFiles::WaitingFileOf(const std::string& path) const {
    if (waitingDir_.empty()) return {};
    static const char digits[] = "0123456789abcdef";
    std::string name = "waiting-";
    const uint64_t hash = NameHash(path);
    for (int shift = 60; shift >= 0; shift -= 4) name += digits[(hash >> shift) & 15];
    std::string file = waitingDir_;
    if (file.back() != fs_.PathDelim()) file += fs_.PathDelim();
    return file + name + ".txt";
}

// The lines of the path go to the history in their order: those its
// waiting file keeps (from this run or an earlier one), then those in
// memory. The waiting file is held throughout, so that a second copy of
// the program neither writes the same lines again nor slips its own in
// between. When the history takes them the waiting file is emptied; when
// it does not, they all go to the waiting file, which then holds them for
// the next try.
bool TTextFiles::WritePendingOf(const std::string& path) {
    try {
        std::vector<std::string> lines;
        const std::string waiting = WaitingFileOf(path);
        const auto keptOf = std::find_if(kept_.begin(), kept_.end(), [&](const auto& k) { return k.first == path; });
        const bool mayWait = keptOf != kept_.end() || (!waiting.empty() && fs_.NameExists(waiting));
        THeld store(fs_, mayWait ? OpenWithRetry([&](TFileSystem& fs) { return fs.Create(waiting); })
                                 : TFileSystem::kNoHandle);
        // Kept lines that cannot be read now must not be overtaken.
        if (mayWait && (!store.Valid() || !ReadWaiting(fs_, store.Get(), path, lines))) return false;
        const size_t stored = lines.size();
        for (const auto& [p, line] : pending_)
            if (p == path) lines.push_back(line);
        if (lines.empty()) return true;
        const auto forget = [&] {
            std::erase_if(pending_, [&](const auto& entry) { return entry.first == path; });
            std::erase_if(kept_, [&](const auto& k) { return k.first == path; });
        };
        if (AppendToHistory(path, lines)) {
            forget();
            // Emptied, so that no later try writes them again.
            if (store.Valid() && stored > 0) store.Commit();
            return true;
        }
        if (waiting.empty()) return false;
        if (!store.Valid()) store.Reset(OpenWithRetry([&](TFileSystem& fs) { return fs.Create(waiting); }));
        const std::string text = WaitingText(path, lines);
        if (!store.Valid() || !fs_.Write(store.Get(), text.data(), text.size()) || !store.Commit()) return false;
        forget();
        kept_.emplace_back(path, lines.size());
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// One write at the end of the file in the system's append mode, with a
// CR LF first where its last line has none; what the file held stays as it
// is, whatever its breaks.
bool TTextFiles::AppendToHistory(const std::string& path, const std::vector<std::string>& lines) {
    std::optional<std::string> target = FindEntry(path, Accepted);
    if (!target) {
        CreateFileIfMissing(path);
        target = FindEntry(path, AnyEntry);
    }
    const std::string name = target.value_or(path);
    THeld h(fs_, OpenWithRetry([&](TFileSystem& fs) { return fs.Create(name); }));
    if (!h.Valid()) return false;
    // A last byte that is no break may be another program's line still
    // being written (a write across a page is seen in two parts): the file
    // is looked at again until its length stands still, so that its line is
    // not given a break of ours.
    char last = '\n';
    for (int look = 0; look < kLooksAtTheEnd; ++look) {
        const int64_t size = fs_.Size(h.Get());
        if (size < 0 || (size > 0 && fs_.ReadAt(h.Get(), size - 1, &last, 1) != 1)) return false;
        if (size == 0 || last == '\r' || last == '\n') break;
        fs_.Sleep(1);
        if (fs_.Size(h.Get()) == size) break;
        last = '\n';
    }
    std::vector<std::string_view> views(lines.begin(), lines.end());
    const std::string text = LinesText(views, last == '\r' || last == '\n');
    return text.empty() || fs_.Append(h.Get(), text.data(), text.size());
}

void TTextFiles::CreateFileIfMissing(std::string_view path) {
    if (!NameTaken(path)) fs_.CreateNew(path);
}

} // namespace zk
