/*
 * Drives a game session by hand and checks what it paints and what it asks of its host. Time moves
 * only when a test moves the scripted clock, mostly through TickOnce, and the session compares
 * that clock with its NextStep. A round goes from the cubes through the noise to the search, a
 * press starts the answer animation, and its last tick judges the round and shows the banner. The
 * tests either play this path with scripted cells or set the state directly to begin at the
 * search. The settings are shared by reference, so a change made in a test reaches a session that
 * already exists.
 */
#include <gtest/gtest.h>

#include <functional>

#include "GameHarness.h"

using namespace zk;
using namespace zk::test;

namespace {

// Resets the shared settings on both sides of a test, because some tests write delta and zazor
// straight into them.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override { DefaultSettings(); }
    void TearDown() override { DefaultSettings(); }

    // Past the name prompt, with the records emptied.
    void Arrive(const std::string& name = W("Вася")) {
        // The first tick on a shown window asks for the name, writes the arrival and draws the
        // welcome screen. The history and the record of rests are kept, and tests rely on finding
        // the rest there.
        host.nameAnswer = name;
        TickOnce(session, host);
        Forget();
    }
    // Leaves the history, the rests, the keys and the queued cells alone; a test that compares
    // those has to clear them itself or count from a known size.
    void Forget() {
        field.ops.clear();
        host.calls.clear();
        host.statuses.clear();
    }
    // Ticks until the state leaves `state`; returns how many it took.
    int TicksWhile(const std::string& state, int limit = 1000) {
        // The limit ends the loop if the state never changes; the result is then the limit itself.
        int n = 0;
        while (session.State == state && n < limit) {
            TickOnce(session, host);
            ++n;
        }
        return n;
    }
    // A search over the given cell, as if the cube phase had just ended.
    void Search(int32_t column, int32_t row) {
        // Bypasses the cube phase, so the pointer is not hidden, no random cell is drawn, and
        // PointX and PointY keep whatever an earlier round left in them.
        session.State = StateSearch();
        session.CubeX = column;
        session.CubeY = row;
    }

    // The host and the field come before the session because it is constructed from them and
    // destroyed before them.
    TScriptHost host;
    TRecordingField field;
    TGameSession session{host, field, test::Settings()};
};

// The name is already in CP1251 and is used as it is, while the message is a source literal and is
// converted. An empty name still leaves the exclamation mark and the line break.
std::string Status(const std::string& name, const char* message) { return name + "!\r" + W(message); }

TEST_F(SessionTest, StartsIdleWithNothingSet) {
    EXPECT_EQ(session.State, "0");
    EXPECT_TRUE(session.PlayerName.empty());
    // The or of the five numbers is zero exactly when each of them is zero.
    EXPECT_EQ(session.CubeX | session.CubeY | session.PointX | session.PointY | session.Counter, 0);
    EXPECT_EQ(session.NextStep, 0.0);
}

// The bytes are spelled out so that the check does not lean on the text conversion used in the
// other tests.
TEST_F(SessionTest, StatesAreTheExactTexts) {
    EXPECT_EQ(StateIdle(), "0");
    EXPECT_EQ(StatePlay(), "\xE8\xE3\xF0\xE0");
    EXPECT_EQ(StateSearch(), "\xE8\xF9\xE8");
    EXPECT_EQ(StateAnswer(), "\xEE\xF2\xE2\xE5\xF2");
    EXPECT_EQ(StateWon(), "\xEF\xEE\xE1\xE5\xE4\xE0");
    EXPECT_EQ(StateLost(), "\xEF\xEE\xF0\xE0\xE6\xE5\xED\xE8\xE5");
}

