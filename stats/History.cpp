#include "stats/History.h"

#include <algorithm>
#include <array>
#include <vector>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/Cp1251.h"

namespace zk {

namespace {


constexpr std::string_view kArrival = " :> ";
// "   Победа!", "   Поражение!" and the start of a parameters line
// "   Параметры: dlinax = " in Windows-1251.
constexpr std::string_view kWonText = "   \xcf\xee\xe1\xe5\xe4\xe0!";
constexpr std::string_view kLostText = "   \xcf\xee\xf0\xe0\xe6\xe5\xed\xe8\xe5!";
constexpr std::string_view kParametersText = "   \xcf\xe0\xf0\xe0\xec\xe5\xf2\xf0\xfb: dlinax = ";
// "   Победа!" and "   Поражение!" with their CR LF, as the history holds them.
constexpr char kWonCrLf[] = "   \xcf\xee\xe1\xe5\xe4\xe0!\r\n";
constexpr char kLostCrLf[] = "   \xcf\xee\xf0\xe0\xe6\xe5\xed\xe8\xe5!\r\n";
constexpr size_t kWonSize = sizeof kWonCrLf - 1, kLostSize = sizeof kLostCrLf - 1;

uint64_t Load8(const char* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// The 12 or 15 bytes at p against one of the two lines, in two loads each.
bool Starts(const char* p, const char* line, size_t size) {
    return (Load8(p) == Load8(line)) & (Load8(p + size - 8) == Load8(line + size - 8));
}
constexpr size_t kStampSize = 19; // dd.mm.yyyy hh:nn:ss

// Result lines are looked at 64 bytes at a time.
constexpr size_t kBlock = 64;

#if defined(__SSE2__)
// A bit for each of 64 bytes, a0 to a3, that equals its peer in b0 to b3;
// written out in four, so that the four masks are made side by side.
uint64_t Equal64(__m128i a0, __m128i a1, __m128i a2, __m128i a3, __m128i b0, __m128i b1, __m128i b2, __m128i b3) {
    const auto mask = [](__m128i a, __m128i b) {
        return static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b))));
    };
    return (mask(a0, b0) | (mask(a1, b1) << 16)) | ((mask(a2, b2) << 32) | (mask(a3, b3) << 48));
}

__m128i Load16(const void* p, int k) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(static_cast<const char*>(p) + 16 * k));
}
#endif

// A bit for each line feed among the 64 bytes at p.
uint64_t LineFeeds(const char* p) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    return Equal64(Load16(p, 0), Load16(p, 1), Load16(p, 2), Load16(p, 3), lf, lf, lf, lf);
#else
    uint64_t mask = 0;
    for (size_t k = 0; k < kBlock; ++k) mask |= static_cast<uint64_t>(p[k] == '\n') << k;
    return mask;
#endif
}

// A bit for each byte of the 64 at p that equals the byte at q in its place.
uint64_t EqualBytes(const char* p, const unsigned char* q) {
#if defined(__SSE2__)
    return Equal64(Load16(p, 0), Load16(p, 1), Load16(p, 2), Load16(p, 3), Load16(q, 0), Load16(q, 1), Load16(q, 2),
                   Load16(q, 3));
#else
    uint64_t mask = 0;
    for (size_t k = 0; k < kBlock; ++k) mask |= static_cast<uint64_t>(static_cast<unsigned char>(p[k]) == q[k]) << k;
    return mask;
#endif
}

// One way that result lines of 12 and 15 bytes can end in the 64 bytes from
// the start of a line, with the bytes they hold there.
struct TBlockPattern {
    alignas(16) unsigned char Bytes[kBlock] = {};
    uint64_t Feeds = 0; // a bit at each line feed
    uint64_t Need = 0;  // a bit for each byte of the lines
    uint64_t Wins = 0;  // a bit for each line, in order, set for a win
    int Lines = 0;      // none in a slot that holds no pattern
    int Won = 0;
    size_t Size = 0; // the bytes of the lines
};

