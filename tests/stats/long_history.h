#pragma once
// A history long enough to be read in many of the statistics window's steps,
// and a clock that moves on each time it is read, for counting those steps.
#include <string>

#include "common/Clock.h"
#include "common/Cp1251.h"
#include "stats/HistoryPass.h"
#include "stats/StatsWindow.h"

namespace zk::test {

// One arrival and its wins, `steps` of the model's steps long.
inline std::string HistoryOfSteps(int steps) {
    const size_t bytes = static_cast<size_t>(steps) * THistoryPass::kPiece * TStatsWindowModel::kPiecesPerStep;
    std::string history = W("Маша :> 01.03.2024 10:00:00\r\n");
    const std::string win = W("   Победа!\r\n");
    history.reserve(bytes + win.size());
    while (history.size() < bytes) history += win;
    return history;
}

// Within a slice the model reads its clock once at the start and once after
// each step, so the reads count the steps.
class TSteppingClock final : public TClock {
public:
    TDateTime now = 1000;
    double step = 0; // seconds a read
    int reads = 0;
    TDateTime Now() override {
        ++reads;
        return now += step * OneSecond;
    }
};

} // namespace zk::test
