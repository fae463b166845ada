#include "common/LineList.h"

#include <limits>

namespace zk {

namespace {

// The most empty lines one SetLine may add in front of its line. An index
// farther beyond the end (up to 2^31 - 1 from a hand-edited number) would
// ask for gigabytes of empty lines; such a call changes nothing instead.
constexpr int64_t kMaxPadding = int64_t{1} << 20;

bool Holds(std::string_view line, std::string_view key) {
    return !key.empty() && line.find(key) != std::string_view::npos;
}

} // namespace

std::string TLineList::Text() const {
    size_t size = 0;
    for (const auto& line : Lines) size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const auto& line : Lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

void TLineList::SetText(std::string_view text) {
    Lines.clear();
    const size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    size_t start = 0;
    while (start < text.size()) {
        // A plain loop: find_first_of tests each byte against the set with a
        // call of its own, several times slower on a large file.
        size_t end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
        if (end == text.size()) {
            Lines.emplace_back(text.substr(start));
            break;
        }
        Lines.emplace_back(text.substr(start, end - start));
        // CR LF is one break; a lone CR or a lone LF is one too.
        if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
}

std::string GetLine(const TLineList& list, int32_t index) {
    if (index < 0 || index >= list.Count()) return std::string();
    return list.Lines[static_cast<size_t>(index)];
}

void SetLine(TLineList& list, int32_t index, std::string_view text) {
    if (index < 0) return;
    const int64_t count = static_cast<int64_t>(list.Lines.size());
    if (index >= count) {
        const int64_t newCount = int64_t{index} + 1;
        if (newCount - count - 1 > kMaxPadding || newCount > std::numeric_limits<int32_t>::max())
            return;
        list.Lines.resize(static_cast<size_t>(newCount));
    }
    list.Lines[static_cast<size_t>(index)] = std::string(text);
}

int32_t FindKeyLine(const TLineList& list, std::string_view key) {
    int32_t result = -1;
    const int32_t count = list.Count();
    for (int32_t i = 0; i < count; ++i)
        if (Holds(list.Lines[static_cast<size_t>(i)], key)) result = i;
    return result;
}

// A line that does not hold the key has no value: the empty text.
std::string ValueAfterKey(const TLineList& list, int32_t index, std::string_view key) {
    if (index < 0 || index >= list.Count() || key.empty()) return std::string();
    const std::string& line = list.Lines[static_cast<size_t>(index)];
    const size_t p = line.find(key);
    if (p == std::string::npos) return std::string();
    return line.substr(p + key.size());
}

std::string ReadKey(const TLineList& list, std::string_view key, std::string_view def) {
    const int32_t i = FindKeyLine(list, key);
    if (i == -1) return std::string(def);
    return ValueAfterKey(list, i, key);
}

std::string KeyLine(const TLineList& list, std::string_view key, std::string_view def) {
    return std::string(key) + ReadKey(list, key, def);
}

void WriteKey(TLineList& list, std::string_view key, std::string_view value) {
    int32_t i = FindKeyLine(list, key);
    if (i == -1) i = list.Count();
    SetLine(list, i, std::string(key) + std::string(value));
}

} // namespace zk