// Every such way, found by its line feeds alone: a slot for each, picked by
// a multiplier that gives each of the few dozen its own.
class TBlockPatterns {
public:
    TBlockPatterns() {
        std::vector<TBlockPattern> all;
        TBlockPattern pattern;
        Extend(pattern, all);
        for (uint64_t m = 0x9E3779B97F4A7C15ull;; m += 2) {
            multiplier_ = m;
            slots_.fill(TBlockPattern());
            bool apart = true;
            for (const TBlockPattern& p : all) {
                TBlockPattern& slot = slots_[SlotOf(p.Feeds)];
                apart &= slot.Lines == 0;
                slot = p;
            }
            if (apart) break;
        }
    }
    // The pattern that the line feeds `feeds` can be; it is theirs only when
    // its own feeds are these.
    const TBlockPattern& Of(uint64_t feeds) const { return slots_[SlotOf(feeds)]; }

private:
    size_t SlotOf(uint64_t feeds) const { return static_cast<size_t>((feeds * multiplier_) >> 57); }

    static void Extend(const TBlockPattern& before, std::vector<TBlockPattern>& all) {
        for (const bool won : {true, false}) {
            const char* line = won ? kWonCrLf : kLostCrLf;
            const size_t size = won ? kWonSize : kLostSize;
            if (before.Size + size > kBlock) continue;
            TBlockPattern p = before;
            std::memcpy(p.Bytes + p.Size, line, size);
            p.Feeds |= uint64_t{1} << (p.Size + size - 1);
            p.Need |= ((uint64_t{1} << size) - 1) << p.Size;
            p.Wins |= static_cast<uint64_t>(won) << p.Lines;
            ++p.Lines;
            p.Won += won;
            p.Size += size;
            all.push_back(p);
            Extend(p, all);
        }
    }

    std::array<TBlockPattern, 128> slots_{};
    uint64_t multiplier_ = 0;
};

const TBlockPatterns& BlockPatterns() {
    static const TBlockPatterns patterns;
    return patterns;
}

int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

const int64_t kDayOne = DaysFromCivil(1, 1, 1);

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// The decimal number of n digits at p, or -1 when one is not a digit.
int Digits(const char* p, int n) {
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9') return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

bool ParseStamp(std::string_view s, int32_t& day, int32_t& time) {
    if (s.size() != kStampSize || s[2] != '.' || s[5] != '.' || s[10] != ' ' || s[13] != ':' ||
        s[16] != ':')
        return false;
    const char* p = s.data();
    const int d = Digits(p, 2), m = Digits(p + 3, 2), y = Digits(p + 6, 4);
    const int hh = Digits(p + 11, 2), nn = Digits(p + 14, 2), ss = Digits(p + 17, 2);
    if (d < 1 || m < 1 || m > 12 || y < 1 || hh < 0 || hh > 23 || nn < 0 || nn > 59 || ss < 0 || ss > 59)
        return false;
    if (d > DaysInMonth(y, m)) return false;
    day = DayNumber(y, m, d);
    time = hh * 3600 + nn * 60 + ss;
    return true;
}

// The length of the line at p: the place of its first CR or LF among the n
// bytes, or n.
size_t LineEnd(const char* p, size_t n) {
    size_t j = 0;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    for (; j + 16 <= n; j += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + j));
        const int found = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
        if (found != 0) return j + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(found)));
    }
#endif
    while (j < n && p[j] != '\r' && p[j] != '\n') ++j;
    return j;
}

// A signed 32-bit decimal number as "%d" writes it, taken from the front
// of s.
bool TakeInt(std::string_view& s, int32_t& value) {
    size_t i = 0;
    const bool negative = !s.empty() && s[0] == '-';
    if (negative) ++i;
    const size_t first = i;
    int64_t v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - first < 11) v = v * 10 + (s[i++] - '0');
    if (i == first || (i < s.size() && s[i] >= '0' && s[i] <= '9')) return false;
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<int32_t>(v);
    s.remove_prefix(i);
    return true;
}

bool TakeText(std::string_view& s, std::string_view text) {
    if (s.substr(0, text.size()) != text) return false;
    s.remove_prefix(text.size());
    return true;
}

bool ParseParameters(std::string_view s, TRoundSettings& out) {
    if (!TakeText(s, kParametersText)) return false;
    return TakeInt(s, out.dlinax) && TakeText(s, "; dlinay = ") && TakeInt(s, out.dlinay) &&
           TakeText(s, "; delta = ") && TakeInt(s, out.delta) && TakeText(s, "; zazor = ") &&
           TakeInt(s, out.zazor) && TakeText(s, "; count = ") && TakeInt(s, out.count) && s.empty();
}

} // namespace

int32_t DayNumber(int year, int month, int day) {
    return static_cast<int32_t>(DaysFromCivil(year, month, day) - kDayOne);
}