// An empty answer is replaced by a default name, any other is taken as given. The three ticks all
// find the session idle, and each stops and restarts the ticks; the first alone asks for the name
// between the two. NewGame and GoIdle add no calls.
TEST_F(SessionTest, NameIsAskedOnceWithTicksStoppedAndTheArrivalWritten) {
    struct Case {
        const char* answer;
        const char* name;
    };
    for (const Case& c : {Case{"", "Игрок"}, Case{"Вася", "Вася"}}) {
        TScriptHost h;
        TRecordingField f;
        TGameSession s(h, f, test::Settings());
        h.nameAnswer = W(c.answer);
        s.Tick();
        s.Tick();
        s.NewGame();
        s.GoIdle();
        s.Tick();
        EXPECT_EQ(s.PlayerName, W(c.name));
        EXPECT_EQ(h.calls, (std::vector<std::string>{"StopTicks", "AskName", "StartTicks", "StopTicks",
                                                     "StartTicks", "StopTicks", "StartTicks"}));
        // One line after three ticks and two commands: the arrival is written together with the
        // name, not at each return to the welcome screen.
        EXPECT_EQ(h.history, std::vector<std::string>{W(c.name) + " :> 22.12.2026 05:00:00"});
    }
}

// The host is told when the ticks may rest (the screen as no further tick
// would change it) and when an event ends the rest.
TEST_F(SessionTest, TicksRestOnAStillScreenAndWakeAtEachEventThatMayChangeIt) {
    // A hidden window must not be put to rest, since the name has not been asked and nothing has
    // been drawn yet.
    host.shown = false;
    TickOnce(session, host);
    EXPECT_TRUE(host.rests.empty()) << "no rest before the window shows";
    host.shown = true;
    Arrive();
    // Arrive keeps the record of rests, so the one report from its tick is still here.
    EXPECT_EQ(host.rests, std::vector<bool>{true});
    EXPECT_TRUE(session.Resting());
    // The scripted host only notes the rest, so a test can go on ticking during it. A further idle
    // tick must not report the rest again.
    TickOnce(session, host);
    EXPECT_EQ(host.rests, std::vector<bool>{true}) << "told once";

    const struct {
        const char* what;
        std::function<void()> event;
    } events[] = {
        {"back to the welcome screen", [&] { session.GoIdle(); }},
        {"the field laid out anew", [&] { session.FieldChanged(); }},
    };
    for (const auto& e : events) {
        SCOPED_TRACE(e.what);
        host.rests.clear();
        // The event itself ends the rest, even a GoIdle on a screen that is already idle. The next
        // tick draws the screen again and starts a new rest.
        e.event();
        EXPECT_EQ(host.rests, std::vector<bool>{false});
        EXPECT_FALSE(session.Resting());
        TickOnce(session, host);
        EXPECT_EQ(host.rests, (std::vector<bool>{false, true}));
    }
    host.rests.clear();
    session.PointerMoved(30, 40);
    session.PointerPressed(30, 40);
    EXPECT_TRUE(host.rests.empty()) << "the pointer changes nothing on the welcome screen";

    // A round does not rest from its first cube to its last answer step; its
    // banner does, won or lost.
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        host.rests.clear();
        // Four cubes take a column and a row each, hence eight numbers. The last cube is at cell
        // 3,4, which is pixel 30,40 at delta 10, so a press there wins and one at 0,40 loses.
        host.cells = {3, 4, 3, 4, 3, 4, 3, 4};
        session.NewGame();
        EXPECT_EQ(host.rests, std::vector<bool>{false});
        TicksWhile(StatePlay());
        ASSERT_EQ(session.State, StateSearch());
        session.PointerMoved(won ? 30 : 0, 40);
        session.PointerPressed(won ? 30 : 0, 40);
        TicksWhile(StateAnswer());
        EXPECT_EQ(session.State, won ? StateWon() : StateLost());
        // The wake comes from NewGame and the rest from the tick that judges the round; nothing
        // may be reported in between, however long the round lasts.
        EXPECT_EQ(host.rests, (std::vector<bool>{false, true}));
    }
}

