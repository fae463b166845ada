#include "common/TextHelpers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#endif

namespace zk {

namespace {

// Days from 1970-01-01 to the proleptic Gregorian date y-m-d (any year).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct TCivilDate {
    int64_t year;
    unsigned month;
    unsigned day;
};

// The inverse of DaysFromCivil.
TCivilDate CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

// Day 0 of a date-time, 30.12.1899, counted from 1970-01-01.
constexpr int64_t kDateTimeEpoch = -25569;
constexpr int64_t kMSecsPerDay = 86400000;
// 01.01.0001 and 31.12.9999 as date-time days: the calendar the stamp can show.
constexpr int64_t kFirstDay = -693593;
constexpr int64_t kLastDay = 2958465;

std::string& RemoveTrailingDots(std::string& s) {
    while (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

} // namespace

std::string Fill(std::string_view format, std::initializer_list<std::string_view> values) {
    std::string out;
    auto next = values.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' && next != values.end()) {
            out += *next++;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

int32_t MaxOf(std::initializer_list<int32_t> values) {
    if (values.size() == 0) return 0; // no result exists; callers always pass one
    int32_t result = *values.begin();
    for (int32_t v : values)
        if (v > result) result = v;
    return result;
}

int32_t MinOf(std::initializer_list<int32_t> values) {
    if (values.size() == 0) return 0;
    int32_t result = *values.begin();
    for (int32_t v : values)
        if (v < result) result = v;
    return result;
}

namespace {

// True when the eight bytes from p are all ASCII digits: adding 0x46 sets
// the high bit of a byte above '9', subtracting 0x30 that of one below '0'
// (or above 0xAF), and the lowest byte that is not a digit always shows,
// whatever carry or borrow it passes on.
bool EightDigits(const char* p) {
    uint64_t x;
    std::memcpy(&x, p, sizeof x);
    return (((x + 0x4646464646464646u) | (x - 0x3030303030303030u)) & 0x8080808080808080u) == 0;
}

} // namespace

std::string FilterChars(std::string_view text, std::string_view allowed) {
    // 1. Keep only the allowed bytes, in their order, and 2. of them a
    // minus only in the first position: one pass over the text, each run of
    // bytes that are kept whatever comes before them (allowed, not a minus)
    // copied at once.
    std::array<bool, 256> run{};
    for (const char c : allowed) run[static_cast<unsigned char>(c)] = c != '-';
    const bool minusAllowed = allowed.find('-') != std::string_view::npos;
    // Where every digit is kept, runs of digits are passed eight at a time.
    bool digitsRun = true;
    for (char c = '0'; c <= '9'; ++c) digitsRun = digitsRun && run[static_cast<unsigned char>(c)];
    std::string s;
    s.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t j = i;
        while (digitsRun && j + 8 <= text.size() && EightDigits(text.data() + j)) j += 8;
        while (j < text.size() && run[static_cast<unsigned char>(text[j])]) ++j;
        s.append(text.substr(i, j - i));
        if (j == text.size()) break;
        if (text[j] == '-' && minusAllowed && s.empty()) s.push_back('-');
        i = j + 1;
    }

    // 3. At most one comma, never right after the sign, at the start or at the end.
    const size_t p = s.find(',');
    if (p != std::string::npos) {
        if (p + 1 < s.size()) {
            std::string t = s.substr(0, p + 1);
            for (size_t i = p + 1; i < s.size(); ++i)
                if (s[i] != ',') t.push_back(s[i]);
            s.swap(t);
        }
        if (s.size() >= 2 && s[0] == '-' && s[1] == ',')
            s.erase(1, 1);
        else if (!s.empty() && s[0] == ',')
            s.erase(0, 1);
        if (!s.empty() && s.back() == ',') s.pop_back();
    }

    // 4. Never empty, never a bare sign.
    if (s.empty() || s == "-") return "0";
    return s;
}

namespace {
// A shortened message's bytes from its start and from its end.
constexpr size_t kShortHead = (kMessageMost - 3) / 2;
constexpr size_t kShortTail = kMessageMost - 3 - kShortHead;
} // namespace

std::string ShortMessage(std::string_view message) {
    if (message.size() <= kMessageMost) return std::string(message);
    std::string text;
    text.reserve(kMessageMost);
    text.append(message.substr(0, kShortHead));
    text += "...";
    text.append(message.substr(message.size() - kShortTail));
    return text;
}

namespace {

constexpr std::string_view kNotInteger = "' is not a valid integer value";
// The most bytes of a filtered text whose message is kept whole.
constexpr size_t kKeptWhole = kMessageMost - 1 - kNotInteger.size();
// Of a longer one, the message keeps this many bytes from its start and
// this many digits from its end.
constexpr size_t kKeptHead = kShortHead - 1;
constexpr size_t kKeptTail = kShortTail - kNotInteger.size();
static_assert(kKeptTail > 0 && kKeptHead + kKeptTail < kKeptWhole);

// Blocks of 64 bytes, one bit a byte: which are digits, and which are the
// byte c.
constexpr size_t kBlock = 64;

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
// The bytes of a 16-byte block that are digits, as bytes of all ones:
// moved so that "0" becomes the smallest signed byte, a digit is one of the
// ten smallest.
__m128i DigitLanes(const char* p) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i moved = _mm_add_epi8(block, _mm_set1_epi8(static_cast<char>(0x80 - '0')));
    return _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(0x80 + 10)));
}

