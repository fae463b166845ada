#include "stats/Stats.h"

#include <algorithm>
#include <tuple>

#include "stats/Report.h"

namespace zk {

namespace {

// Orders settings from the hardest: most cubes, least tolerance, smallest
// cells, largest field.
auto Hardness(const TRoundSettings& s) {
    return std::make_tuple(-int64_t{s.count}, int64_t{s.zazor}, int64_t{s.delta},
                           -int64_t{s.dlinax} * s.dlinay, -int64_t{s.dlinax}, -int64_t{s.dlinay});
}

// The counts of a day, added in its place when new. Days come mostly in
// order, or the day after the one before: the last day and the one after the
// day last found are looked at first.
TCounts& DayOf(std::vector<TDayCounts>& days, int32_t day, size_t& hint) {
    if (days.empty() || days.back().Day < day) {
        hint = days.size();
        return days.emplace_back(TDayCounts{day, {}}).Counts;
    }
    for (size_t at = hint; at < days.size() && at <= hint + 1; ++at)
        if (days[at].Day == day) {
            hint = at;
            return days[at].Counts;
        }
    auto at = std::lower_bound(days.begin(), days.end(), day,
                               [](const TDayCounts& d, int32_t value) { return d.Day < value; });
    if (at == days.end() || at->Day != day) at = days.insert(at, TDayCounts{day, {}});
    hint = static_cast<size_t>(at - days.begin());
    return at->Counts;
}

} // namespace

int WinPercent(const TCounts& c) {
    if (c.Rounds <= 0) return 0;
    return static_cast<int>((c.Wins * 200 + c.Rounds) / (c.Rounds * 2));
}

std::optional<TRoundSettings> TPlayerStats::Hardest() const {
    std::optional<TRoundSettings> best;
    for (const TSettingsCounts& row : Settings)
        if (row.Settings && row.Counts.Wins > 0 && (!best || Hardness(*row.Settings) < Hardness(*best)))
            best = row.Settings;
    return best;
}

std::vector<TSettingsCounts> TPlayerStats::Table() const {
    std::vector<TSettingsCounts> rows = Settings;
    std::stable_sort(rows.begin(), rows.end(), [](const TSettingsCounts& a, const TSettingsCounts& b) {
        if (!a.Settings || !b.Settings) return a.Settings.has_value() && !b.Settings.has_value();
        return Hardness(*a.Settings) < Hardness(*b.Settings);
    });
    return rows;
}

void TPlayerStats::Add(const TRound& sitting, const TRoundRun& run, size_t combo) {
    Total.Rounds += run.Rounds;
    Total.Wins += run.Wins;
    Longest = std::max({Longest, Streak + run.Leading, run.Longest});
    Streak = run.Wins == run.Rounds ? Streak + run.Wins : run.Trailing;
    if (sitting.Day != kNoDay) {
        TCounts& day = DayOf(Days, sitting.Day, dayHint_);
        day.Rounds += run.Rounds;
        day.Wins += run.Wins;
    }
    if (combo != lastCombo_) {
        const auto [it, added] = rowOf_.try_emplace(combo, Settings.size());
        if (added) Settings.push_back({sitting.Settings, {}});
        lastCombo_ = combo;
        lastRow_ = it->second;
    }
    Settings[lastRow_].Counts.Rounds += run.Rounds;
    Settings[lastRow_].Counts.Wins += run.Wins;
}

size_t TStatsBuilder::TSettingsHash::operator()(const TRoundSettings& s) const {
    uint64_t h = 0;
    for (const int32_t v : {s.dlinax, s.dlinay, s.delta, s.zazor, s.count})
        h = (h ^ static_cast<uint32_t>(v)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h ^ (h >> 29));
}

TStatsBuilder::TStatsBuilder() { all_.Name = AllPlayersName(); }

void TStatsBuilder::Arrival(std::string_view player, int32_t) {
    // A player mostly comes back after their own sitting: no look-up then.
    if (last_ == SIZE_MAX || !lastKnown_ || players_[last_].Name != player) PlayerOf(player, true);
    lastKnown_ = true;
}

void TStatsBuilder::Round(const TRound& round) { Rounds(round, TRoundRun::Single(round.Won)); }

void TStatsBuilder::Rounds(const TRound& sitting, const TRoundRun& run) {
    if (last_ == SIZE_MAX || lastKnown_ != sitting.KnownPlayer) {
        PlayerOf(sitting.Player, sitting.KnownPlayer);
        lastKnown_ = sitting.KnownPlayer;
    }
    // The settings change seldom: the combination of the last run is looked
    // at first, any other found by its hash, so that a history of many
    // settings costs no more per round.
    if (sitting.Settings != lastSettings_) {
        lastSettings_ = sitting.Settings;
        lastCombo_ = !sitting.Settings ? 0 : combos_.try_emplace(*sitting.Settings, combos_.size() + 1).first->second;
    }
    players_[last_].Add(sitting, run, lastCombo_);
    all_.Add(sitting, run, lastCombo_);
}

TPlayerStats& TStatsBuilder::PlayerOf(std::string_view name, bool known) {
    if (!known) {
        if (!unknown_) {
            unknown_ = players_.size();
            players_.push_back({});
            players_.back().Name = UnknownPlayerName();
            players_.back().Known = false;
        }
        last_ = *unknown_;
    } else {
        auto it = index_.find(name);
        if (it == index_.end()) {
            it = index_.emplace(std::string(name), players_.size()).first;
            players_.push_back({});
            players_.back().Name = std::string(name);
        }
        last_ = it->second;
    }
    return players_[last_];
}

const TPlayerStats* TStatsBuilder::Find(std::string_view name) const {
    const auto it = index_.find(name);
    return it == index_.end() ? nullptr : &players_[it->second];
}

} // namespace zk