std::string FormatDay(int32_t dayNumber) {
    int y = 0, m = 0, d = 0;
    CivilFromDays(dayNumber + kDayOne, y, m, d);
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", d, m, y);
    return text;
}

std::string FormatDayShort(int32_t dayNumber, bool withYear) {
    int y = 0, m = 0, d = 0;
    CivilFromDays(dayNumber + kDayOne, y, m, d);
    char text[16];
    if (withYear)
        std::snprintf(text, sizeof text, "%02d.%02d.%04d", d, m, y);
    else
        std::snprintf(text, sizeof text, "%02d.%02d", d, m);
    return text;
}

std::string FormatTimeOfDay(int32_t seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600 % 100, seconds / 60 % 60, seconds % 60);
    return text;
}

const std::string& UnknownPlayerName() {
    static const std::string name = W("Неизвестный игрок");
    return name;
}

TParsedLine ParseHistoryLine(std::string_view line) {
    TParsedLine parsed;
    // The kinds exclude each other: only an arrival ends in a stamp, so it is
    // looked for first, as the most common line after the results.
    if (line.size() >= kArrival.size() + kStampSize &&
        line.substr(line.size() - kStampSize - kArrival.size(), kArrival.size()) == kArrival &&
        ParseStamp(line.substr(line.size() - kStampSize), parsed.Day, parsed.Time)) {
        parsed.Kind = THistoryLine::Arrival;
        parsed.Player = line.substr(0, line.size() - kStampSize - kArrival.size());
        // No name (only a hand edit leaves none): a sitting of nobody known.
        parsed.Known = !parsed.Player.empty();
        if (!parsed.Known) parsed.Player = UnknownPlayerName();
    } else if (line == kWonText) {
        parsed.Kind = THistoryLine::Won;
    } else if (line == kLostText) {
        parsed.Kind = THistoryLine::Lost;
    } else if (ParseParameters(line, parsed.Settings)) {
        parsed.Kind = THistoryLine::Parameters;
    }
    return parsed;
}

void THistoryScanner::Feed(const char* data, size_t size) {
    size_t i = 0;
    if (crBefore_ && size > 0) {
        crBefore_ = false;
        if (data[0] == '\n') i = 1; // the second half of a CR LF
    }
    while (i < size) {
        if (carried_ == 0 && !overlong_) i = TakeResults(data, i, size);
        if (i >= size) break;
        const char* p = data + i;
        const size_t left = size - i;
        const size_t j = LineEnd(p, left);
        const bool ends = j < left;
        if (!overlong_) {
            if (carried_ + j > kLongestLine) {
                overlong_ = true;
                carried_ = 0;
            } else if (!ends || carried_ > 0) {
                std::memcpy(carry_.data() + carried_, p, j);
                carried_ += j;
            }
        }
        if (!ends) break;
        if (overlong_)
            sink_.Unread();
        else if (carried_ > 0)
            TakeLine(std::string_view(carry_.data(), carried_));
        else
            TakeLine(std::string_view(p, j));
        overlong_ = false;
        carried_ = 0;
        i += j + 1;
        if (p[j] == '\r') {
            if (i < size) {
                if (data[i] == '\n') ++i;
            } else {
                crBefore_ = true;
            }
        }
    }
}

// Adds `n` results to a run at once: the low `n` bits of `wins`, in order, are
// the results, a set bit a win, `won` of them set.
void AddResults(TRoundRun& run, uint64_t wins, int n, int64_t won) {
    if (n == 0) return;
    const uint64_t all = n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
    wins &= all;
    const uint64_t losses = ~wins & all;
    // The wins before the first loss and after the last one.
    const int64_t leading = losses != 0 ? __builtin_ctzll(losses) : n;
    const int64_t trailing = losses != 0 ? __builtin_clzll(losses) - (64 - n) : n;
    // The longest run of wins inside: each step shortens every run by one.
    int64_t longest = 0;
    for (uint64_t x = wins; x != 0; x &= x >> 1) ++longest;
    run.Longest = std::max({run.Longest, run.Trailing + leading, longest});
    if (run.Wins == run.Rounds) run.Leading += leading;
    run.Trailing = losses != 0 ? trailing : run.Trailing + n;
    run.Rounds += n;
    run.Wins += won;
}