TEST_F(SessionTest, IdleTickDrawsTheWelcomeAndSetsBothLines) {
    struct Case {
        int32_t w, h;
        int32_t welcomeX, titleX, titleY;
    };
    // The welcome starts 145 pixels left of the middle and the title 135 left and 30 above it: at
    // 500 by 450 that gives 105, 115 and 195. On a 50 by 50 field these would be negative, and 0,
    // 0 and 40 are used instead.
    for (const Case& c : {Case{500, 450, 105, 115, 195}, Case{50, 50, 0, 0, 40}, Case{3000, 3000, 1355, 1365, 1470}}) {
        field.width = c.w;
        field.height = c.h;
        Forget();
        host.nameAnswer = W("Вася");
        // The clock is not moved: an idle tick draws whenever it comes, and it follows the field's
        // present size without being told of the change.
        session.Tick();
        ASSERT_EQ(field.ops.size(), 2u);
        const TOp& welcome = field.ops[0];
        const TOp& title = field.ops[1];
        EXPECT_EQ(welcome.kind, TOp::Text);
        EXPECT_EQ(welcome.text, W("Добро пожаловать в игру"));
        EXPECT_EQ(std::tie(welcome.x, welcome.y, welcome.colour, welcome.back, welcome.size),
                  std::make_tuple(c.welcomeX, 5, clBlue, clWhite, 18));
        EXPECT_EQ(title.text, W("Зоркубик"));
        EXPECT_EQ(std::tie(title.x, title.y, title.colour, title.back, title.size),
                  std::make_tuple(c.titleX, c.titleY, clRed, clLime, 40));
        EXPECT_EQ(host.statuses, std::vector<std::string>{Status(W("Вася"), "Выберите действие!")});
        // The two key lines are joined by a carriage return and spelled out as bytes in CP1251.
        EXPECT_EQ(host.keys, "F2 - \xED\xEE\xE2\xE0\xFF \xE8\xE3\xF0\xE0\rF5 - "
                             "\xEF\xE0\xF0\xE0\xEC\xE5\xF2\xF0\xFB \xE8\xE3\xF0\xFB");
    }
}

// The name is asked by an idle tick only. After an early NewGame the tick finds a round in
// progress, so there is no prompt, no arrival line, and the status starts with the bare
// exclamation mark.
TEST_F(SessionTest, CommandBeforeTheFirstTickLeavesTheNameEmpty) {
    session.NewGame();
    TickOnce(session, host);
    EXPECT_EQ(host.statuses, std::vector<std::string>{Status("", "Запомни положение кубика!")});
    EXPECT_TRUE(host.history.empty());
}

TEST_F(SessionTest, TickWhileNotShownDoesNothing) {
    host.shown = false;
    for (int i = 0; i < 3; ++i) {
        session.Tick();
        session.NewGame();
        // Drops anything NewGame painted, so that the final check speaks for the ticks and GoIdle.
        field.ops.clear();
        // A full second makes the next cube due, so the tick would have something to do if the
        // window were shown.
        host.now += OneSecond;
        session.Tick();
        session.GoIdle();
    }
    EXPECT_TRUE(field.ops.empty());
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(host.statuses.empty());
    EXPECT_TRUE(host.history.empty());
}

