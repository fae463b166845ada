#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace zk {

// The training: a staircase on the tolerance (zazor) that follows the
// player. Two wins in a row at the current tolerance make it one pixel
// smaller, a loss one pixel larger (two down, one up), so that it settles
// where the player wins about 71 % of the rounds; the tolerance it hovers at
// is the player's precision in pixels. It never goes below 0 nor above the
// parameters dialog's limit, (delta div 2) - 1, and the count of wins starts
// again after every step. Off until the player turns it on.
class TTrainingStaircase {
public:
    static constexpr int kWinsToStep = 2;

    bool On() const { return on_; }
    // Turning it on or off starts the count of wins again.
    void SetOn(bool on);
    // The tolerance the next round should be played at after a result at
    // this one, or nothing when it stays (or the training is off).
    std::optional<int32_t> Result(bool won, int32_t zazor, int32_t delta);
    // The tolerance changed from outside (the parameters dialog): the count
    // of wins starts again.
    void ToleranceSet();
    // Wins still needed before the tolerance gets smaller.
    int WinsToStep() const { return kWinsToStep - wins_; }

private:
    bool on_ = false;
    int wins_ = 0;
};

// The dialog's upper limit of the tolerance for a cell size.
int32_t MostTolerance(int32_t delta);

// The game window's line about the training while it is on ("" while off):
// that it is on, the tolerance in pixels and the wins to the next step.
std::string TrainingLine(const TTrainingStaircase& training, int32_t zazor);

} // namespace zk
