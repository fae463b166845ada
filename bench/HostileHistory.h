// A history made to be hard on the statistics: 5,000 players in turn at
// random, 534,600 combinations of settings (a parameters line in about one
// sitting of two, its combination drawn at random), and a calendar that
// moves on 1 to 4 days every 40 sittings and now and then goes back up to
// eight years, to go on from there among the days it skipped. Each sitting is an arrival and 1 to 40
// results. The same seed gives the same bytes.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/Cp1251.h"
#include "common/Random.h"

namespace zk::bench {

constexpr int kHostilePlayers = 5000;
constexpr int32_t kHostileCombos = 90 * 90 * 66;

// Writes about `bytes` bytes of such a history to `out`; false when a write
// fails.
inline bool WriteHostileHistory(std::FILE* out, uint64_t bytes, uint64_t seed = 26) {
    TRandom random;
    random.Seed(seed);
    const std::string won = W("   Победа!\r\n"), lost = W("   Поражение!\r\n");
    const std::string params = W("   Параметры: dlinax = ");
    std::string names[kHostilePlayers];
    for (int i = 0; i < kHostilePlayers; ++i)
        names[i] = W(i % 3 == 0 ? "Игрок " : i % 3 == 1 ? "Маша-" : "Пётр Иванович ") + std::to_string(i);
    std::string text;
    uint64_t written = 0;
    int day = 0; // days from 1 January 2000
    for (int64_t sitting = 0; written < bytes; ++sitting) {
        if (sitting % 40 == 0) day += 1 + random.Below(4);
        if (random.Below(200) == 0) day = day > 3000 ? day - 1 - random.Below(3000) : day;
        // A calendar of 28-day months keeps the stamp simple and valid.
        char stamp[40];
        std::snprintf(stamp, sizeof stamp, " :> %02d.%02d.%04d %02d:%02d:%02d\r\n", day % 28 + 1, day / 28 % 12 + 1,
                      2000 + day / 336, static_cast<int>(sitting % 24), static_cast<int>(sitting / 24 % 60),
                      static_cast<int>(sitting % 60));
        text += names[random.Below(kHostilePlayers)];
        text += stamp;
        if (random.Below(2) == 0) {
            const int32_t c = random.Below(kHostileCombos);
            text += params + std::to_string(10 + c % 90) + "; dlinay = " + std::to_string(10 + c / 90 % 90) +
                    "; delta = " + std::to_string(5 + c / 8100 % 11) + "; zazor = " + std::to_string(c % 5) +
                    "; count = " + std::to_string(1 + c / 89100) + "\r\n";
        }
        for (int r = 1 + random.Below(40); r > 0; --r) text += random.Below(2) ? won : lost;
        if (text.size() >= (1u << 20)) {
            if (std::fwrite(text.data(), 1, text.size(), out) != text.size()) return false;
            written += text.size();
            text.clear();
        }
    }
    return std::fwrite(text.data(), 1, text.size(), out) == text.size();
}

} // namespace zk::bench
