#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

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
    // text. The text becomes the list's buffer, so a moved-in text is not
    // copied.
    void SetText(std::string text);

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

    std::string Buffer_;
    std::vector<TSpan> Spans_;
    // The bytes of the buffer that some line covers.
    size_t Live_ = 0;
};

std::string GetLine(const TLineList& list, int32_t index);
void SetLine(TLineList& list, int32_t index, std::string_view text);
int32_t FindKeyLine(const TLineList& list, std::string_view key);
std::string ValueAfterKey(const TLineList& list, int32_t index, std::string_view key);
std::string ReadKey(const TLineList& list, std::string_view key, std::string_view def);
std::string KeyLine(const TLineList& list, std::string_view key, std::string_view def);
void WriteKey(TLineList& list, std::string_view key, std::string_view value);

} // namespace zk
