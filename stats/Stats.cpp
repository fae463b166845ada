/*
 * Sums up the results of a history by player, by day and by settings. TStatsBuilder picks the
 * current player on an arrival and adds each run of results twice, once for that player and once
 * for all_, into compact cells found by hash. Settle moves the cells into the Days and Settings
 * lists that readers use, and Unsettle moves them back when more results come. The player's rounds
 * must therefore follow their arrival, and the lists are complete only while settled_ is true.
 * TPlayerStats then picks the best settings and sorts the table from those lists.
 */
#include "stats/Stats.h"

#include <algorithm>
#include <functional>
#include <new>
#include <tuple>
#include <utility>

#include "stats/Report.h"

namespace zk {

namespace {

// Orders settings from the hardest: most cubes, least tolerance, smallest
// cells, largest field.
auto Hardness(const TRoundSettings& s) {
    // The smaller tuple is the harder one, so values where more is harder are negated, in 64 bits
    // so that neither the negation nor the product overflows. Fields of equal area are told apart
    // by dlinax: 20x10 comes before 10x20.
    return std::make_tuple(-int64_t{s.count}, int64_t{s.zazor}, int64_t{s.delta},
                           -int64_t{s.dlinax} * s.dlinay, -int64_t{s.dlinax}, -int64_t{s.dlinay});
}

} // namespace

// Rounded to the nearest, except that a rate below 100 % never shows as 100
// nor one above 0 % as 0: 199 wins of 200 are 99 %, 1 of 1000 is 1 %.
int WinPercent(const TCounts& c) {
    if (c.Rounds <= 0 || c.Wins <= 0) return 0;
    if (c.Wins >= c.Rounds) return 100;
    // Adding half the divisor rounds to the nearest: 2 of 3 gives (400 + 3) / 6 = 67. For 199 of
    // 200 this yields 100, which the clamp brings down to 99.
    const int64_t rounded = (c.Wins * 200 + c.Rounds) / (c.Rounds * 2);
    return static_cast<int>(std::clamp<int64_t>(rounded, 1, 99));
}

void TPrecision::Add(int64_t rounds, const TRoundSettings& s) {
    if (rounds <= 0) return;
    // While Rounds is 0 the least and most hold no real value yet, so the first settings replace
    // them; Rounds may grow only after both are set.
    LeastDelta = Rounds == 0 ? s.delta : std::min(LeastDelta, s.delta);
    MostDelta = Rounds == 0 ? s.delta : std::max(MostDelta, s.delta);
    Rounds += rounds;
    // Saturated: only a history edited by hand holds tolerances so large.
    int64_t sum = 0;
    // The tolerance is weighted by rounds: 3 rounds at a zazor of 2 add 6. As rounds is positive
    // here, the sign of zazor tells which limit was passed, and the limit overwrites the wrapped
    // sum left by the builtin.
    if (__builtin_mul_overflow(rounds, int64_t{s.zazor}, &sum) || __builtin_add_overflow(ZazorSum, sum, &ZazorSum))
        ZazorSum = s.zazor < 0 ? INT64_MIN : INT64_MAX;
}

void TPrecision::Add(const TPrecision& other) {
    // An empty other has no least or most to merge; taking its fields would spoil the range.
    if (other.Rounds <= 0) return;
    LeastDelta = Rounds == 0 ? other.LeastDelta : std::min(LeastDelta, other.LeastDelta);
    MostDelta = Rounds == 0 ? other.MostDelta : std::max(MostDelta, other.MostDelta);
    Rounds += other.Rounds;
    if (__builtin_add_overflow(ZazorSum, other.ZazorSum, &ZazorSum)) ZazorSum = other.ZazorSum < 0 ? INT64_MIN : INT64_MAX;
}

// Only rows with settings and a win count. On equal zazor the smaller delta is preferred, and on a
// full tie the earlier row stays.
std::optional<TRoundSettings> TPlayerStats::LeastToleranceWon() const {
    std::optional<TRoundSettings> best;
    for (const TSettingsCounts& row : Settings)
        if (row.Settings && row.Counts.Wins > 0 &&
            (!best || std::make_pair(row.Settings->zazor, row.Settings->delta) < std::make_pair(best->zazor, best->delta)))
            best = row.Settings;
    return best;
}

std::optional<TRoundSettings> TPlayerStats::Hardest() const {
    std::optional<TRoundSettings> best;
    for (const TSettingsCounts& row : Settings)
        if (row.Settings && row.Counts.Wins > 0 && (!best || Hardness(*row.Settings) < Hardness(*best)))
            best = row.Settings;
    return best;
}

std::vector<TSettingsCounts> TPlayerStats::Table() const {
    // Sorts a copy, so Settings itself keeps the order in which Settle filled it. Rows without
    // settings go last.
    std::vector<TSettingsCounts> rows = Settings;
    std::stable_sort(rows.begin(), rows.end(), [](const TSettingsCounts& a, const TSettingsCounts& b) {
        if (!a.Settings || !b.Settings) return a.Settings.has_value() && !b.Settings.has_value();
        return Hardness(*a.Settings) < Hardness(*b.Settings);
    });
    return rows;
}

namespace stats_detail {

// Does not look for an equal entry, so callers try Find first. The table begins with 16 slots and
// doubles when the limit would be passed: 12 entries fit, the 13th makes it 32.
void TFlatIndex::Insert(uint64_t hash, uint32_t entry) {
    // At most three slots of four taken: probes stay short.
    if ((count_ + 1) * 4 > slots_.size() * 3) {
        std::vector<uint64_t> old;
        old.swap(slots_);
        bits_ = bits_ == 0 ? 4 : bits_ + 1;
        slots_.assign(size_t{1} << bits_, 0);
        mask_ = slots_.size() - 1;
        for (const uint64_t slot : old)
            if (slot != 0) Place(slot);
    }
    // The upper half keeps the upper 32 bits of the hash, enough to place the slot again after
    // growth without the full hash. The lower half holds the entry plus one, so that 0 can mean a
    // free slot.
    Place((hash >> 32 << 32) | (uint64_t{entry} + 1));
    ++count_;
}

void TFlatIndex::Place(uint64_t slot) {
    // Steps on to the next free slot, wrapping at the end; the loop ends because Insert keeps a
    // quarter of the slots free.
    size_t at = Home(slot >> 32);
    while (slots_[at] != 0) at = (at + 1) & mask_;
    slots_[at] = slot;
}

void TFlatIndex::Clear() {
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<uint64_t>().swap(slots_);
    mask_ = 0;
    bits_ = 0;
    count_ = 0;
}

template <class TExtra>
uint64_t TCountCells<TExtra>::Hash(uint32_t owner, int32_t key) {
    // The key is made unsigned before it is joined, or a negative one would spread its sign bits
    // over the owner.
    uint64_t h = (uint64_t{owner} << 32 | static_cast<uint32_t>(key)) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 31;
    return h * 0xBF58476D1CE4E5B9ull;
}

// Finds the cell of an owner and key or adds one, and returns its number. Cells live in separately
// allocated blocks, so adding a block does not move those already there.
template <class TExtra>
uint32_t TCountCells<TExtra>::Of(uint32_t owner, int32_t key) {
    const uint64_t hash = Hash(owner, key);
    const uint32_t found = index_.Find(hash, [&](uint32_t i) {
        const TCell& cell = (*this)[i];
        return cell.Owner == owner && cell.Key == key;
    });
    if (found != TFlatIndex::kNone) return found;
    if (size_ == UINT32_MAX - 1) throw std::bad_alloc();
    // The last block is full, or there is none yet; the mask works only with kBlock a power of
    // two.
    if ((size_ & (kBlock - 1)) == 0) blocks_.push_back(std::make_unique<TCell[]>(kBlock));
    const uint32_t i = size_;
    TCell& cell = (*this)[i];
    cell.Owner = owner;
    cell.Key = key;
    index_.Insert(hash, i);
    ++size_;
    return i;
}

template <class TExtra>
void TCountCells<TExtra>::Clear() {
    std::vector<std::unique_ptr<TCell[]>>().swap(blocks_);
    size_ = 0;
    index_.Clear();
}

// The member templates are defined in this source file, so the two kinds used are instantiated
// here for other files to link to.
template class TCountCells<TPrecision>;
template class TCountCells<TNoExtra>;
static_assert(sizeof(TCountCells<TNoExtra>::TCell) == 24, "a settings cell holds its counts alone");

} // namespace stats_detail

namespace {

uint64_t SettingsHash(const TRoundSettings& s) {
    uint64_t h = 0;
    for (const int32_t v : {s.dlinax, s.dlinay, s.delta, s.zazor, s.count})
        h = (h ^ static_cast<uint32_t>(v)) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

uint64_t NameHash(std::string_view name) {
    // std::hash promises nothing about its upper bits, which the index relies on, so the product
    // carries the lower ones up.
    return static_cast<uint64_t>(std::hash<std::string_view>()(name)) * 0x9E3779B97F4A7C15ull;
}

} // namespace

TStatsBuilder::TStatsBuilder(std::optional<TRoundSettings> fileSettings) : fileSettings_(fileSettings) {
    all_.Name = AllPlayersName();
}

void TStatsBuilder::Parameters() {
    // Only the first parameters line matters: from then on, rounds without settings are no longer
    // credited to the settings file.
    if (parametersMet_) return;
    // The rows already handed out may say «по файлу настроек»: take them back.
    if (settled_) Unsettle();
    parametersMet_ = true;
}

void TStatsBuilder::Arrival(std::string_view player, int32_t) {
    // A player mostly comes back after their own sitting: no look-up then.
    if (last_ == SIZE_MAX || !lastKnown_ || players_[last_].Name != player) PlayerOf(player, true);
    lastKnown_ = true;
}

void TStatsBuilder::Round(const TRound& round) { Rounds(round, TRoundRun::Single(round.Won)); }

// Numbers combinations from 1, with 0 for rounds without settings: combination 1 is
// comboSettings_[0]. Numbers stay the same through Settle and Unsettle.
uint32_t TStatsBuilder::ComboOf(const std::optional<TRoundSettings>& settings) {
    if (!settings) return 0;
    const uint64_t hash = SettingsHash(*settings);
    const uint32_t found = comboIndex_.Find(hash, [&](uint32_t i) { return comboSettings_[i] == *settings; });
    if (found != stats_detail::TFlatIndex::kNone) return found + 1;
    comboSettings_.push_back(*settings);
    comboIndex_.Insert(hash, static_cast<uint32_t>(comboSettings_.size() - 1));
    return static_cast<uint32_t>(comboSettings_.size());
}

void TStatsBuilder::Rounds(const TRound& sitting, const TRoundRun& run) {
    if (settled_) Unsettle();
    // A known player is taken to be the one Arrival chose; the name is looked up here only at the
    // start or when known and unknown change over.
    if (last_ == SIZE_MAX || lastKnown_ != sitting.KnownPlayer) {
        PlayerOf(sitting.Player, sitting.KnownPlayer);
        lastKnown_ = sitting.KnownPlayer;
    }
    // The settings change seldom: the combination of the last run is looked
    // at first, any other found by its hash.
    if (sitting.Settings != lastSettings_) {
        lastSettings_ = sitting.Settings;
        lastCombo_ = ComboOf(sitting.Settings);
    }
    Add(static_cast<uint32_t>(last_), players_[last_], lastCells_[last_], sitting, run);
    Add(kAllOwner, all_, allLast_, sitting, run);
}

void TStatsBuilder::Add(uint32_t owner, TPlayerStats& stats, TLastCells& last, const TRound& sitting,
                        const TRoundRun& run) {
    stats.Total.Rounds += run.Rounds;
    stats.Total.Wins += run.Wins;
    // Must come before Streak is changed. With a streak of 3, the run win, win, loss, win gives 3
    // + 2 = 5 for Longest and leaves a streak of 1. A run without a loss extends the streak
    // instead.
    stats.Longest = std::max({stats.Longest, stats.Streak + run.Leading, run.Longest});
    stats.Streak = run.Wins == run.Rounds ? stats.Streak + run.Wins : run.Trailing;
    // Rounds without a day still count in the totals and by settings, so the days may add up to
    // less than Total.
    if (sitting.Day != kNoDay) {
        if (sitting.Day != last.Day) {
            last.DayCell = days_.Of(owner, sitting.Day);
            last.Day = sitting.Day;
        }
        TCounts& day = days_[last.DayCell].Counts;
        day.Rounds += run.Rounds;
        day.Wins += run.Wins;
        // Only recorded settings count here, so the precision may cover fewer rounds than the day
        // does.
        if (sitting.Settings) days_[last.DayCell].Extra.Add(run.Rounds, *sitting.Settings);
    }
    if (lastCombo_ != last.Combo) {
        last.ComboCell = combos_.Of(owner, static_cast<int32_t>(lastCombo_));
        last.Combo = lastCombo_;
    }
    TCounts& row = combos_[last.ComboCell].Counts;
    row.Rounds += run.Rounds;
    row.Wins += run.Wins;
}

void TStatsBuilder::Settle() const {
    if (settled_) return;
    const size_t owners = players_.size() + 1;
    const auto stats = [&](uint32_t owner) -> TPlayerStats& { return owner == kAllOwner ? all_ : players_[owner]; };
    // kAllOwner is no index into players_, so all_ takes the last slot: with 3 players, slots 0 to
    // 2 are theirs and 3 is for all_.
    const auto slot = [&](uint32_t owner) { return owner == kAllOwner ? owners - 1 : size_t{owner}; };
    // Each owner's cells in the order met, into vectors of just their size;
    // the cells of one kind are given back before the next kind is handed
    // out, so that the two never all stand twice.
    std::vector<uint32_t> count(owners);
    for (uint32_t i = 0; i < days_.Size(); ++i) ++count[slot(days_[i].Owner)];
    for (uint32_t o = 0; o + 1 < owners; ++o) players_[o].Days.reserve(players_[o].Days.size() + count[o]);
    all_.Days.reserve(all_.Days.size() + count.back());
    days_.Drain([&](const auto& cell) { stats(cell.Owner).Days.push_back({cell.Key, cell.Counts, cell.Extra}); });
    // Cells stand in the order met, which need not be that of the days. Each day occurs once per
    // owner, so no ties arise.
    const auto byDay = [](const TDayCounts& a, const TDayCounts& b) { return a.Day < b.Day; };
    for (TPlayerStats& p : players_)
        if (!std::is_sorted(p.Days.begin(), p.Days.end(), byDay)) std::sort(p.Days.begin(), p.Days.end(), byDay);
    if (!std::is_sorted(all_.Days.begin(), all_.Days.end(), byDay)) std::sort(all_.Days.begin(), all_.Days.end(), byDay);

    std::fill(count.begin(), count.end(), 0);
    for (uint32_t i = 0; i < combos_.Size(); ++i) ++count[slot(combos_[i].Owner)];
    for (uint32_t o = 0; o + 1 < owners; ++o) players_[o].Settings.reserve(players_[o].Settings.size() + count[o]);
    all_.Settings.reserve(all_.Settings.size() + count.back());
    combos_.Drain([&](const auto& cell) {
        std::optional<TRoundSettings> settings;
        // Key 0 means no recorded settings; the file's settings stand in only while no parameters
        // line has been met.
        const bool fromFile = cell.Key == 0 && !parametersMet_ && fileSettings_;
        if (cell.Key != 0) settings = comboSettings_[static_cast<size_t>(cell.Key) - 1];
        if (fromFile) settings = fileSettings_;
        stats(cell.Owner).Settings.push_back({settings, cell.Counts, fromFile});
    });
    settled_ = true;
}

void TStatsBuilder::Unsettle() {
    // The players' Days and Settings go back into the cells, in their order,
    // so that more results add to them.
    const auto take = [&](uint32_t owner, TPlayerStats& p) {
        for (const TDayCounts& d : p.Days) {
            auto& cell = days_[days_.Of(owner, d.Day)];
            cell.Counts = d.Counts;
            cell.Extra = d.Precision;
        }
        // A FromFile row shows the file's settings but belongs to key 0; looking them up would
        // turn it into a recorded combination.
        for (const TSettingsCounts& row : p.Settings)
            combos_[combos_.Of(owner, static_cast<int32_t>(row.FromFile ? 0 : ComboOf(row.Settings)))].Counts =
                row.Counts;
        std::vector<TDayCounts>().swap(p.Days);
        std::vector<TSettingsCounts>().swap(p.Settings);
    };
    for (size_t o = 0; o < players_.size(); ++o) take(static_cast<uint32_t>(o), players_[o]);
    take(kAllOwner, all_);
    // The remembered cell numbers date from before the cells were drained, so they must be
    // forgotten.
    std::fill(lastCells_.begin(), lastCells_.end(), TLastCells());
    allLast_ = TLastCells();
    settled_ = false;
}

void TStatsBuilder::PlayerOf(std::string_view name, bool known) {
    // The unknown player is not entered in names_, so a named player with the same text stays
    // separate, and Find never returns the unknown one.
    if (!known) {
        if (!unknown_) {
            unknown_ = players_.size();
            players_.emplace_back();
            players_.back().Name = UnknownPlayerName();
            players_.back().Known = false;
            lastCells_.emplace_back();
        }
        last_ = *unknown_;
        return;
    }
    const uint64_t hash = NameHash(name);
    uint32_t found = names_.Find(hash, [&](uint32_t i) { return players_[i].Name == name; });
    if (found == stats_detail::TFlatIndex::kNone) {
        // Keeps kAllOwner from becoming a player's number, with one number below it left for the
        // unknown player.
        if (players_.size() >= kAllOwner - 1) throw std::bad_alloc();
        found = static_cast<uint32_t>(players_.size());
        players_.emplace_back();
        players_.back().Name = std::string(name);
        // lastCells_ shares its indices with players_, so both must grow together.
        lastCells_.emplace_back();
        names_.Insert(hash, found);
    }
    last_ = found;
}

const TPlayerStats* TStatsBuilder::Find(std::string_view name) const {
    // The lists must be filled before a player is handed out. The next result empties them again,
    // so the pointer should not be kept across it.
    Settle();
    const uint32_t found = names_.Find(NameHash(name), [&](uint32_t i) { return players_[i].Name == name; });
    return found == stats_detail::TFlatIndex::kNone ? nullptr : &players_[found];
}

} // namespace zk
