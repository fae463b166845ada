#include "common/LineList.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <limits>
#include <new>

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#endif

namespace zk {

namespace {

// The most empty lines one SetLine may add in front of its line. An index
// farther beyond the end (up to 2^31 - 1 from a hand-edited number) would
// ask for gigabytes of empty lines; such a call changes nothing instead.
constexpr int64_t kMaxPadding = int64_t{1} << 20;

bool Holds(std::string_view line, std::string_view key) {
    return !key.empty() && line.find(key) != std::string_view::npos;
}

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
__m128i LoadBlock(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
#endif

// The CR, LF and NUL bytes of the 64 bytes at an offset, one bit a byte; a
// short last block has no bits past the text's end.
struct TMarks {
    uint64_t cr, lf, nul;
};

TMarks MarksAt(const char* text, size_t size, size_t at) {
    const char* p = text + at;
    char tail[64];
    const size_t have = size - at;
    if (have < 64) {
        std::memset(tail, 0, sizeof tail);
        std::memcpy(tail, p, have);
        p = tail;
    }
    TMarks m{0, 0, 0};
#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), nul = _mm_setzero_si128();
    const auto mark = [](__m128i block, __m128i c, int shift) {
        return uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, c)))} << shift;
    };
    const __m128i b0 = LoadBlock(p), b1 = LoadBlock(p + 16), b2 = LoadBlock(p + 32), b3 = LoadBlock(p + 48);
    m.cr = mark(b0, cr, 0) | mark(b1, cr, 16) | mark(b2, cr, 32) | mark(b3, cr, 48);
    m.lf = mark(b0, lf, 0) | mark(b1, lf, 16) | mark(b2, lf, 32) | mark(b3, lf, 48);
    // A NUL byte is rare: the smallest byte of each lane tells whether to look.
    if (mark(_mm_min_epu8(_mm_min_epu8(b0, b1), _mm_min_epu8(b2, b3)), nul, 0) != 0)
        m.nul = mark(b0, nul, 0) | mark(b1, nul, 16) | mark(b2, nul, 32) | mark(b3, nul, 48);
#else
    for (int i = 0; i < 64; ++i) {
        m.cr |= uint64_t{p[i] == '\r'} << i;
        m.lf |= uint64_t{p[i] == '\n'} << i;
        m.nul |= uint64_t{p[i] == '\0'} << i;
    }
#endif
    if (have < 64) m.nul &= (uint64_t{1} << have) - 1;
    return m;
}

// Below this much dead space a list is never rewritten: small lists, such
// as the settings, stay as they are.
constexpr size_t kLeastDeadToCompact = 4096;

} // namespace

char* TTextBuffer::Room(size_t more) {
    if (capacity_ - size_ < more) {
        if (more > std::numeric_limits<size_t>::max() / 2 - size_) throw std::bad_alloc();
        const size_t capacity = std::max(size_ + more, capacity_ + capacity_ / 2);
        std::unique_ptr<char[]> grown(new char[capacity]); // not cleared: written before it is read
        if (size_ != 0) std::memcpy(grown.get(), data_.get(), size_);
        data_ = std::move(grown);
        capacity_ = capacity;
    }
    return data_.get() + size_;
}

void TTextBuffer::Append(const char* text, size_t count) {
    if (count == 0) return;
    std::memcpy(Room(count), text, count);
    size_ += count;
}

void TTextBuffer::Take(TTextBuffer& other) noexcept {
    data_ = std::move(other.data_);
    size_ = other.size_;
    capacity_ = other.capacity_;
    other.size_ = other.capacity_ = 0;
}

void TLineList::Add(std::string_view line) {
    const size_t at = Store(line);
    Spans_.push_back({at, line.size()});
    Live_ += line.size();
}

void TLineList::AddEmpty(size_t count) { Spans_.resize(Spans_.size() + count, TSpan{Buffer_.size(), 0}); }

void TLineList::Replace(int32_t index, std::string_view line) {
    if (index < 0 || index >= Count()) return;
    const size_t at = Store(line);
    TSpan& s = Spans_[static_cast<size_t>(index)];
    Live_ = Live_ - s.Size + line.size();
    s = {at, line.size()};
    CompactIfSparse();
}

