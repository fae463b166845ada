#include "common/TextFiles.h"

#include <algorithm>
#include <array>
#include <cstring>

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

// Everything the handle delivers, read in pieces straight into the text;
// false when a read fails (the text then holds what came before).
bool ReadAll(TFileSystem& fs, TFileSystem::THandle h, std::string& text) {
    const int64_t size = fs.Size(h);
    if (size > 0) text.reserve(static_cast<size_t>(size) + kPiece);
    size_t have = 0;
    for (;;) {
        if (text.size() < have + kPiece) text.resize(have + kPiece);
        const int64_t n = fs.Read(h, text.data() + have, kPiece);
        if (n <= 0) {
            text.resize(have);
            return n == 0;
        }
        have += static_cast<size_t>(n);
    }
}

// The text before its first NUL byte.
std::string_view UpToNul(std::string_view text) { return text.substr(0, std::min(text.find('\0'), text.size())); }

size_t CountOf(std::string_view text, char c) {
    size_t count = 0;
    const char* const end = text.data() + text.size();
    for (const char* p = text.data(); (p = static_cast<const char*>(std::memchr(p, c, end - p))); ++p) ++count;
    return count;
}

// Writes the text in pieces and puts it in place.
bool WritePieces(TFileSystem& fs, TFileSystem::THandle h, std::string_view text) {
    for (size_t at = 0; at < text.size(); at += kPiece) {
        if (!fs.Write(h, text.data() + at, std::min(kPiece, text.size() - at))) {
            fs.Close(h);
            return false;
        }
    }
    return fs.Commit(h);
}

// A text that splitting and joining again would give back unchanged: no NUL,
// every break a CR LF, the last line ended.
bool InLineListForm(std::string_view text) {
    if (text.empty()) return true;
    if (text.back() != '\n' || std::memchr(text.data(), '\0', text.size())) return false;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    size_t lineFeeds = 0;
    for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\n', end - p))); ++p) {
        if (p == begin || p[-1] != '\r') return false;
        ++lineFeeds;
    }
    return CountOf(text, '\r') == lineFeeds;
}

// The file's content with the line added last. Lone CR and LF breaks become
// CR LF. A file holding a NUL byte keeps every byte, the line going after
// the whole content, since the line list would end at the NUL. A NUL in the
// line ends the writing there, before the line's CR LF.
std::string WithLineAdded(std::string content, std::string_view line) {
    if (!InLineListForm(content)) {
        if (content.find('\0') == std::string::npos) {
            TLineList list;
            list.SetText(std::move(content));
            content = list.Text();
        } else if (content.back() != '\n' && content.back() != '\r') {
            content.append("\r\n");
        }
    }
    const std::string_view added = UpToNul(line);
    content.append(added);
    if (added.size() == line.size()) content.append("\r\n");
    return content;
}

} // namespace

char PathDelim() {
#ifdef _WIN32
    return '\\';
#else
    return '/';
#endif
}

std::string ExeDir(TFileSystem& fs) { return ExtractDir(fs.ExePath()); }

TTextFiles::TTextFiles(TFileSystem& fs, TRandom& random, std::string programDir)
    : fs_(fs), random_(random), programDir_(std::move(programDir)) {}

std::string TTextFiles::ProgramPath() const { return fs_.ExePath(); }

std::string TTextFiles::ProgramFile(std::string_view name) const {
    std::string path = programDir_;
    path += PathDelim();
    path += name;
    return path;
}

std::string TTextFiles::HistoryPath() const { return ProgramFile(W("История.txt")); }

// Makes the path's directory current and looks for an entry of the path's
// name, letter case aside, whose attribute word passes the test.
template <class Test>
bool TTextFiles::FindEntry(std::string_view path, Test test) {
    if (!fs_.SetCurrentDir(ExtractDir(path) + PathDelim())) return false;
    const std::string name = LowerCaseRu(ExtractFileNameExt(path, true));
    if (name.empty()) return false;
    for (const TDirEntry& entry : fs_.FindEntries(name))
        if (test(entry.Attr) && LowerCaseRu(entry.Name) == name) return true;
    return false;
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

bool TTextFiles::FileExistsExact(std::string_view path) { return FindEntry(path, Accepted); }

bool TTextFiles::NameTaken(std::string_view path) {
    return FindEntry(path, [](uint32_t) { return true; });
}

bool TTextFiles::LoadLines(TLineList& list, std::string_view path) {
    if (!FileExistsExact(path)) {
        list.Clear();
        return false;
    }
    const TFileSystem::THandle h = OpenWithRetry([&](TFileSystem& fs) { return fs.OpenRead(path); });
    if (h == TFileSystem::kNoHandle) return false;
    std::string text;
    ReadAll(fs_, h, text); // a read that fails part-way keeps what came before
    fs_.Close(h);
    list.SetText(std::move(text));
    return true;
}

bool TTextFiles::SaveLines(const TLineList& list, std::string_view path) {
    const TFileSystem::THandle h = OpenWithRetry([&](TFileSystem& fs) { return fs.Create(path); });
    if (h == TFileSystem::kNoHandle) return false;
    // The writing ends at the first NUL byte of the text.
    const std::string text = list.Text();
    return WritePieces(fs_, h, UpToNul(text));
}

// The file is read and rewritten under one exclusive hold, so that no other
// writer's line can slip in between. When the file cannot be held or read
// whole, the line is dropped and the file stays as it was.
void TTextFiles::AppendLine(std::string_view path, std::string_view line) {
    if (!FileExistsExact(path)) CreateFileIfMissing(path);
    const TFileSystem::THandle h = OpenWithRetry([&](TFileSystem& fs) { return fs.Create(path); });
    if (h == TFileSystem::kNoHandle) return;
    std::string content;
    if (!ReadAll(fs_, h, content)) {
        fs_.Close(h);
        return;
    }
    // The whole text is written: a NUL kept from the old content stays.
    WritePieces(fs_, h, WithLineAdded(std::move(content), line));
}

void TTextFiles::CreateFileIfMissing(std::string_view path) {
    if (!NameTaken(path)) fs_.CreateNew(path);
}

} // namespace zk