// count = 4: four cubes a second apart, six noise frames a tick apart, the
// search from the sixth frame's tick on.
TEST_F(SessionTest, CubePhaseShowsCubesThenSixNoiseFramesThenSearch) {
    Arrive();
    // Column and row in turn, one pair for each of the four cubes; NewGame itself takes the first
    // pair.
    host.cells = {3, 4, 7, 8, 1, 2, 3, 4};
    host.bits.Seed(99);
    // A twin of the host's generator with the same seed. It stays in step as long as the session
    // draws one bit for each cell, in the order the check below reads them.
    TRandom expectedBits;
    expectedBits.Seed(99);

    // The first cube appears at once and not on a tick: the field is cleared, the cube drawn, and
    // the next step set one second ahead.
    session.NewGame();
    ASSERT_EQ(field.ops.size(), 2u);
    EXPECT_EQ(field.ops[0].kind, TOp::Clear);
    EXPECT_EQ(std::tie(field.ops[1].x, field.ops[1].y, field.ops[1].colour, field.ops[1].inCells, field.ops[1].inset),
              std::make_tuple(3, 4, clRed, true, 0));
    EXPECT_EQ(session.Counter, 1);
    EXPECT_DOUBLE_EQ(session.NextStep, host.now + OneSecond);

    const int cubes[4][2] = {{3, 4}, {7, 8}, {1, 2}, {3, 4}};
    for (int cube = 1; cube < 4; ++cube) {
        field.ops.clear();
        // Nine ticks make 0.9009 seconds, still short of the step; the tenth brings 1.001 and
        // changes the cube. The old cell is painted white before the new one is painted red.
        for (int t = 0; t < 9; ++t) TickOnce(session, host);
        EXPECT_TRUE(field.ops.empty()) << "cube " << cube << " changed early";
        TickOnce(session, host);
        ASSERT_EQ(field.ops.size(), 2u);
        EXPECT_EQ(std::tie(field.ops[0].x, field.ops[0].y, field.ops[0].colour),
                  std::make_tuple(cubes[cube - 1][0], cubes[cube - 1][1], clWhite));
        EXPECT_EQ(std::tie(field.ops[1].x, field.ops[1].y, field.ops[1].colour),
                  std::make_tuple(cubes[cube][0], cubes[cube][1], clRed));
        EXPECT_EQ(session.Counter, cube + 1);
    }
    // Uses up the fourth cube's second except for the tick that draws the first noise frame.
    for (int t = 0; t < 9; ++t) TickOnce(session, host);

    for (int frame = 1; frame <= 6; ++frame) {
        Forget();
        TickOnce(session, host);
        EXPECT_EQ(session.Counter, 4 + frame);
        // Each frame paints the last cube's cell white and then all 50 by 45 cells, which makes
        // 2251 operations.
        ASSERT_GE(field.ops.size(), 1u + 50 * 45);
        EXPECT_EQ(std::tie(field.ops[0].x, field.ops[0].y, field.ops[0].colour), std::make_tuple(3, 4, clWhite));
        for (int i = 0; i < 50; ++i)
            for (int j = 0; j < 45; ++j) {
                // Columns run outside and rows inside, after the one erasing operation: cell 2,3
                // is operation 1 + 90 + 3 = 94.
                const TOp& op = field.ops[1 + static_cast<size_t>(i) * 45 + j];
                const TColor expected = expectedBits.Below(2) == 0 ? clBlue : clWhite;
                ASSERT_EQ(std::tie(op.x, op.y, op.colour, op.inCells, op.inset),
                          std::make_tuple(i, j, expected, true, 0))
                    << "frame " << frame << " cell " << i << "," << j;
            }
        if (frame < 6) {
            EXPECT_EQ(field.ops.size(), 1u + 50 * 45);
            EXPECT_EQ(session.State, StatePlay());
            EXPECT_EQ(host.statuses, std::vector<std::string>{Status(W("Вася"), "Запомни положение кубика!")});
        }
    }
    // The sixth frame, at Counter 10, changes the state within its own tick. The field is cleared
    // after the noise, making 2252 operations, the pointer is hidden and then parked, and the
    // status is written twice, first for the play and then for the search.
    EXPECT_EQ(session.State, StateSearch());
    ASSERT_EQ(field.ops.size(), 2u + 50 * 45);
    EXPECT_EQ(field.ops.back().kind, TOp::Clear);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"HidePointer", "ParkPointer"}));
    EXPECT_EQ(session.PointX | session.PointY, 0);
    EXPECT_EQ(host.statuses, (std::vector<std::string>{Status(W("Вася"), "Запомни положение кубика!"),
                                                       Status(W("Вася"), "Находи положение кубика!")}));
    Forget();
    // A tick during the search only refreshes the status; the player's cube is painted by pointer
    // events.
    TickOnce(session, host);
    EXPECT_TRUE(field.ops.empty());
    EXPECT_EQ(host.statuses, std::vector<std::string>{Status(W("Вася"), "Находи положение кубика!")});
}

