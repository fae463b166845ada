#include "common/KeyWatcher.h"

#include <gtest/gtest.h>

#include <set>

using namespace zk;

namespace {

// A keyboard and a clock that the test moves by hand.
struct Bench {
    std::set<int> down;
    double seconds = 0;
    TKeyWatch watch;

    Bench() { StartWatch(watch, Now()); }
    TDateTime Now() const { return seconds * OneSecond; }
    bool Tick() {
        return WatchTimerTick(
            watch, [this](int key) { return down.count(key) > 0; }, [this] { return Now(); });
    }
    // Presses a key for one poll, then lets it go and polls again 10 ms later.
    bool Type(int key, bool shift = false) {
        if (shift) down.insert(vk::Shift);
        down.insert(key);
        bool opened = Tick();
        down.erase(key);
        down.erase(vk::Shift);
        seconds += 0.01;
        opened = Tick() || opened;
        return opened;
    }
    int Accepted() const {
        int n = 0;
        while (n < KeyStepCount && watch.KeyFlags[static_cast<size_t>(n)]) ++n;
        return n;
    }
};

// The key of a step as typed: a capital letter, or a digit of the row or the
// keypad.
int StepKey(int step, bool keypad = false) {
    const char c = KeySequence()[static_cast<size_t>(step)];
    if (step < FirstDigitStep) return c;
    return (keypad ? vk::Numpad0 : vk::Digit0) + (c - '0');
}

// Types steps from..to-1; gives whether the window opened on the last one.
bool TypeSteps(Bench& b, int from, int to, bool keypad = false) {
    bool opened = false;
    for (int k = from; k < to; ++k) {
        opened = b.Type(StepKey(k, keypad), k == 0);
        if (k + 1 < to) {
            EXPECT_FALSE(opened) << "opened early at step " << k;
        }
        b.seconds += 1;
    }
    return opened;
}

} // namespace

TEST(KeyWatcher, AllFlagsSetClampsTheRange) {
    const bool f[5] = {true, true, false, true, true};
    const struct {
        int from, to;
        bool expected;
    } cases[] = {
        {0, 1, true},   {0, 2, false}, {3, 4, true},  {-7, 1, true}, {3, 99, true},
        {-1, 99, false}, {2, 2, false}, {4, 4, true}, {3, 2, true},  {9, 0, true},
        {5, 9, true},   {-3, -1, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AllFlagsSet(f, 5, c.from, c.to), c.expected) << c.from << ".." << c.to;
}

TEST(KeyWatcher, TheKeysHaveTheRequiredForm) {
    for (int k = 0; k < KeyStepCount; ++k) {
        const char c = KeySequence()[static_cast<size_t>(k)];
        if (k < FirstDigitStep) {
            EXPECT_TRUE(c >= 'A' && c <= 'Z') << k;
        } else {
            EXPECT_TRUE(c >= '0' && c <= '9') << k;
        }
    }
}

TEST(KeyWatcher, TheWholeSequenceOpensWithDigitsFromEitherRow) {
    for (bool keypad : {false, true}) {
        Bench b;
        EXPECT_TRUE(TypeSteps(b, 0, KeyStepCount, keypad)) << "keypad " << keypad;
        EXPECT_EQ(b.Accepted(), 0) << "the flags are cleared on completion";
        // Opening again needs the whole sequence again.
        EXPECT_FALSE(TypeSteps(b, 1, KeyStepCount, keypad));
        EXPECT_TRUE(TypeSteps(b, 0, KeyStepCount, keypad));
    }
}

TEST(KeyWatcher, ShiftIsNeededAtTheStartOnly) {
    Bench b;
    b.Type(StepKey(0));
    EXPECT_EQ(b.Accepted(), 0);
    b.Type(vk::Shift);
    EXPECT_EQ(b.Accepted(), 0);
    // Shift held through the whole sequence is no obstacle.
    b.down.insert(vk::Shift);
    bool opened = false;
    for (int k = 0; k < KeyStepCount; ++k) {
        b.down.insert(StepKey(k, k % 2 == 0));
        opened = b.Tick();
        b.down.erase(StepKey(k, k % 2 == 0));
        b.seconds += 0.5;
        b.Tick();
    }
    EXPECT_TRUE(opened);
}

TEST(KeyWatcher, APauseOfFiveSecondsClearsTheProgress) {
    {
        Bench b; // step 0 accepted at exactly 0 s, then a pause of exactly 5 s
        b.down = {vk::Shift, StepKey(0)};
        b.Tick();
        b.down.clear();
        EXPECT_EQ(b.Accepted(), 1);
        b.seconds = 5;
        b.down = {StepKey(1)}; // the time-out ends the tick before step 1
        b.Tick();
        EXPECT_EQ(b.Accepted(), 0);
        b.Tick();
        EXPECT_EQ(b.Accepted(), 0);
    }
    {
        Bench b; // just under five seconds keeps it
        TypeSteps(b, 0, 4);
        b.seconds += 3.98;
        b.Tick();
        EXPECT_EQ(b.Accepted(), 4);
        EXPECT_TRUE(TypeSteps(b, 4, KeyStepCount));
    }
    {
        Bench b; // after a time-out the sequence starts again with step 0
        TypeSteps(b, 0, 9);
        b.seconds += 6;
        b.Tick();
        EXPECT_EQ(b.Accepted(), 0);
        EXPECT_FALSE(TypeSteps(b, 9, KeyStepCount));
        EXPECT_TRUE(TypeSteps(b, 0, KeyStepCount));
    }
}

TEST(KeyWatcher, KeysOutOfOrderNeitherAdvanceNorReset) {
    Bench b;
    TypeSteps(b, 0, 3);
    for (int key : {StepKey(5), StepKey(10, true), int{'Q'}, int{'9'}, vk::Escape, vk::Numpad0 + 8}) {
        b.Type(key);
        EXPECT_EQ(b.Accepted(), 3) << key;
    }
    // A repeated start step leaves the later flags alone.
    b.Type(StepKey(0), true);
    EXPECT_EQ(b.Accepted(), 3);
    EXPECT_TRUE(TypeSteps(b, 3, KeyStepCount));
}

TEST(KeyWatcher, AHeldKeyKeepsTheTimeOutAway) {
    Bench b;
    TypeSteps(b, 0, 3);
    b.down = {StepKey(2)};
    for (int i = 0; i < 1200; ++i) { // 12 s of polls every 10 ms
        b.seconds += 0.01;
        b.Tick();
    }
    b.down.clear();
    EXPECT_EQ(b.Accepted(), 3);
    b.seconds += 4.5;
    EXPECT_TRUE(TypeSteps(b, 3, KeyStepCount));
}

TEST(KeyWatcher, FlagsSetInATickCountForTheLaterStepsOfThatTick) {
    Bench b;
    b.down.insert(vk::Shift);
    for (int k = 0; k < KeyStepCount; ++k) b.down.insert(StepKey(k));
    EXPECT_TRUE(b.Tick());
    EXPECT_EQ(b.Accepted(), 0);
}