void TLineList::Clear() {
    Buffer_.Clear();
    Spans_.clear();
    Live_ = 0;
}

size_t TLineList::Store(std::string_view text) {
    const size_t at = Buffer_.size();
    const std::less<const char*> before;
    const char* const begin = Buffer_.data();
    if (!text.empty() && !before(text.data(), begin) && before(text.data(), begin + Buffer_.size())) {
        // A line of this list: its offset survives the buffer's growth.
        const size_t from = static_cast<size_t>(text.data() - begin);
        Buffer_.Room(text.size());
        Buffer_.Append(Buffer_.data() + from, text.size());
    } else {
        Buffer_.Append(text.data(), text.size());
    }
    return at;
}

void TLineList::CompactIfSparse() {
    const size_t dead = Buffer_.size() - Live_;
    if (dead < kLeastDeadToCompact || dead <= Live_) return;
    TTextBuffer packed;
    packed.Room(Live_);
    for (TSpan& s : Spans_) {
        const size_t at = packed.size();
        packed.Append(Buffer_.data() + s.Offset, s.Size);
        s.Offset = at;
    }
    Buffer_ = std::move(packed);
}

std::string TLineList::Text() const {
    std::string text;
    text.resize(Live_ + 2 * Spans_.size());
    char* out = text.data();
    for (const TSpan& s : Spans_) {
        if (s.Size != 0) std::memcpy(out, Buffer_.data() + s.Offset, s.Size);
        out += s.Size;
        *out++ = '\r';
        *out++ = '\n';
    }
    return text;
}

void TLineList::SetText(std::string_view text) {
    TTextBuffer copy;
    copy.Append(text.data(), text.size());
    SetText(std::move(copy));
}

void TLineList::SetText(TTextBuffer text) {
    Spans_.clear();
    Live_ = 0;
    Buffer_ = std::move(text);
    const char* const p = Buffer_.data();
    size_t size = Buffer_.size();
    // Room for the lines of a text whose lines, breaks included, take
    // sixteen bytes or more, as a history's do: such a list does not grow
    // step by step through a large file, and the room is taken at once
    // instead of after a pass that counts the lines. A text of shorter lines
    // grows the list as it goes.
    Spans_.reserve(Buffer_.size() / 16 + 1);
    // Sixty-four bytes at a time, each break found without a branch on the
    // bytes: a break is a CR or an LF, except the LF of a CR LF; after a CR
    // LF the next line starts two bytes on. The first NUL byte ends the text.
    size_t start = 0;
    uint64_t crlfCarry = 0; // the last block ended in the CR of a CR LF
    for (size_t at = 0; at < size; at += 64) {
        TMarks m = MarksAt(p, size, at);
        const bool last = m.nul != 0;
        if (last) {
            const int k = std::countr_zero(m.nul);
            const uint64_t before = k == 0 ? 0 : ~uint64_t{0} >> (64 - k);
            m.cr &= before;
            m.lf &= before;
            size = at + static_cast<size_t>(k);
        }
        const uint64_t lfNext = at + 64 < size && p[at + 64] == '\n' ? 1 : 0;
        const uint64_t crlf = m.cr & ((m.lf >> 1) | (lfNext << 63));
        uint64_t breaks = (m.cr | m.lf) & ~(m.lf & ((m.cr << 1) | crlfCarry));
        crlfCarry = crlf >> 63;
        for (; breaks != 0; breaks &= breaks - 1) {
            const int k = std::countr_zero(breaks);
            const size_t end = at + static_cast<size_t>(k);
            Spans_.push_back({start, end - start});
            Live_ += end - start;
            start = end + 1 + ((crlf >> k) & 1);
        }
        if (last) break;
    }
    Buffer_.Truncate(size);
    if (start < size) {
        Spans_.push_back({start, size - start});
        Live_ += size - start;
    }
    // The room of lines that did not come (a text of a few long lines, such
    // as a settings value of a megabyte) is given back.
    if (Spans_.capacity() / 2 > Spans_.size() + 64) Spans_.shrink_to_fit();
}