TEST_F(SessionTest, SearchDragsThePlayersCubeAndAPressStartsTheAnswer) {
    Arrive();
    Search(3, 4);
    session.PointerMoved(17, 23);
    session.PointerMoved(40, 50);
    // Each move erases the cube at the previous point and draws it at the new one. The first
    // erases at 0,0, where the point starts. Positions are pixels rather than cells, and the inset
    // of 1 is the default zazor.
    ASSERT_EQ(field.ops.size(), 4u);
    const std::tuple<int32_t, int32_t, TColor> expected[] = {
        {0, 0, clWhite}, {17, 23, clFuchsia}, {17, 23, clWhite}, {40, 50, clFuchsia}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(std::tie(field.ops[i].x, field.ops[i].y, field.ops[i].colour), expected[i]);
        EXPECT_EQ(std::tie(field.ops[i].inCells, field.ops[i].inset), std::make_tuple(false, 1));
    }
    field.ops.clear();
    // The press takes its own position, not that of the last move. It paints nothing: Counter is
    // set to -200, which is -20 times delta, and the animation begins with the next tick.
    session.PointerPressed(31, 41);
    EXPECT_EQ(session.State, StateAnswer());
    EXPECT_EQ(std::tie(session.PointX, session.PointY, session.Counter), std::make_tuple(31, 41, -200));
    EXPECT_EQ(host.calls, std::vector<std::string>{"ShowPointer"});
    EXPECT_TRUE(field.ops.empty());
}

TEST_F(SessionTest, AnswerAnimationLengthDependsOnTheCellSize) {
    struct Case {
        int32_t delta;
        int ticks;
    };
    for (const Case& c : {Case{5, 31}, Case{10, 33}, Case{20, 34}, Case{25, 20}, Case{30, 20}, Case{1, 15}}) {
        test::Settings().delta = c.delta;
        Search(3, 4);
        session.PointerPressed(0, 0);
        field.ops.clear();
        TickOnce(session, host);
        // The first frame: the widest square erased, then the first target
        // square, then the player's cube over it.
        ASSERT_EQ(field.ops.size(), 3u);
        // A negative inset widens the square beyond its cell. At delta 10 the erased one has inset
        // -200 and a side of 10 + 400 = 410 pixels, and the red one inside it has inset -190.
        EXPECT_EQ(std::tie(field.ops[0].colour, field.ops[0].inset), std::make_tuple(clWhite, -20 * c.delta));
        // At delta 1 the second square is not checked.
        if (c.delta >= 2) {
            EXPECT_EQ(std::tie(field.ops[1].colour, field.ops[1].inset), std::make_tuple(clRed, -19 * c.delta));
        }
        EXPECT_EQ(std::tie(field.ops[2].colour, field.ops[2].inCells, field.ops[2].inset),
                  std::make_tuple(clGreen, false, 1));
        // The 1 is the tick already made above for the first frame. Counter climbs from its
        // negative start and has to stand at 0 once the round is judged.
        EXPECT_EQ(1 + TicksWhile(StateAnswer()), c.ticks) << "delta " << c.delta;
        EXPECT_EQ(session.Counter, 0);
    }
}

TEST_F(SessionTest, JudgementNeedsThePlayersCubeWhollyInsideTheCell) {
    struct Case {
        int32_t zazor, x, y;
        bool won;
    };
    // The player's cube has a side of delta less twice zazor. At zazor 1 that is 8, so in the cell
    // from 30 to 40 its left edge may be 30 to 32; at 33 it would reach 41. At zazor 0 only 30
    // fits, and at zazor 4 the side is 2 and 38 still fits.
    const Case cases[] = {{1, 30, 40, true},  {1, 32, 42, true},  {1, 33, 40, false}, {1, 29, 40, false},
                          {1, 30, 43, false}, {1, 32, 39, false}, {0, 30, 40, true},  {0, 31, 40, false},
                          {0, 30, 41, false}, {4, 38, 48, true},  {4, 39, 48, false}};
    for (const Case& c : cases) {
        test::Settings().zazor = c.zazor;
        // Cleared so that the comparison below also proves that judging adds exactly one line.
        host.history.clear();
        Search(3, 4);
        session.PointerPressed(c.x, c.y);
        TicksWhile(StateAnswer());
        EXPECT_EQ(session.State, c.won ? StateWon() : StateLost()) << c.zazor << " " << c.x << "," << c.y;
        EXPECT_EQ(host.history, std::vector<std::string>{c.won ? "   \xCF\xEE\xE1\xE5\xE4\xE0!"
                                                               : "   \xCF\xEE\xF0\xE0\xE6\xE5\xED\xE8\xE5!"});
    }
}

