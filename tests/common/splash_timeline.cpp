/*
 * Checks the splash window's timed course and the plan of what it displays. A simulated clock
 * steps through milliseconds, delivers both timers' ticks to the timeline and keeps a frame of its
 * state per millisecond, which a test compares with a table; other tests call the ticks directly,
 * with no clock. The order is Start, then Timer1 ticks until one returns true to ask for the game,
 * then GameClosed, after which further Timer1 ticks fade the window to its end. The plan tests
 * share the application title, which is global state.
 */
#include "common/SplashTimeline.h"

#include <gtest/gtest.h>

#include <map>

#include "common/App.h"
#include "common/Cp1251.h"
#include "tests/common/picture_size.h"

using namespace zk;

namespace {

// What the window shows at one millisecond.
struct TFrame {
    int blend;
    bool text;
    bool ended;
};

// The timeline driven the way a front-end drives it, by two timers that fire
// on the millisecond at their intervals (a timer restarted by a tick counts
// from that tick). The game window stays open for gameMs.
struct TRun {
    TSplashTimeline timeline;
    int gameShown = 0;
    // Both times stay -1 until a Timer1 tick asks for the game.
    int gameOpenedAt = -1;
    int gameClosedAt = -1;
    std::map<int, TFrame> frames; // by ms since start, after that ms's ticks

    // The run stops at the timeline's end or after untilMs, whichever comes first, so untilMs has
    // to cover the game's time as well.
    explicit TRun(int gameMs, int untilMs = 10000) {
        timeline.Start();
        int now = 0;
        int next1 = timeline.Timer1Interval(), next2 = -1;
        bool timer1 = timeline.Timer1Enabled(), timer2 = false;
        for (; now <= untilMs; ++now) {
            // The enabled flags are those left by the preceding millisecond. When both timers are
            // due together, as 500 ms after the game closes, the frame is taken after both ticks.
            if (timer2 && now == next2) {
                timeline.Timer2Tick();
                next2 = now + timeline.Timer2Interval();
            }
            if (timer1 && now == next1) {
                if (timeline.Timer1Tick(false)) {
                    EXPECT_FALSE(timeline.Timer1Enabled()) << "Timer1 is off while the game runs";
                    ++gameShown;
                    gameOpenedAt = now;
                    // The clock jumps over the game, so no frames exist for the time it is open;
                    // with 20000 ms they go from 2999 straight to 23000. Both timers then count
                    // from the closing.
                    now += gameMs;
                    gameClosedAt = now;
                    timeline.GameClosed();
                    next2 = now + timeline.Timer2Interval();
                }
                // The interval is read after the tick, so the change from 3000 to 5 ms takes
                // effect at once.
                next1 = now + timeline.Timer1Interval();
            }
            timer1 = timeline.Timer1Enabled();
            timer2 = timeline.Timer2Enabled();
            frames[now] = {timeline.BlendValue(), timeline.TextShown(), timeline.Ended()};
            // Leaving here makes the last key in frames the millisecond of the end.
            if (timeline.Ended()) break;
        }
    }
};

} // namespace

TEST(SplashTimeline, CreatedOpaqueWithTheTextHiddenAndTheTimersOff) {
    TSplashTimeline t;
    EXPECT_FALSE(t.Timer1Enabled());
    EXPECT_EQ(t.Timer1Interval(), 3000);
    EXPECT_FALSE(t.Timer2Enabled());
    EXPECT_EQ(t.Timer2Interval(), 500);
    EXPECT_EQ(t.BlendValue(), 255);
    EXPECT_FALSE(t.TextShown());
    EXPECT_FALSE(t.GameShown());
    EXPECT_FALSE(t.Ended());
}

TEST(SplashTimeline, ThreeSecondsTheGameThenTwoHundredFiftyFiveStepsWithTheTextBlinking) {
    for (int gameMs : {0, 20000}) {
        // With the 20 s game the end comes at 23000 + 1270 = 24270 ms, past the default limit of
        // 10000.
        TRun run(gameMs, 30000);
        EXPECT_EQ(run.gameShown, 1) << "the game window opens once only";
        EXPECT_EQ(run.gameOpenedAt, 3000);
        const int t0 = run.gameClosedAt;
        ASSERT_EQ(t0, 3000 + gameMs);
        // ms since start before the game, since its closing (time 0) after it.
        const struct {
            // After the game the blend is 254 less one for every full 5 ms: at 499 ms 99 steps
            // have passed, giving 155, and at 1270 ms 254 steps, giving 0. The text toggles every
            // 500 ms.
            int ms;
            bool afterGame;
            TFrame frame;
        } rows[] = {
            {0, false, {255, false, false}},    {2999, false, {255, false, false}},
            {0, true, {254, false, false}},     {4, true, {254, false, false}},
            {5, true, {253, false, false}},     {499, true, {255 - 1 - 99, false, false}},
            {500, true, {254 - 100, true, false}}, {999, true, {255 - 1 - 199, true, false}},
            {1000, true, {254 - 200, false, false}}, {1269, true, {1, false, false}},
            {1270, true, {0, false, true}},
        };
        for (const auto& r : rows) {
            const int at = r.afterGame ? t0 + r.ms : r.ms;
            // A missing frame stops the test here, before at() would throw.
            ASSERT_TRUE(run.frames.count(at)) << at;
            const TFrame& f = run.frames.at(at);
            EXPECT_EQ(f.blend, r.frame.blend) << gameMs << " game ms, at " << at;
            EXPECT_EQ(f.text, r.frame.text) << gameMs << " game ms, at " << at;
            EXPECT_EQ(f.ended, r.frame.ended) << gameMs << " game ms, at " << at;
        }
        EXPECT_EQ(run.frames.rbegin()->first, t0 + 1270) << "the end comes in the 254th tick after time 0";
        EXPECT_FALSE(run.timeline.Timer1Enabled());
        EXPECT_FALSE(run.timeline.Timer2Enabled());
    }
}

