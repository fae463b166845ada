#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zk {

// The five settings as a parameters line of the history records them.
struct TRoundSettings {
    int32_t dlinax = 0;
    int32_t dlinay = 0;
    int32_t delta = 0;
    int32_t zazor = 0;
    int32_t count = 0;
    bool operator==(const TRoundSettings&) const = default;
};

// A local date as a day number (1 January of year 1 is day 0), and a time of
// day in seconds.
constexpr int32_t kNoDay = -1;
int32_t DayNumber(int year, int month, int day);
// "dd.mm.yyyy" of a day number.
std::string FormatDay(int32_t day);
// "dd.mm" and "dd.mm.yyyy" of a day number.
std::string FormatDayShort(int32_t day, bool withYear);
// "hh:nn:ss" of seconds since midnight.
std::string FormatTimeOfDay(int32_t seconds);

// What one line of the history says.
enum class THistoryLine { Arrival, Won, Lost, Parameters, Unread };

struct TParsedLine {
    THistoryLine Kind = THistoryLine::Unread;
    std::string_view Player; // Arrival: the name, a part of the line, or UnknownPlayerName()'s text
    bool Known = false;      // Arrival: the line names its player
    int32_t Day = kNoDay;    // Arrival
    int32_t Time = 0;        // Arrival
    TRoundSettings Settings; // Parameters
};

// One line without its break: an arrival "NAME :> dd.mm.yyyy hh:nn:ss" (the
// name split off at the " :> " before a valid stamp that ends the line, so
// that a name may hold " :> " itself; with no name, the unknown player's
// sitting), a result "   Победа!" or
// "   Поражение!", a parameters line, or anything else.
TParsedLine ParseHistoryLine(std::string_view line);

// One result, with the sitting and the settings it came in.
struct TRound {
    std::string_view Player; // Windows-1251; kUnknownPlayer's text when unknown
    bool KnownPlayer = false;
    int32_t Day = kNoDay;    // the sitting's day; kNoDay before any arrival
    int32_t Time = 0;        // the arrival's time of day
    std::optional<TRoundSettings> Settings;
    bool Won = false;
};

// A run of results one after the other in one sitting, summed up: the
// round gives the sitting and settings, its Won the last result.
struct TRoundRun {
    int64_t Rounds = 0;
    int64_t Wins = 0;
    int64_t Leading = 0;  // wins before the first loss (all of them when none)
    int64_t Trailing = 0; // wins after the last loss
    int64_t Longest = 0;  // the longest run of wins inside

    // The run of one result.
    static TRoundRun Single(bool won) {
        const int64_t w = won;
        return {1, w, w, w, w};
    }
};

// What a pass over the history hands on.
class THistorySink {
public:
    virtual ~THistorySink() = default;
    virtual void Arrival(std::string_view player, int32_t day) = 0;
    virtual void Round(const TRound& round) = 0;
    // A sink that needs no single rounds takes runs of them at once.
    virtual bool TakesRuns() const { return false; }
    virtual void Rounds(const TRound&, const TRoundRun&) {}
    virtual void Unread() = 0;
    // A parameters line, whatever rounds follow it.
    virtual void Parameters() {}
};

// The text of the player of results that come before any arrival.
const std::string& UnknownPlayerName();

// Splits a stream of history bytes into lines (CR LF, a lone CR and a lone LF
// end a line) and hands what each says to the sink. Memory is fixed: a line
// longer than the longest a history holds is skipped whole, never kept. A
// NUL byte makes its line unreadable and nothing more.
class THistoryScanner {
public:
    explicit THistoryScanner(THistorySink& sink) : sink_(sink), runs_(sink.TakesRuns()) {}
    THistoryScanner(const THistoryScanner&) = delete;
    THistoryScanner& operator=(const THistoryScanner&) = delete;

    void Feed(const char* data, size_t size);
    // The end of one file: its last line is taken, and the next file starts
    // with no sitting and no settings of its own.
    void FinishFile();

    static constexpr size_t kLongestLine = 4096;

private:
    void TakeLine(std::string_view line);
    size_t TakeResults(const char* data, size_t at, size_t size);
    size_t TakeEachResult(const char* data, size_t at, size_t size);
    // One result of a line taken alone.
    void Result(bool won);
    void OneResult(bool won);
    TRound Sitting() const;
    void FlushRun();

    THistorySink& sink_;
    const bool runs_;
    std::array<char, kLongestLine> carry_{};
    size_t carried_ = 0;
    bool overlong_ = false;  // the line in the making was too long
    bool crBefore_ = false;  // the last byte fed was a CR
    bool hasPlayer_ = false;
    std::string player_;
    int32_t day_ = kNoDay;
    int32_t time_ = 0;
    std::optional<TRoundSettings> settings_;
    TRoundRun run_;
    bool lastWon_ = false;
};

} // namespace zk