uint64_t DigitBits(const char* p) {
    uint64_t bits = 0;
    for (int k = 0; k < 4; ++k)
        bits |= uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(DigitLanes(p + 16 * k)))} << (16 * k);
    return bits;
}

uint64_t ByteBits(const char* p, char c) {
    uint64_t bits = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        bits |= uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(c))))}
                << (16 * k);
    }
    return bits;
}

#else
uint64_t DigitBits(const char* p) {
    uint64_t bits = 0;
    for (size_t k = 0; k < kBlock; ++k) bits |= uint64_t{p[k] >= '0' && p[k] <= '9'} << k;
    return bits;
}

uint64_t ByteBits(const char* p, char c) {
    uint64_t bits = 0;
    for (size_t k = 0; k < kBlock; ++k) bits |= uint64_t{p[k] == c} << k;
    return bits;
}

#endif

// The conversion error of a filtered text whose first bytes are `head`:
// all of it, or, when `longer`, the first kKeptWhole of more; the last
// digits of a longer one are looked up at the end of the text.
[[noreturn]] void ThrowNotInteger(std::string_view text, std::string_view head, bool longer) {
    std::string message;
    message.reserve(kMessageMost);
    message += '\'';
    if (!longer) {
        message += head;
    } else {
        // The message as ShortMessage would leave it: its start, "...", the
        // last digits and the words. Every digit of the text is kept, and
        // the last ones lie well past a sign in front.
        message += head.substr(0, kKeptHead);
        message += "...";
        char tail[kKeptTail];
        size_t n = 0;
        for (size_t i = text.size(); n < kKeptTail && i-- > 0;)
            if (text[i] >= '0' && text[i] <= '9') tail[kKeptTail - ++n] = text[i];
        message.append(tail, kKeptTail);
    }
    message += kNotInteger;
    throw EConvertError(message);
}

} // namespace

// The filter and the conversion in one pass. Byte by byte, a digit is kept
// and added to the value, and a minus is kept only as the first byte kept;
// blocks of 64 bytes that cannot change the value (no digit, or only zeros
// while the value is zero) are passed over at once. A value out of range
// stays so whatever digits follow, so the pass ends as soon as the value is
// out of range and the filtered text is known to be longer than its
// message keeps: the bytes after that are never looked at.
int64_t StrToIntFiltered(std::string_view text) {
    constexpr int64_t lo = std::numeric_limits<int64_t>::min();
    constexpr int64_t hi = std::numeric_limits<int64_t>::max();
    const char* const p = text.data();
    const size_t size = text.size();
    char head[kKeptWhole];
    size_t kept = 0; // bytes of the filtered text so far, the first kKeptWhole in head
    bool negative = false;
    bool outOfRange = false;
    int64_t value = 0;
    for (size_t i = 0; i < size && !(outOfRange && kept > kKeptWhole);) {
        size_t end = size;
        if (size - i >= kBlock) {
            const uint64_t digits = DigitBits(p + i);
            if (digits == 0 && (kept != 0 || ByteBits(p + i, '-') == 0)) {
                i += kBlock;
                continue;
            }
            if (kept >= kKeptWhole && value == 0 && digits == ByteBits(p + i, '0')) {
                kept += static_cast<size_t>(std::popcount(digits));
                i += kBlock;
                continue;
            }
            end = i + kBlock;
        }
        for (; i < end && !(outOfRange && kept > kKeptWhole); ++i) {
            const char c = p[i];
            if (c >= '0' && c <= '9') {
                if (kept < kKeptWhole) head[kept] = c;
                ++kept;
                if (outOfRange) continue;
                const int64_t digit = c - '0';
                // Accumulated towards the sign, so that both ends of the
                // range are reached; division truncates towards zero.
                if (negative ? value < (lo + digit) / 10 : value > (hi - digit) / 10)
                    outOfRange = true;
                else
                    value = negative ? value * 10 - digit : value * 10 + digit;
            } else if (c == '-' && kept == 0) {
                head[kept++] = c;
                negative = true;
            }
        }
    }
    if (outOfRange)
        ThrowNotInteger(text, std::string_view(head, std::min(kept, kKeptWhole)), kept > kKeptWhole);
    return value;
}

