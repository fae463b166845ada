#include "stats/Training.h"

#include "common/Cp1251.h"

namespace zk {

int32_t MostTolerance(int32_t delta) { return delta / 2 - 1; }

void TTrainingStaircase::SetOn(bool on) {
    on_ = on;
    wins_ = 0;
}

void TTrainingStaircase::ToleranceSet() { wins_ = 0; }

// A tolerance already beyond the limit (a hand-edited settings file) is
// never raised further, and a win still brings it down.
std::optional<int32_t> TTrainingStaircase::Result(bool won, int32_t zazor, int32_t delta) {
    if (!on_) return std::nullopt;
    if (!won) {
        wins_ = 0;
        if (zazor < MostTolerance(delta)) return zazor + 1;
        return std::nullopt;
    }
    if (++wins_ < kWinsToStep) return std::nullopt;
    wins_ = 0;
    if (zazor > 0) return zazor - 1;
    return std::nullopt;
}

std::string TrainingLine(const TTrainingStaircase& training, int32_t zazor) {
    if (!training.On()) return {};
    const std::string line = W("Тренировка: погрешность ") + std::to_string(zazor) + W(" пикс.");
    if (zazor <= 0) return line + W(" (меньше некуда)");
    return line + W("; побед до шага вниз: ") + std::to_string(training.WinsToStep());
}

} // namespace zk
