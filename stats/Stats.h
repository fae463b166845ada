#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

// The tolerance played over some rounds: how many had their settings
// recorded, the sum of their tolerances, and the least and most cell size
// among them (both 0 when none).
struct TPrecision {
    int64_t Rounds = 0;
    int64_t ZazorSum = 0;
    int32_t LeastDelta = 0;
    int32_t MostDelta = 0;
    // Adds `rounds` rounds played at the settings.
    void Add(int64_t rounds, const TRoundSettings& s);
    void Add(const TPrecision& other);
    bool operator==(const TPrecision&) const = default;
};

// One day played: its rounds and wins, and the tolerance played.
struct TDayCounts {
    int32_t Day = kNoDay;
    TCounts Counts;
    TPrecision Precision;
};

// Rounds under one combination of settings; no Settings when the history
// had not recorded them yet. FromFile: the history records no settings at
// all, and the rounds count under those of the settings file.
struct TSettingsCounts {
    std::optional<TRoundSettings> Settings;
    TCounts Counts;
    bool FromFile = false;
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
    // The settings won at with the least tolerance, then the smallest cells;
    // none when no round with recorded settings was won.
    std::optional<TRoundSettings> LeastToleranceWon() const;
    // The settings rows in the table's order: most cubes first, then least
    // tolerance, cell size and field; unrecorded settings last.
    std::vector<TSettingsCounts> Table() const;
};

namespace stats_detail {

// An open-addressing index of entries numbered from 0 by the caller, found
// by a 64-bit hash and the caller's own comparison. Each slot keeps the
// entry's number and the top half of its hash, so that a probe rarely
// looks at an entry that is not the one sought and growing looks at none.
class TFlatIndex {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    template <class TSame>
    uint32_t Find(uint64_t hash, TSame same) const {
        if (slots_.empty()) return kNone;
        const uint64_t tag = hash >> 32;
        for (size_t at = Home(tag);; at = (at + 1) & mask_) {
            const uint64_t slot = slots_[at];
            if (slot == 0) return kNone;
            if ((slot >> 32) == tag && same(static_cast<uint32_t>(slot) - 1)) return static_cast<uint32_t>(slot) - 1;
        }
    }
    // Adds an entry that Find does not find.
    void Insert(uint64_t hash, uint32_t entry);
    void Clear();

private:
    size_t Home(uint64_t tag) const { return static_cast<size_t>(tag >> (32 - bits_)); }
    void Place(uint64_t slot);

    std::vector<uint64_t> slots_; // 0: empty; else the tag, then the entry plus one
    size_t mask_ = 0;
    int bits_ = 0;
    size_t count_ = 0;
};

// The counts of one owner (a player, or all of them) under one key (a day,
// or a combination of settings), in the order first met, kept in blocks
// that never move so that a cell's number stays good as more are added.
// Extra: what a cell holds beside its counts (the days' cells their
// tolerance played, the settings' cells nothing).
struct TNoExtra {};
template <class TExtra>
class TCountCells {
public:
    struct TCell {
        uint32_t Owner = 0;
        int32_t Key = 0;
        TCounts Counts;
        [[no_unique_address]] TExtra Extra;
    };
    // The number of the owner's cell for the key, made when new.
    uint32_t Of(uint32_t owner, int32_t key);
    TCell& operator[](uint32_t i) { return blocks_[i >> kBlockBits][i & (kBlock - 1)]; }
    const TCell& operator[](uint32_t i) const { return blocks_[i >> kBlockBits][i & (kBlock - 1)]; }
    uint32_t Size() const { return size_; }
    // Hands every cell in turn to `take`, in the order made, and forgets
    // them, giving their memory back as it goes.
    template <class TTake>
    void Drain(TTake take) {
        index_.Clear();
        for (uint32_t i = 0; i < size_; ++i) {
            take(static_cast<const TCell&>((*this)[i]));
            if ((i & (kBlock - 1)) == kBlock - 1 || i + 1 == size_) blocks_[i >> kBlockBits].reset();
        }
        Clear();
    }
    // Forgets every cell and gives their memory back.
    void Clear();

private:
    static constexpr int kBlockBits = 12;
    static constexpr uint32_t kBlock = uint32_t{1} << kBlockBits;
    static uint64_t Hash(uint32_t owner, int32_t key);

    std::vector<std::unique_ptr<TCell[]>> blocks_;
    uint32_t size_ = 0;
    TFlatIndex index_;
};

} // namespace stats_detail

// The statistics of a history, gathered in one pass: memory grows with the
// players, the days they played and the settings they played at, never with
// the length of the file, and the time of each run of results does not grow
// with them. The counts by day and by settings are gathered in flat tables
// for all the players at once and handed out to each player's Days and
// Settings when the statistics are first looked at; results taken after
// that are added to them alike.
class TStatsBuilder final : public THistorySink {
public:
    // fileSettings: the settings file's, as read at start; the rounds of a
    // history without a single parameters line were played at them, since
    // only the parameters dialog changes the settings and it writes a line.
    explicit TStatsBuilder(std::optional<TRoundSettings> fileSettings = std::nullopt);
    void Arrival(std::string_view player, int32_t day) override;
    void Round(const TRound& round) override;
    bool TakesRuns() const override { return true; }
    void Rounds(const TRound& sitting, const TRoundRun& run) override;
    void Unread() override { ++unread_; }
    void Parameters() override;

    const TPlayerStats& All() const {
        Settle();
        return all_;
    }
    // Every player met, in the order of first appearance; the results before
    // any arrival are one more entry, not Known.
    const std::vector<TPlayerStats>& Players() const {
        Settle();
        return players_;
    }
    const TPlayerStats* Find(std::string_view name) const;
    int64_t UnreadLines() const { return unread_; }

private:
    // Where the last run of an owner went: its day's and its settings' cells.
    struct TLastCells {
        int32_t Day = kNoDay;
        uint32_t DayCell = 0;
        uint32_t Combo = UINT32_MAX;
        uint32_t ComboCell = 0;
    };
    static constexpr uint32_t kAllOwner = UINT32_MAX;

    void PlayerOf(std::string_view name, bool known);
    void Add(uint32_t owner, TPlayerStats& stats, TLastCells& last, const TRound& sitting, const TRoundRun& run);
    // Hands the cells out to the players' Days and Settings, and back.
    void Settle() const;
    void Unsettle();
    uint32_t ComboOf(const std::optional<TRoundSettings>& settings);

    // Filled in by Settle, which the const look-ups call.
    mutable TPlayerStats all_;
    mutable std::vector<TPlayerStats> players_;
    mutable stats_detail::TCountCells<TPrecision> days_;
    mutable stats_detail::TCountCells<stats_detail::TNoExtra> combos_;
    mutable bool settled_ = false;
    std::vector<TLastCells> lastCells_; // of each player
    TLastCells allLast_;
    // Known players by name.
    stats_detail::TFlatIndex names_;
    std::optional<size_t> unknown_;
    // Every combination of settings met, numbered from 1 in the order met;
    // unrecorded settings are number 0.
    std::vector<TRoundSettings> comboSettings_;
    stats_detail::TFlatIndex comboIndex_;
    std::optional<TRoundSettings> lastSettings_;
    uint32_t lastCombo_ = 0;
    bool lastKnown_ = false;
    size_t last_ = SIZE_MAX;
    int64_t unread_ = 0;
    std::optional<TRoundSettings> fileSettings_;
    // A parameters line was met: unrecorded settings stay unrecorded.
    bool parametersMet_ = false;
};

} // namespace zk
