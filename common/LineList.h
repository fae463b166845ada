#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

// The characters of a line list: a growing buffer whose new room is not
// cleared, so that a file read into it is written once, by the read.
class TTextBuffer {
public:
    TTextBuffer() = default;
    TTextBuffer(const TTextBuffer& other) { Append(other.data(), other.size()); }
    TTextBuffer& operator=(const TTextBuffer& other) {
        if (this != &other) *this = TTextBuffer(other);
        return *this;
    }
    TTextBuffer(TTextBuffer&& other) noexcept { Take(other); }
    TTextBuffer& operator=(TTextBuffer&& other) noexcept {
        if (this != &other) Take(other);
        return *this;
    }

    const char* data() const { return data_.get(); }
    size_t size() const { return size_; }
    // Room for at least more bytes past the end, and where it starts; it is
    // kept until the buffer next grows, and Commit makes the first of them
    // part of the text.
    char* Room(size_t more);
    void Commit(size_t count) { size_ += count; }
    void Append(const char* text, size_t count);
    // The first size bytes; a larger size changes nothing.
    void Truncate(size_t size) { size_ = std::min(size, size_); }
    void Clear() { size_ = 0; }

private:
    void Take(TTextBuffer& other) noexcept;

    std::unique_ptr<char[]> data_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

// An ordered list of text lines (Windows-1251, without line breaks).
//
// The lines live in one character buffer, each as an offset and a length
// into it: a loaded file becomes the buffer itself, so a list of a few
// hundred thousand lines costs two allocations, not one per line.
class TLineList {
public:
    int32_t Count() const { return static_cast<int32_t>(Spans_.size()); }
    // The line at index; the empty text when index is outside the list. The
    // view stays valid until the list next changes.
    std::string_view Line(int32_t index) const {
        if (index < 0 || index >= Count()) return {};
        const TSpan& s = Spans_[static_cast<size_t>(index)];
        return std::string_view(Buffer_.data() + s.Offset, s.Size);
    }
    void Add(std::string_view line);
    // Adds that many empty lines at the end.
    void AddEmpty(size_t count);
    // Replaces the line at an index inside the list; outside it, nothing.
    void Replace(int32_t index, std::string_view line);
    void Clear();
    // CR LF after every line, the last one included.
    std::string Text() const;
    // Breaks at CR LF, a lone CR and a lone LF; the first NUL byte ends the
    // text.
    void SetText(std::string_view text);
    // The same for a text in a buffer of its own, which becomes the list's
    // buffer without being copied.
    void SetText(TTextBuffer text);

private:
    struct TSpan {
        size_t Offset;
        size_t Size;
    };
    // Puts the text at the end of the buffer and gives its offset; the text
    // may be a view into the buffer itself.
    size_t Store(std::string_view text);
    // Rewrites the buffer with the live lines only, once the text of replaced
    // lines and the breaks of a loaded text outweigh them.
    void CompactIfSparse();

    TTextBuffer Buffer_;
    std::vector<TSpan> Spans_;
    // The bytes of the buffer that some line covers.
    size_t Live_ = 0;
};

// KeyLine for a set of keys over a text given line by line, each line in
// parts, so that a file is looked through without holding more than the
// text that the last line holding each key has after the key.
class TKeyLines {
public:
    // The keys must outlive the collector.
    explicit TKeyLines(std::vector<std::string_view> keys);
    // The next part of the current line.
    void Part(std::string_view part);
    // The current line ends.
    void EndLine();
    // KeyLine of the lines ended so far for the key at that index.
    std::string KeyLine(size_t index, std::string_view def) const;
    // The text after the key in that line, or def when no line held the
    // key; valid until the next part or line.
    std::string_view Value(size_t index, std::string_view def) const;

private:
    struct TKey {
        std::string_view key;
        std::string carry; // the line's last bytes, too few to hold the key
        bool inLine = false;
        // After the key's first place on this line, in a buffer that grows
        // by half its size, not twice, so that a value of a megabyte costs
        // little more than a megabyte.
        TTextBuffer lineValue;
        bool found = false;
        TTextBuffer value; // of the last line that held the key
    };
    std::vector<TKey> keys_;
    bool lineStarted_ = false;
};

std::string GetLine(const TLineList& list, int32_t index);
void SetLine(TLineList& list, int32_t index, std::string_view text);
int32_t FindKeyLine(const TLineList& list, std::string_view key);
// The value texts are views into the list (or the default given), valid
// until the list next changes.
std::string_view ValueAfterKey(const TLineList& list, int32_t index, std::string_view key);
std::string_view ReadKey(const TLineList& list, std::string_view key, std::string_view def);
std::string KeyLine(const TLineList& list, std::string_view key, std::string_view def);
void WriteKey(TLineList& list, std::string_view key, std::string_view value);

} // namespace zk