TDateTime DateTimeOf(int64_t year, unsigned month, unsigned day, int hour, int minute, int second,
                     int millisecond) {
    const int64_t days = DaysFromCivil(year, month, day) - kDateTimeEpoch;
    const int64_t msOfDay = ((int64_t{hour} * 60 + minute) * 60 + second) * 1000 + millisecond;
    return static_cast<double>(days) + static_cast<double>(msOfDay) / kMSecsPerDay;
}

std::string FormatStamp(TDateTime t) {
    // Round to the millisecond first, so that a value a hair below a whole
    // second shows that second. The whole part is the day (towards zero, so
    // negative values count back from 30.12.1899), the fraction's magnitude
    // the time of day. A value outside the years 1 to 9999 has no stamp.
    if (!std::isfinite(t) || t < kFirstDay - 1.0 || t > kLastDay + 1.0) return std::string();
    const int64_t total = std::llround(t * kMSecsPerDay);
    const int64_t day = total / kMSecsPerDay;
    int64_t msOfDay = total % kMSecsPerDay;
    if (msOfDay < 0) msOfDay = -msOfDay;
    if (day < kFirstDay || day > kLastDay) return std::string();

    const TCivilDate date = CivilFromDays(day + kDateTimeEpoch);
    const int64_t secOfDay = msOfDay / 1000;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02u.%02u.%04d %02d:%02d:%02d", date.day, date.month,
                  static_cast<int>(date.year), static_cast<int>(secOfDay / 3600),
                  static_cast<int>(secOfDay / 60 % 60), static_cast<int>(secOfDay % 60));
    return buf;
}

std::string NowStamp(TLocalClock& clock) { return FormatStamp(clock.LocalNow()); }

TPathParts SplitPath(std::string_view path) {
    static const std::vector<std::string> separators = {"\\", "/"};
    const size_t len = path.size();
    // Positions are 1-based; s == 0 means no separator, d == len + 1 no dot.
    size_t s = 0;
    for (size_t i = len; i >= 1; --i)
        if (TextInList(path.substr(i - 1, 1), separators)) {
            s = i;
            break;
        }
    size_t d = len + 1;
    for (size_t i = len; i > s; --i)
        if (path[i - 1] == '.') {
            d = i;
            break;
        }
    TPathParts parts;
    if (s > 1) parts.dir = std::string(path.substr(0, s - 1));
    parts.name = std::string(path.substr(s, d - s - 1));
    if (d < len) parts.ext = std::string(path.substr(d));
    return parts;
}

bool TextInList(std::string_view text, const std::vector<std::string>& list) {
    for (const auto& item : list)
        if (item == text) return true;
    return false;
}

std::string ExtractDir(std::string_view path) { return SplitPath(path).dir; }

std::string ExtractFileNameExt(std::string_view path, bool withExt) {
    TPathParts parts = SplitPath(path);
    std::string result = withExt ? parts.name + "." + parts.ext : parts.name;
    if (parts.ext.empty()) RemoveTrailingDots(result);
    return result;
}

std::string LowerCaseRu(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 0x41 && b <= 0x5A) || (b >= 0xC0 && b <= 0xDF)) c = static_cast<char>(b + 0x20);
    }
    return result;
}

std::string TrimSpaces(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::string();
    const size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string WithCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace zk
