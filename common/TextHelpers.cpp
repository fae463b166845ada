#include "common/TextHelpers.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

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

int64_t StrToIntFiltered(std::string_view text) {
    const std::string s = FilterChars(text, "0123456789-");
    // s is "0" or an optional leading minus followed by digits. Accumulate
    // towards the sign so that both ends of the 64-bit range are reachable.
    const bool negative = s[0] == '-';
    int64_t value = 0;
    for (size_t i = negative ? 1 : 0; i < s.size(); ++i) {
        const int64_t digit = s[i] - '0';
        constexpr int64_t lo = std::numeric_limits<int64_t>::min();
        constexpr int64_t hi = std::numeric_limits<int64_t>::max();
        // Division truncates towards zero: a ceiling below zero, a floor above.
        const bool fits = negative ? value >= (lo + digit) / 10 : value <= (hi - digit) / 10;
        if (!fits) {
            // The message made in one piece: the filtered text may be long.
            constexpr std::string_view kTail = "' is not a valid integer value";
            std::string message;
            message.reserve(s.size() + kTail.size() + 1);
            message += '\'';
            message += s;
            message += kTail;
            throw EConvertError(message);
        }
        value = negative ? value * 10 - digit : value * 10 + digit;
    }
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
