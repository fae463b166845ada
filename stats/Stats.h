#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "stats/History.h"

namespace zk {

struct TCounts {
    int64_t Rounds = 0;
    int64_t Wins = 0;
    bool operator==(const TCounts&) const = default;
};

// Win rate in whole percent, rounded half up; 0 for no rounds.
int WinPercent(const TCounts& c);

// One day played: its rounds and wins.
struct TDayCounts {
    int32_t Day = kNoDay;
    TCounts Counts;
};

// Rounds under one combination of settings; no Settings when the history
// had not recorded them yet.
struct TSettingsCounts {
    std::optional<TRoundSettings> Settings;
    TCounts Counts;
};

// What the history says of one player (or of all of them).
struct TPlayerStats {
    std::string Name; // Windows-1251
    bool Known = true;
    TCounts Total;
    int64_t Streak = 0;  // wins since the last loss
    int64_t Longest = 0; // the longest run of wins
    std::vector<TDayCounts> Days;          // by day, earliest first
    std::vector<TSettingsCounts> Settings; // in the order first met

    int32_t FirstDay() const { return Days.empty() ? kNoDay : Days.front().Day; }
    int32_t LastDay() const { return Days.empty() ? kNoDay : Days.back().Day; }
    // The settings won at with the most cubes, then the least tolerance,
    // then the largest field and the smallest cells; none when no round
    // with recorded settings was won.
    std::optional<TRoundSettings> Hardest() const;
    // The settings rows in the table's order: most cubes first, then least
    // tolerance, cell size and field; unrecorded settings last.
    std::vector<TSettingsCounts> Table() const;

    // A run of results under the settings that the builder numbers `combo`
    // (the same number for the same settings, whichever the player).
    void Add(const TRound& sitting, const TRoundRun& run, size_t combo);

private:
    // The settings row of each combo met, and of the last one.
    std::unordered_map<size_t, size_t> rowOf_;
    size_t lastCombo_ = SIZE_MAX, lastRow_ = 0;
    // Where the day of the last run is in Days.
    size_t dayHint_ = 0;
};

// The statistics of a history, gathered in one pass: memory grows with the
// players, the days they played and the settings they played at, never with
// the length of the file.
class TStatsBuilder final : public THistorySink {
public:
    TStatsBuilder();
    void Arrival(std::string_view player, int32_t day) override;
    void Round(const TRound& round) override;
    bool TakesRuns() const override { return true; }
    void Rounds(const TRound& sitting, const TRoundRun& run) override;
    void Unread() override { ++unread_; }

    const TPlayerStats& All() const { return all_; }
    // Every player met, in the order of first appearance; the results before
    // any arrival are one more entry, not Known.
    const std::vector<TPlayerStats>& Players() const { return players_; }
    const TPlayerStats* Find(std::string_view name) const;
    int64_t UnreadLines() const { return unread_; }

private:
    TPlayerStats& PlayerOf(std::string_view name, bool known);

    TPlayerStats all_;
    std::vector<TPlayerStats> players_;
    // Names are looked up as they stand in the line, with no string made.
    struct TNameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    std::unordered_map<std::string, size_t, TNameHash, std::equal_to<>> index_;
    std::optional<size_t> unknown_;
    // Every combination of settings met, numbered, and the one of the last
    // run; unrecorded settings are number 0.
    struct TSettingsHash {
        size_t operator()(const TRoundSettings& s) const;
    };
    std::unordered_map<TRoundSettings, size_t, TSettingsHash> combos_;
    std::optional<TRoundSettings> lastSettings_;
    size_t lastCombo_ = 0;
    // The player of the last round, so that a run of results looks nothing up.
    std::string_view lastName_;
    bool lastKnown_ = false;
    size_t last_ = SIZE_MAX;
    int64_t unread_ = 0;
};

} // namespace zk
