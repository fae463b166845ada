#include "common/LineList.h"

#include <bit>
#include <cstring>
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

// Line breaks are looked for eight bytes at a time: a test per byte costs a
// branch per byte, and a library search per line costs a call per line.
constexpr uint64_t kOnes = 0x0101010101010101;
constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;

uint64_t Load8(const char* p) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The high bit of every byte of the word that equals c, and no other bit.
uint64_t BytesEqual(uint64_t word, unsigned char c) {
    const uint64_t v = word ^ (kOnes * c);
    return ~(((v & kLow7) + kLow7) | v | kLow7);
}

// The memory position, 0 to 7, of the first byte marked in a nonzero mask.
size_t FirstMarked(uint64_t mask) {
    if constexpr (std::endian::native == std::endian::little)
        return static_cast<size_t>(std::countr_zero(mask)) / 8;
    else
        return static_cast<size_t>(std::countl_zero(mask)) / 8;
}

// The position of the first CR or LF at or after i; the size when none.
size_t FindBreak(std::string_view text, size_t i) {
    const char* const p = text.data();
    const size_t n = text.size();
    for (; n - i >= 8; i += 8) {
        const uint64_t word = Load8(p + i);
        const uint64_t mask = BytesEqual(word, '\r') | BytesEqual(word, '\n');
        if (mask != 0) return i + FirstMarked(mask);
    }
    while (i < n && p[i] != '\r' && p[i] != '\n') ++i;
    return i;
}

// The sum of the eight bytes of a word.
size_t LaneSum(uint64_t lanes) {
    constexpr uint64_t kEvenBytes = 0x00FF00FF00FF00FF;
    const uint64_t pairs = (lanes & kEvenBytes) + ((lanes >> 8) & kEvenBytes);
    return static_cast<size_t>((pairs * 0x0001000100010001) >> 48);
}

size_t CountLineFeeds(std::string_view text) {
    const char* const p = text.data();
    const size_t n = text.size();
    size_t count = 0;
    size_t i = 0;
    while (n - i >= 16) {
        // Each byte of a sum counts its lane, over 255 words at most; two
        // sums let the words be taken in pairs.
        uint64_t even = 0;
        uint64_t odd = 0;
        for (int k = 0; k < 255 && n - i >= 16; ++k, i += 16) {
            even += BytesEqual(Load8(p + i), '\n') >> 7;
            odd += BytesEqual(Load8(p + i + 8), '\n') >> 7;
        }
        count += LaneSum(even) + LaneSum(odd);
    }
    for (; i < n; ++i) count += p[i] == '\n';
    return count;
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
    // Room for the lines of a text with CR LF or LF breaks, so that the list
    // does not grow step by step through a large file.
    Lines.reserve(CountLineFeeds(text) + 1);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = FindBreak(text, start);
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
