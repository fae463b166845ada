#include "stats/Training.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/Cp1251.h"

using namespace zk;

namespace {

// A run of results from a tolerance: each row a result ('W', 'L'), or '+'
// and '-' for turning the training on and off, or 'D' for the dialog
// setting the tolerance to the next value given.
struct TRun {
    const char* what;
    int32_t zazor;
    int32_t delta;
    std::string events;
    std::vector<int32_t> after; // the tolerance after each result
};

} // namespace

TEST(TrainingStaircase, TwoWinsDownOneLossUpWithinTheDialogsLimits) {
    const TRun runs[] = {
        {"off: nothing moves", 3, 20, "WWWL", {3, 3, 3, 3}},
        {"two wins down, a loss up", 3, 20, "+WWWL", {3, 2, 2, 3}},
        {"a loss starts the count again", 3, 20, "+WLWW", {3, 4, 4, 3}},
        {"not below 0", 1, 20, "+WWWWWW", {1, 0, 0, 0, 0, 0}},
        {"not above (delta div 2) - 1", 8, 20, "+LLLW", {9, 9, 9, 9}},
        {"delta 5: the limit is 1", 0, 5, "+LLWW", {1, 1, 1, 0}},
        {"off in the middle keeps the tolerance", 3, 20, "+WW-WW", {3, 2, 2, 2}},
        {"on again starts the count again", 3, 20, "+W-+WW", {3, 3, 2}},
        {"beyond the limit (a hand edit): a loss keeps it, wins bring it down", 40, 20, "+LWW", {40, 40, 39}},
    };
    for (const TRun& run : runs) {
        TTrainingStaircase training;
        int32_t zazor = run.zazor;
        std::vector<int32_t> after;
        for (const char e : run.events) {
            if (e == '+' || e == '-') {
                training.SetOn(e == '+');
                continue;
            }
            if (const auto next = training.Result(e == 'W', zazor, run.delta)) zazor = *next;
            after.push_back(zazor);
        }
        EXPECT_EQ(after, run.after) << run.what;
    }
}

TEST(TrainingStaircase, TheDialogStartsTheCountAgain) {
    TTrainingStaircase training;
    training.SetOn(true);
    EXPECT_FALSE(training.Result(true, 5, 20));
    EXPECT_EQ(training.WinsToStep(), 1);
    training.ToleranceSet(); // the dialog set 7
    EXPECT_EQ(training.WinsToStep(), 2);
    EXPECT_FALSE(training.Result(true, 7, 20));
    EXPECT_EQ(training.Result(true, 7, 20), 6);
}

TEST(TrainingStaircase, TheLineSaysTheToleranceAndTheWinsToGo) {
    TTrainingStaircase training;
    EXPECT_EQ(TrainingLine(training, 3), "");
    training.SetOn(true);
    EXPECT_EQ(Utf8FromCp1251(TrainingLine(training, 3)), "Тренировка: погрешность 3 пикс.; побед до шага вниз: 2");
    (void)training.Result(true, 3, 20);
    EXPECT_EQ(Utf8FromCp1251(TrainingLine(training, 3)), "Тренировка: погрешность 3 пикс.; побед до шага вниз: 1");
    EXPECT_EQ(Utf8FromCp1251(TrainingLine(training, 0)), "Тренировка: погрешность 0 пикс. (меньше некуда)");
}

// A player whose placed square is off the cell's centre by a random error
// of a known spread on each axis wins when the error is within the
// tolerance on both. Two down, one up settles where a round is won with
// probability 1/sqrt(2), that is where one axis is within the tolerance with
// probability 2^(-1/4): the tolerance z with erf(z / (sigma sqrt 2)) =
// 0.8409, z = 1.409 sigma for a normal error. Over the last 100 of 200
// rounds the mean tolerance is that within a pixel, for each spread.
TEST(TrainingStaircase, ASimulatedPlayerSettlesAtThePrecisionTheRulePredicts) {
    for (const double sigma : {1.5, 3.0, 5.0}) {
        double mean = 0;
        constexpr int kPlayers = 20;
        for (int player = 0; player < kPlayers; ++player) {
            std::mt19937 gen(static_cast<unsigned>(1000 * sigma) + static_cast<unsigned>(player));
            std::normal_distribution<double> error(0.0, sigma);
            TTrainingStaircase training;
            training.SetOn(true);
            int32_t zazor = 9;
            double sum = 0;
            for (int round = 0; round < 200; ++round) {
                const double ex = std::round(error(gen)), ey = std::round(error(gen));
                const bool won = std::abs(ex) <= zazor && std::abs(ey) <= zazor;
                if (const auto next = training.Result(won, zazor, 20)) zazor = *next;
                if (round >= 100) sum += zazor;
            }
            mean += sum / 100 / kPlayers;
        }
        EXPECT_NEAR(mean, 1.409 * sigma, 1.0) << "sigma " << sigma;
    }
}