TEST(SplashTimeline, EveryTickAfterTheGameIsOneStepAndNoneAfterTheEnd) {
    TSplashTimeline t;
    t.Start();
    ASSERT_TRUE(t.Timer1Tick(false));
    t.GameClosed();
    EXPECT_TRUE(t.GameShown());
    EXPECT_TRUE(t.Timer1Enabled());
    EXPECT_EQ(t.Timer1Interval(), 5);
    EXPECT_TRUE(t.Timer2Enabled());
    EXPECT_EQ(t.BlendValue(), 254) << "the first step is in the returning tick";
    int ticks = 0;
    while (!t.Ended()) {
        EXPECT_FALSE(t.Timer1Tick(false)) << "the game does not open again";
        ++ticks;
        // Bounds the loop, so a timeline that never ends fails instead of hanging.
        ASSERT_LE(ticks, 254);
    }
    EXPECT_EQ(ticks, 254);
    // Ticks that still arrive, with the game window hidden or visible.
    for (bool visible : {false, true}) {
        // The blend must stay at 0 rather than go below it.
        EXPECT_FALSE(t.Timer1Tick(visible));
        EXPECT_EQ(t.BlendValue(), 0);
    }
}

// A visible game window holds back only the request for the game: the tick still takes a fade
// step, and the request stays open for a later tick.
TEST(SplashTimeline, NoGameWhileTheGameWindowIsAlreadyVisible) {
    TSplashTimeline t;
    t.Start();
    EXPECT_FALSE(t.Timer1Tick(true));
    EXPECT_FALSE(t.GameShown());
    EXPECT_EQ(t.BlendValue(), 254);
    EXPECT_TRUE(t.Timer1Tick(false)) << "a later tick with the game window hidden shows it";
}

TEST(SplashPlan, ThePictureFillsTheWindowAndTheClosingTextLiesOnItInRed) {
    SetApplicationTitle(W("Зоркубик"));
    const TSplashPlan plan = SplashPlan();
    EXPECT_EQ(Utf8FromCp1251(plan.Caption), "Зоркубик");
    EXPECT_EQ(plan.Client, (TSize{400, 300}));
    EXPECT_EQ(plan.Picture.Kind, TControlKind::Picture);
    EXPECT_EQ(plan.Picture.Name, "Image1");
    EXPECT_EQ(plan.Picture.Picture, "splash");
    EXPECT_EQ(plan.Picture.Bounds, (TRect{0, 0, 400, 300}));
    EXPECT_EQ(plan.Closing.Kind, TControlKind::Label);
    EXPECT_EQ(plan.Closing.Name, "Label1");
    EXPECT_EQ(Utf8FromCp1251(plan.Closing.Text), "Программа закрывается...");
    // Only the label's corner is checked, not its width or height.
    EXPECT_EQ(plan.Closing.Bounds.Left, 8);
    EXPECT_EQ(plan.Closing.Bounds.Top, 160);
    EXPECT_EQ(plan.Closing.FontPixels, 32);
    EXPECT_FALSE(plan.Closing.Bold);
    // Red is in the high byte here, unlike a Windows COLORREF, where this value would be blue.
    EXPECT_EQ(plan.Closing.Colour, 0xFF0000);
    SetApplicationTitle(W("Другая"));
    EXPECT_EQ(Utf8FromCp1251(SplashPlan().Caption), "Другая") << "the title of its time";
    // Puts back the title set at the start, since it outlives this test.
    SetApplicationTitle(W("Зоркубик"));
}

// The picture the plan names is the program's, of the window's size.
TEST(SplashPlan, ThePictureIsOfTheWindowsSize) {
    const TSplashPlan plan = SplashPlan();
    // A picture that cannot be read gives {-1, -1} and so fails the comparison too.
    EXPECT_EQ(test::PictureFileSize(plan.Picture.Picture), plan.Client);
}