TKeyLines::TKeyLines(std::vector<std::string_view> keys) {
    for (const std::string_view key : keys) {
        TKey k;
        k.key = key;
        keys_.push_back(std::move(k));
    }
}

void TKeyLines::Part(std::string_view part) {
    if (part.empty()) return;
    lineStarted_ = true;
    for (TKey& k : keys_) {
        if (k.key.empty()) continue;
        if (k.inLine) {
            k.lineValue.Append(part.data(), part.size());
            continue;
        }
        // The key may begin in the bytes kept from the parts before.
        const size_t keep = k.key.size() - 1;
        std::string joint = k.carry;
        joint.append(part.substr(0, keep));
        size_t at = joint.find(k.key);
        if (at != std::string::npos) {
            k.inLine = true;
            const std::string_view after = part.substr(at + k.key.size() - k.carry.size());
            k.lineValue.Clear();
            k.lineValue.Append(after.data(), after.size());
            continue;
        }
        at = part.find(k.key);
        if (at != std::string_view::npos) {
            k.inLine = true;
            const std::string_view after = part.substr(at + k.key.size());
            k.lineValue.Clear();
            k.lineValue.Append(after.data(), after.size());
            continue;
        }
        if (part.size() >= keep) {
            k.carry.assign(part.substr(part.size() - keep));
        } else {
            k.carry.append(part);
            k.carry.erase(0, k.carry.size() > keep ? k.carry.size() - keep : 0);
        }
    }
}

void TKeyLines::EndLine() {
    if (!lineStarted_) return;
    lineStarted_ = false;
    for (TKey& k : keys_) {
        if (k.inLine) {
            k.found = true;
            std::swap(k.value, k.lineValue);
        }
        k.inLine = false;
        k.lineValue.Clear();
        k.carry.clear();
    }
}

std::string TKeyLines::KeyLine(size_t index, std::string_view def) const {
    std::string line(keys_.at(index).key);
    line += Value(index, def);
    return line;
}

std::string_view TKeyLines::Value(size_t index, std::string_view def) const {
    const TKey& k = keys_.at(index);
    return k.found ? std::string_view(k.value.data(), k.value.size()) : def;
}

std::string GetLine(const TLineList& list, int32_t index) { return std::string(list.Line(index)); }

void SetLine(TLineList& list, int32_t index, std::string_view text) {
    if (index < 0) return;
    const int64_t count = list.Count();
    if (index >= count) {
        const int64_t newCount = int64_t{index} + 1;
        if (newCount - count - 1 > kMaxPadding || newCount > std::numeric_limits<int32_t>::max())
            return;
        list.AddEmpty(static_cast<size_t>(newCount - count));
    }
    list.Replace(index, text);
}

int32_t FindKeyLine(const TLineList& list, std::string_view key) {
    int32_t result = -1;
    const int32_t count = list.Count();
    for (int32_t i = 0; i < count; ++i)
        if (Holds(list.Line(i), key)) result = i;
    return result;
}

// A line that does not hold the key has no value: the empty text.
std::string_view ValueAfterKey(const TLineList& list, int32_t index, std::string_view key) {
    if (index < 0 || index >= list.Count() || key.empty()) return {};
    const std::string_view line = list.Line(index);
    const size_t p = line.find(key);
    if (p == std::string_view::npos) return {};
    return line.substr(p + key.size());
}

std::string_view ReadKey(const TLineList& list, std::string_view key, std::string_view def) {
    const int32_t i = FindKeyLine(list, key);
    if (i == -1) return def;
    return ValueAfterKey(list, i, key);
}

std::string KeyLine(const TLineList& list, std::string_view key, std::string_view def) {
    std::string line(key);
    line += ReadKey(list, key, def);
    return line;
}

void WriteKey(TLineList& list, std::string_view key, std::string_view value) {
    int32_t i = FindKeyLine(list, key);
    if (i == -1) i = list.Count();
    SetLine(list, i, std::string(key) + std::string(value));
}

} // namespace zk
