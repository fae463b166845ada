#include "common/KeyWatcher.h"

#include <gtest/gtest.h>

#include <set>

using namespace zk;

namespace {

// A keyboard and a clock that the test moves by hand, and the watcher in one
// of its two forms: polled, the rules looked at on every Poll as a timer
// every 10 ms would; or woken, as the front-ends drive it, at every change of
// the keys and when the timer set for its deadline fires, and never else.
// Every rule of the sequence must come out the same in both.
struct Bench {
    explicit Bench(bool isWoken = false) : woken(isWoken) {
        if (woken)
            watcher.Start(Now(), Down());
        else
            StartWatch(watch, Now());
    }
    bool woken;
    std::set<int> down;
    double seconds = 0;
    TKeyWatch watch;
    TKeyWatcher watcher;
    double lastWake = 0; // in seconds
    int wakes = 0;
    int opened = 0;

    TDateTime Now() const { return seconds * OneSecond; }
    TKeyDown Down() const {
        return [this](int key) { return down.count(key) > 0; };
    }
    const TKeyWatch& Watch() const { return woken ? watcher.Watch() : watch; }

    void Wake() {
        ++wakes;
        lastWake = seconds;
        // The author window opened by the last completion has closed since.
        if (watcher.Paused() ? watcher.Resume(Now(), Down()) : watcher.Wake(Now(), Down())) ++opened;
    }
    // Time goes on to `s`; the woken watcher's timer fires on its way.
    void Until(double s) {
        while (woken) {
            const auto deadline = watcher.NextDeadline();
            if (!deadline) break;
            const double fires = lastWake + MillisecondsUntil(*deadline, lastWake * OneSecond) / 1000.0;
            if (fires > s) break;
            seconds = fires;
            Wake();
        }
        seconds = s;
    }
    void Keys(std::set<int> keys) {
        down = std::move(keys);
        if (woken) Wake();
    }
    void Press(int key) {
        auto keys = down;
        keys.insert(key);
        Keys(keys);
    }
    void Release(int key) {
        auto keys = down;
        keys.erase(key);
        Keys(keys);
    }
    // The polled watcher's timer fires.
    void Poll() {
        if (!woken && WatchTimerTick(watch, Down(), [this] { return Now(); })) ++opened;
    }
    // Presses a key (with Shift) for one poll, lets it go, and polls again
    // 10 ms later.
    void Type(int key, bool shift = false) {
        if (shift) Press(vk::Shift);
        Press(key);
        Poll();
        Release(key);
        if (shift) Release(vk::Shift);
        Until(seconds + 0.01);
        Poll();
    }
    int Accepted() const {
        int n = 0;
        while (n < KeyStepCount && Watch().KeyFlags[static_cast<size_t>(n)]) ++n;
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

// Types steps from..to-1, a second apart; gives whether the window opened on
// the last one, and on no earlier one.
bool TypeSteps(Bench& b, int from, int to, bool keypad = false) {
    const int before = b.opened;
    for (int k = from; k < to; ++k) {
        b.Type(StepKey(k, keypad), k == 0);
        if (k + 1 < to) {
            EXPECT_EQ(b.opened, before) << "opened early at step " << k;
        }
        b.Until(b.seconds + 1);
    }
    return b.opened == before + 1;
}

class KeySequenceRules : public ::testing::TestWithParam<bool> {};
INSTANTIATE_TEST_SUITE_P(Watcher, KeySequenceRules, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Woken" : "Polled"; });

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

TEST_P(KeySequenceRules, TheWholeSequenceOpensWithDigitsFromEitherRow) {
    for (bool keypad : {false, true}) {
        Bench b(GetParam());
        EXPECT_TRUE(TypeSteps(b, 0, KeyStepCount, keypad)) << "keypad " << keypad;
        EXPECT_EQ(b.Accepted(), 0) << "the flags are cleared on completion";
        // Opening again needs the whole sequence again.
        EXPECT_FALSE(TypeSteps(b, 1, KeyStepCount, keypad));
        EXPECT_TRUE(TypeSteps(b, 0, KeyStepCount, keypad));
    }
}

TEST_P(KeySequenceRules, ShiftIsNeededAtTheStartOnly) {
    Bench b(GetParam());
    b.Type(StepKey(0));
    EXPECT_EQ(b.Accepted(), 0);
    b.Type(vk::Shift);
    EXPECT_EQ(b.Accepted(), 0);
    // Shift held through the whole sequence is no obstacle.
    b.Press(vk::Shift);
    for (int k = 0; k < KeyStepCount; ++k) {
        b.Press(StepKey(k, k % 2 == 0));
        b.Poll();
        b.Release(StepKey(k, k % 2 == 0));
        b.Until(b.seconds + 0.5);
        b.Poll();
    }
    EXPECT_EQ(b.opened, 1);
}

TEST_P(KeySequenceRules, APauseOfFiveSecondsClearsTheProgress) {
    {
        Bench b(GetParam()); // step 0 accepted at exactly 0 s, then a pause of exactly 5 s
        b.Keys({vk::Shift, StepKey(0)});
        b.Poll();
        b.Keys({});
        EXPECT_EQ(b.Accepted(), 1);
        b.Until(5);
        b.Keys({StepKey(1)}); // the time-out ends the tick before step 1
        b.Poll();
        EXPECT_EQ(b.Accepted(), 0);
        b.Poll();
        EXPECT_EQ(b.Accepted(), 0);
    }
    {
        Bench b(GetParam()); // just under five seconds keeps it
        TypeSteps(b, 0, 4);
        b.Until(b.seconds + 3.98);
        b.Poll();
        EXPECT_EQ(b.Accepted(), 4);
        EXPECT_TRUE(TypeSteps(b, 4, KeyStepCount));
    }
    {
        Bench b(GetParam()); // after a time-out the sequence starts again with step 0
        TypeSteps(b, 0, 9);
        b.Until(b.seconds + 6);
        b.Poll();
        EXPECT_EQ(b.Accepted(), 0);
        EXPECT_FALSE(TypeSteps(b, 9, KeyStepCount));
        EXPECT_TRUE(TypeSteps(b, 0, KeyStepCount));
    }
}

TEST_P(KeySequenceRules, KeysOutOfOrderNeitherAdvanceNorReset) {
    Bench b(GetParam());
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

// The time-out counts from the moment the held key is let go, not from its
// press.
TEST_P(KeySequenceRules, AHeldKeyKeepsTheTimeOutAway) {
    Bench b(GetParam());
    TypeSteps(b, 0, 3);
    b.Keys({StepKey(2)});
    for (int i = 0; i < 1200; ++i) { // 12 s of polls every 10 ms
        b.Until(b.seconds + 0.01);
        b.Poll();
    }
    b.Keys({});
    EXPECT_EQ(b.Accepted(), 3);
    b.Until(b.seconds + 4.5);
    b.Poll();
    EXPECT_EQ(b.Accepted(), 3);
    EXPECT_TRUE(TypeSteps(b, 3, KeyStepCount));
}

TEST_P(KeySequenceRules, FlagsSetInATickCountForTheLaterStepsOfThatTick) {
    Bench b(GetParam());
    std::set<int> all{vk::Shift};
    for (int k = 0; k < KeyStepCount; ++k) all.insert(StepKey(k));
    b.Keys(all);
    b.Poll();
    EXPECT_GE(b.opened, 1);
    EXPECT_EQ(b.Accepted(), 0);
}

// Woken only when a key changes or the deadline comes: nothing at rest, one
// wake for the time-out after typing, one every five seconds while the key of
// an accepted step is held.
TEST(KeyWatcher, TheWokenWatcherSleepsWhileNothingHappens) {
    Bench b(true);
    EXPECT_FALSE(b.watcher.NextDeadline());
    b.Until(3600);
    EXPECT_EQ(b.wakes, 0);

    b.Type(StepKey(0), true);
    b.Type(StepKey(1));
    const int typed = b.wakes;
    ASSERT_TRUE(b.watcher.NextDeadline());
    EXPECT_NEAR(*b.watcher.NextDeadline() / OneSecond, b.seconds - 0.01 + 5, 1e-6)
        << "five seconds after the last accepted key";
    b.Until(b.seconds + 60);
    EXPECT_EQ(b.wakes, typed + 1) << "one wake for the time-out";
    EXPECT_EQ(b.Accepted(), 0);
    EXPECT_FALSE(b.watcher.NextDeadline());

    b.Type(StepKey(0), true);
    b.Press(StepKey(1));
    const int held = b.wakes;
    b.Until(b.seconds + 60);
    EXPECT_EQ(b.wakes, held + 12);
    EXPECT_EQ(b.Accepted(), 2);
    // Keys that belong to no step wake it, and change nothing.
    b.Type('Q');
    b.Type(vk::Escape);
    EXPECT_EQ(b.Accepted(), 2);
}

// Between the completion and the window's closing the keys are not watched;
// afterwards only the keys as they are then count.
TEST(KeyWatcher, TheWokenWatcherPausesWhileTheWindowIsOpen) {
    TKeyWatcher w;
    std::set<int> down;
    const TKeyDown keys = [&](int key) { return down.count(key) > 0; };
    w.Start(0, keys);
    bool opened = false;
    for (int k = 0; k < KeyStepCount; ++k) {
        down = {StepKey(k)};
        if (k == 0) down.insert(vk::Shift);
        opened = w.Wake(k * OneSecond, keys);
        if (k + 1 < KeyStepCount) {
            ASSERT_FALSE(opened) << k;
        }
    }
    ASSERT_TRUE(opened);
    EXPECT_TRUE(w.Paused());
    EXPECT_FALSE(w.NextDeadline());
    down = {vk::Shift, StepKey(0)};
    EXPECT_FALSE(w.Wake(20 * OneSecond, keys));
    EXPECT_FALSE(w.Watch().KeyFlags[0]) << "a key typed while the window is open does not count";
    down.clear();
    EXPECT_FALSE(w.Resume(30 * OneSecond, keys));
    EXPECT_FALSE(w.Paused());
    EXPECT_FALSE(w.NextDeadline());
}

TEST(KeyWatcher, MillisecondsUntilADeadlineRoundUp) {
    const struct {
        double deadline, now; // seconds
        int ms;
    } cases[] = {{5, 0, 5000}, {5, 4.9995, 1}, {5, 5, 1}, {5, 9, 1}, {1e9, 0, 2147483647}, {5.0004, 0, 5001}};
    for (const auto& c : cases)
        EXPECT_NEAR(MillisecondsUntil(c.deadline * OneSecond, c.now * OneSecond), c.ms, c.ms == 5000 ? 1 : 0)
            << c.deadline << " " << c.now;
}