// Takes the run of result lines with CR LF that starts a line at `at`, and
// returns where it stopped: at the first other line, or near the end of the
// bytes. Most blocks of 64 bytes from a line's start hold nothing but
// results: they are told at once by their line feeds and one comparison,
// and the few results after the last such block one by one. The results
// are kept as bits and added to the run some sixty at a time.
size_t THistoryScanner::TakeResults(const char* data, size_t at, size_t size) {
    if (!runs_) return TakeEachResult(data, at, size);
    uint64_t wins = 0;
    int n = 0;
    int64_t won = 0;
    size_t start = at;
    const auto add = [&] {
        AddResults(run_, wins, n, won);
        if (n > 0) lastWon_ = (wins >> (n - 1)) & 1;
        wins = 0;
        n = 0;
        won = 0;
    };
    const TBlockPatterns& patterns = BlockPatterns();
    while (start + kBlock <= size) {
        // A block ends at most six lines.
        if (n > 64 - 6) add();
        const uint64_t feeds = LineFeeds(data + start);
        const TBlockPattern& block = patterns.Of(feeds);
        const bool results = block.Feeds == feeds && block.Lines != 0 &&
                             (EqualBytes(data + start, block.Bytes) & block.Need) == block.Need;
        if (!results) break;
        wins |= block.Wins << n;
        n += block.Lines;
        won += block.Won;
        // Just past the last line feed, found from the feeds themselves so
        // that the next block need not wait for the pattern's load.
        start += kBlock - static_cast<size_t>(__builtin_clzll(feeds));
    }
    for (; start + kLostSize <= size; ++n) {
        const bool w = Starts(data + start, kWonCrLf, kWonSize);
        if (!w && !Starts(data + start, kLostCrLf, kLostSize)) break;
        if (n == 64) add();
        wins |= uint64_t{w} << n;
        won += w;
        start += w ? kWonSize : kLostSize;
    }
    add();
    return start;
}

// The same, result by result, for a sink that takes single rounds.
size_t THistoryScanner::TakeEachResult(const char* data, size_t at, size_t size) {
    while (at + kLostSize <= size) {
        const bool won = Starts(data + at, kWonCrLf, kWonSize);
        if (!won && !Starts(data + at, kLostCrLf, kLostSize)) break;
        OneResult(won);
        at += won ? kWonSize : kLostSize;
    }
    return at;
}

void THistoryScanner::FinishFile() {
    if (overlong_)
        sink_.Unread();
    else if (carried_ > 0)
        TakeLine(std::string_view(carry_.data(), carried_));
    FlushRun();
    overlong_ = false;
    carried_ = 0;
    crBefore_ = false;
    hasPlayer_ = false;
    player_.clear();
    day_ = kNoDay;
    time_ = 0;
    settings_.reset();
}

void THistoryScanner::TakeLine(std::string_view line) {
    if (line.find('\0') != std::string_view::npos) {
        sink_.Unread();
        return;
    }
    const TParsedLine parsed = ParseHistoryLine(line);
    if (parsed.Kind != THistoryLine::Won && parsed.Kind != THistoryLine::Lost) FlushRun();
    switch (parsed.Kind) {
    case THistoryLine::Arrival:
        hasPlayer_ = parsed.Known;
        player_.assign(parsed.Known ? parsed.Player : std::string_view());
        day_ = parsed.Day;
        time_ = parsed.Time;
        if (parsed.Known) sink_.Arrival(player_, day_);
        break;
    case THistoryLine::Won: Result(true); break;
    case THistoryLine::Lost: Result(false); break;
    case THistoryLine::Parameters:
        settings_ = parsed.Settings;
        sink_.Parameters();
        break;
    case THistoryLine::Unread: sink_.Unread(); break;
    }
}

TRound THistoryScanner::Sitting() const {
    TRound round;
    round.KnownPlayer = hasPlayer_;
    round.Player = hasPlayer_ ? std::string_view(player_) : std::string_view(UnknownPlayerName());
    round.Day = day_;
    round.Time = time_;
    round.Settings = settings_;
    return round;
}

void THistoryScanner::Result(bool won) {
    if (!runs_) return OneResult(won);
    AddResults(run_, won, 1, won);
    lastWon_ = won;
}

void THistoryScanner::OneResult(bool won) {
    TRound round = Sitting();
    round.Won = won;
    sink_.Round(round);
}

void THistoryScanner::FlushRun() {
    if (run_.Rounds == 0) return;
    TRound round = Sitting();
    round.Won = lastWon_;
    sink_.Rounds(round, run_);
    run_ = TRoundRun();
}

} // namespace zk