TEST_F(SessionTest, BannerRowAndTextsFollowTheJudgement) {
    Arrive();
    struct Case {
        bool won;
        int32_t row; // the cube's row of cells, delta 10
        int32_t bannerY;
    };
    // A won banner stands at 60 for rows 0 and 6 and at 0 for row 7; a lost one stands at 30 for
    // rows 0 and 3 and at 0 for row 4.
    for (const Case& c : {Case{true, 6, 60}, Case{true, 7, 0}, Case{true, 0, 60}, Case{false, 3, 30},
                          Case{false, 4, 0}, Case{false, 0, 30}}) {
        Search(2, c.row);
        // Column 2 begins at pixel 20, so the first position matches the cell exactly; 0,499 lies
        // outside it for every row used here.
        session.PointerPressed(c.won ? 20 : 0, c.won ? c.row * 10 : 499);
        // Forgetting before each tick leaves just the judging tick's records when the loop ends.
        // At delta 10 the answer takes 33 ticks, so 40 are enough.
        for (int t = 0; t < 40 && session.State == StateAnswer(); ++t) {
            Forget();
            TickOnce(session, host);
        }
        ASSERT_EQ(session.State, c.won ? StateWon() : StateLost());
        // From the judgement on, CubeX and CubeY hold the banner's position in pixels, and the
        // hidden cell is gone.
        EXPECT_EQ(std::tie(session.CubeX, session.CubeY), std::make_tuple(5, c.bannerY));
        // The judging tick: the last frame, then the banner.
        for (int repeat = 0; repeat < 2; ++repeat) {
            std::vector<TOp> texts;
            for (const TOp& op : field.ops)
                if (op.kind == TOp::Text) texts.push_back(op);
            // The judging tick paints the animation's last three squares and then the banner. The
            // tick after it paints the banner alone, at the same place, since the position is not
            // worked out a second time.
            EXPECT_EQ(field.ops.size(), (repeat == 0 ? 3u : 0u) + texts.size());
            if (c.won) {
                ASSERT_EQ(texts.size(), 2u);
                EXPECT_EQ(texts[0].text, W("УРА! Вася,"));
                EXPECT_EQ(std::tie(texts[0].x, texts[0].y, texts[0].colour, texts[0].back, texts[0].size),
                          std::make_tuple(5, c.bannerY, clBlue, clLime, 20));
                EXPECT_EQ(texts[1].text, W("Вы угадали положение кубика!!!"));
                EXPECT_EQ(std::tie(texts[1].x, texts[1].y, texts[1].colour, texts[1].back, texts[1].size),
                          std::make_tuple(5, c.bannerY + 35, clBlue, clLime, 20));
                EXPECT_EQ(host.statuses.back(), Status(W("Вася"), "Угадали положение кубика! УРА!"));
            } else {
                ASSERT_EQ(texts.size(), 1u);
                EXPECT_EQ(texts[0].text, W("Увы! Вася, Вы проиграли!"));
                EXPECT_EQ(std::tie(texts[0].x, texts[0].y, texts[0].colour, texts[0].back, texts[0].size),
                          std::make_tuple(5, c.bannerY, clBlack, clRed, 18));
                EXPECT_EQ(host.statuses.back(), Status(W("Вася"), "Вы проиграли!"));
            }
            Forget();
            TickOnce(session, host);
        }
    }
}

// Where a command can find the session, and how to get it there.
enum class Phase { Idle, Cubes, Noise, Search, Answer, Won, Lost };

TEST_F(SessionTest, CommandsInterruptEveryPhaseWithoutAResultLine) {
    Arrive();
    for (Phase phase : {Phase::Idle, Phase::Cubes, Phase::Noise, Phase::Search, Phase::Answer, Phase::Won,
                        Phase::Lost}) {
        for (bool newGame : {true, false}) {
            session.GoIdle();
            if (phase != Phase::Idle) {
                host.cells = {3, 4, 3, 4, 3, 4, 3, 4};
                session.NewGame();
                // Five ticks stay within the first cube's second. The noise begins on tick 40, so
                // 42 stops at its third frame, three short of the search.
                const int ticks = phase == Phase::Cubes ? 5 : 42;
                for (int t = 0; t < ticks; ++t) TickOnce(session, host);
                // The comparisons rely on the order of Phase: a later phase passes through the
                // steps of the earlier ones, and the same order indexes the expected states below.
                if (phase >= Phase::Search) TicksWhile(StatePlay());
                // The cube is at pixel 30,40, so 30 wins and 0 loses. For the answer phase a
                // single tick follows, which leaves the animation under way.
                if (phase >= Phase::Answer) session.PointerPressed(phase == Phase::Lost ? 0 : 30, 40);
                if (phase == Phase::Answer) TickOnce(session, host);
                if (phase >= Phase::Won) TicksWhile(StateAnswer());
            }
            const std::string before = session.State;
            const std::string expected[] = {StateIdle(),   StatePlay(), StatePlay(), StateSearch(),
                                            StateAnswer(), StateWon(),  StateLost()};
            ASSERT_EQ(before, expected[static_cast<int>(phase)]);
            // Counted here because a round that was already won or lost has written its line by
            // now.
            const size_t lines = host.history.size();
            Forget();
            // Replaces pairs an interrupted cube phase left in the queue, which NewGame would
            // otherwise take first.
            host.cells = {8, 9};
            if (newGame) {
                session.NewGame();
                EXPECT_EQ(session.State, StatePlay());
                ASSERT_EQ(field.ops.size(), 2u);
                EXPECT_EQ(field.ops[0].kind, TOp::Clear);
                EXPECT_EQ(std::tie(field.ops[1].x, field.ops[1].y, field.ops[1].colour),
                          std::make_tuple(8, 9, clRed));
                EXPECT_EQ(session.Counter, 1);
            } else {
                // Going idle changes the state and leaves the picture alone; the welcome screen
                // comes with the next tick.
                session.GoIdle();
                EXPECT_EQ(session.State, StateIdle());
                EXPECT_TRUE(field.ops.empty());
            }
            // Neither command may call on the host, not even out of the search. The status
            // likewise waits for a tick.
            EXPECT_TRUE(host.calls.empty()) << "a command touched the pointer";
            EXPECT_TRUE(host.statuses.empty());
            // Gives an interrupted search or answer the chance to be judged after all; the history
            // must not grow.
            for (int t = 0; t < 3; ++t) TickOnce(session, host);
            EXPECT_EQ(host.history.size(), lines) << "phase " << static_cast<int>(phase);
        }
    }
}

TEST_F(SessionTest, PointerEventsOutsideTheSearchChangeNothing) {
    Arrive();
    // Copies the values, so the tuple taken before the events does not change along with the
    // session.
    auto snapshot = [this] {
        return std::make_tuple(session.State, session.PlayerName, session.CubeX, session.CubeY, session.PointX,
                               session.PointY, session.Counter, session.NextStep);
    };
    // The search is the one state left out. The unknown text at the end shows that pointer events
    // are accepted for the search state and not merely refused for the known others.
    for (const std::string& state : {StateIdle(), StatePlay(), StateAnswer(), StateWon(), StateLost(),
                                     std::string("?")}) {
        session.State = state;
        // Values that none of the events below carry, so an overwritten point would show.
        session.PointX = 7;
        session.PointY = 9;
        const auto before = snapshot();
        Forget();
        session.PointerMoved(100, 100);
        session.PointerPressed(30, 40);
        session.PointerPressed(-1, INT32_MIN);
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(field.ops.empty());
        EXPECT_TRUE(host.calls.empty());
    }
}

} // namespace
