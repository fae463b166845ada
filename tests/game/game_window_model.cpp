// The game window's model without any window: a screen that records what it
// is handed, the files in memory, a scripted clock and draws.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <utility>
#include <functional>
#include <string>
#include <vector>

#include "common/App.h"
#include "common/Cp1251.h"
#include "common/Random.h"
#include "common/TextFiles.h"
#include "common/TextHelpers.h"
#include "game/GameWindow.h"
#include "game/PixelField.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "stats/StatsWindow.h"
#include "tests/core/memory_file_system.h"

namespace zk::test {
namespace {

std::string Utf8(const std::string& cp1251) { return Utf8FromCp1251(cp1251); }

// Every call the model makes on its screen, in order, with what it hands.
class TRecordingScreen final : public TGameScreen {
public:
    explicit TRecordingScreen(const TGameSettings& settings) : field(settings) {}

    TPixelField field;
    std::vector<std::string> calls;
    // Each change of the window's timer, in order: true when it stopped (a
    // rest, or the ticks stopped), false when it started.
    std::vector<bool> rests;
    std::string training; // the training's line as last shown (UTF-8)
    bool shown = true;
    TClientBounds bounds;
    std::string name; // what the player types into the name prompt
    std::vector<TInputRequest> prompts;
    // What the player does in the parameters dialog.
    std::function<void()> inDialog;
    // What happens while the name prompt is open.
    std::function<void()> promptHook;

    TFieldView& Field() override { return field; }
    bool IsShown() override { return shown; }
    void RunTimer(bool on) override { rests.push_back(!on); }
    void CheckItem(const std::string& item, bool checked) override {
        calls.push_back("Check " + item + (checked ? " on" : " off"));
    }
    void ShowTraining(const std::string& text) override { training = Utf8(text); }
    void ShowCaption(const std::string& text) override { calls.push_back("Caption " + Utf8(text)); }
    void ShowStatus(const std::string& text) override { calls.push_back("Status " + Utf8(text)); }
    void ShowKeys(const std::string& text) override { calls.push_back("Keys " + Utf8(text)); }
    void HidePointer() override { calls.push_back("HidePointer"); }
    void ShowPointer() override { calls.push_back("ShowPointer"); }
    void ParkPointer() override { calls.push_back("ParkPointer"); }
    TClientBounds LayoutBounds() override { return bounds; }
    void PlaceBoxes(const TLayoutBoxes<int32_t>& b) override {
        field.Resize(b.FieldWidth, b.FieldHeight);
        calls.push_back("Boxes " + std::to_string(b.FieldWidth) + "x" + std::to_string(b.FieldHeight) + " lines " +
                        std::to_string(b.LinesLeft) + " client " + std::to_string(b.ClientWidth) + "x" +
                        std::to_string(b.ClientHeight));
    }
    void ShowField() override { calls.push_back("ShowField"); }
    void ShowParameters() override {
        calls.push_back("Parameters");
        if (inDialog) inDialog();
    }
    void ShowHelp() override { calls.push_back("Help"); }
    // The statistics window reads the history through; the player it opens
    // with is recorded.
    void ShowStatistics(TStatsWindowModel& stats) override {
        stats.Start();
        while (stats.Step()) {
        }
        calls.push_back("Statistics " + Utf8(stats.PlayerItems().at(0)));
    }
    void ShowAbout() override { calls.push_back("About"); }
    void CloseWindow() override {
        shown = false;
        calls.push_back("Close");
    }
    void InputFields(const TInputRequest& request, TLineList& result) override {
        calls.push_back("Prompt");
        prompts.push_back(request);
        if (promptHook) promptHook();
        FillInputResult(result, true, {name});
    }
    // The calls since the last look, which are then forgotten.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

struct TScriptClock final : TClock {
    TDateTime now = 500.0;
    TDateTime Now() override { return now; }
};
struct TFixedLocalClock final : TLocalClock {
    TDateTime local = 46389.0 + (3 * 3600 + 4 * 60 + 5.2) / 86400.0; // 02.01.2027 03:04:05
    TDateTime LocalNow() override { return local; }
};
struct TScriptDraws final : TRandomSource {
    std::deque<int32_t> cells;
    int32_t Below(int32_t n) override {
        if (n <= 2 || cells.empty()) return 0;
        const int32_t v = cells.front();
        cells.pop_front();
        return v;
    }
};

class GameWindowModel : public ::testing::Test {
protected:
    const std::string dir = W("/Игры/Зоркубик");
    TMemoryFileSystem fs{dir + "/zorkubik"};
    TRandom fileRandom;
    TTextFiles files{fs, fileRandom, ExeDir(fs)};
    TGameSettings settings;
    TScriptClock clock;
    TFixedLocalClock localClock;
    TScriptDraws draws;
    std::optional<TSettingsFile> settingsFile;
    std::optional<TRecordingScreen> screen;
    std::optional<TGameWindowModel> model;

    void SetUp() override { SetApplicationTitle(W("Зоркубик")); }
    TGameWindowModel& Make() {
        settingsFile.emplace(files, settings);
        screen.emplace(settings);
        return model.emplace(*screen, files, *settingsFile, settings, clock, localClock, draws);
    }
    std::string History() { return Utf8(fs.Bytes(files.HistoryPath())); }
    // Created, and the player named at the first tick.
    TGameWindowModel& Arrived(const char* utf8Name = "Вася") {
        TGameWindowModel& m = Make();
        m.FormCreate();
        screen->rests.clear();
        screen->name = W(utf8Name);
        m.Tick();
        screen->Take();
        return m;
    }
    void Wait(double seconds) { clock.now += seconds * OneSecond; }
};

TEST_F(GameWindowModel, CreationSequence) {
    TGameWindowModel& m = Make();
    EXPECT_TRUE(screen->Take().empty()) << "nothing before the creation handler";
    m.FormCreate();
    EXPECT_EQ(screen->Take(), (std::vector<std::string>{
                                  "Caption Зоркубик",
                                  "Status Нет имени игрока!",
                                  "Keys ",
                                  "Boxes 500x450 lines 504 client 800x450",
                              }));
    EXPECT_EQ(fs.Bytes(files.HistoryPath()), "");
    EXPECT_EQ(m.HistoryPath(), files.HistoryPath());
    EXPECT_NE(fs.Bytes(settingsFile->SettingsPath()).find("count=4\r\n"), std::string::npos);
}

TEST_F(GameWindowModel, AConversionErrorEndsTheCreationBeforeTheLayout) {
    fs.dirs[dir][W("Программа.ini")] = "dlinax=60\r\ndelta=99999999999999999999\r\n";
    TGameWindowModel& m = Make();
    EXPECT_THROW(m.FormCreate(), EConvertError);
    EXPECT_EQ(screen->Take(), (std::vector<std::string>{"Caption Зоркубик", "Status Нет имени игрока!", "Keys "}));
    EXPECT_EQ(fs.Bytes(files.HistoryPath()), "") << "the history is made sure of before the settings";
}

TEST_F(GameWindowModel, TheFirstTickAsksTheNameAndStampsTheArrivalFromTheLocalClock) {
    const struct {
        const char* typed;
        const char* name;
        TDateTime local;
        const char* stamp;
    } rows[] = {
        {"Вася", "Вася", 46389.0 + 11045.2 / 86400.0, "02.01.2027 03:04:05"},
        {"", "Игрок", 46023.0 + 86399.4 / 86400.0, "01.01.2026 23:59:59"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        fs.dirs[dir].clear();
        localClock.local = row.local;
        TGameWindowModel& m = Make();
        m.FormCreate();
        screen->Take();
        screen->name = W(row.typed);
        m.Tick();
        EXPECT_EQ(screen->Take(), (std::vector<std::string>{
                                      "Prompt",
                                      std::string("Status ") + row.name + "!\rВыберите действие!",
                                      "Keys F2 - новая игра\rF5 - параметры игры",
                                  }));
        ASSERT_EQ(screen->prompts.size(), 1u);
        EXPECT_EQ(screen->prompts[0].Caption, NamePromptCaption());
        EXPECT_EQ(screen->prompts[0].Masks, std::vector<std::string>{NamePromptMask()});
        EXPECT_EQ(History(), std::string(row.name) + " :> " + row.stamp + "\r\n");
    }
}

// The session sets both lines at every tick: the screen gets a text only
// when it changes.
TEST_F(GameWindowModel, TheLinesAreHandedOnlyWhenTheyChange) {
    TGameWindowModel& m = Arrived();
    for (int i = 0; i < 3; ++i) m.Tick();
    EXPECT_TRUE(screen->Take().empty());
    draws.cells = {1, 1};
    m.Command(TGameCommand::NewGame);
    for (int i = 0; i < 5; ++i) m.Tick();
    std::vector<std::string> lines;
    for (const std::string& call : screen->Take())
        if (call.rfind("Status", 0) == 0 || call.rfind("Keys", 0) == 0) lines.push_back(call);
    EXPECT_EQ(lines, std::vector<std::string>{"Status Вася!\rЗапомни положение кубика!"});
}

TEST_F(GameWindowModel, EachCommandInEachPhase) {
    // Each phase's steps from the one before it: the cubes one a second,
    // the noise frames a tenth of a second apart, the player's cube off the
    // last one and its answer.
    const auto cubes = [](TGameWindowModel& m) { m.Command(TGameCommand::NewGame); };
    const auto noise = [&](TGameWindowModel& m) {
        for (int i = 0; i < 4; ++i) {
            Wait(1.01);
            m.Tick();
        }
    };
    const auto search = [&](TGameWindowModel& m) {
        for (int i = 0; i < 5; ++i) {
            Wait(0.1);
            m.Tick();
        }
    };
    const auto result = [](TGameWindowModel& m) {
        m.PointerPressed(400, 400);
        for (int i = 0; i < 100 && m.Session().State == StateAnswer(); ++i) m.Tick();
    };
    using TStep = std::function<void(TGameWindowModel&)>;
    const struct {
        const char* phase;
        std::vector<TStep> play;
        const std::string& state;
    } phases[] = {
        {"welcome", {}, StateIdle()},
        {"cubes", {cubes}, StatePlay()},
        {"noise", {cubes, noise}, StatePlay()},
        {"search", {cubes, noise, search}, StateSearch()},
        {"result", {cubes, noise, search, result}, StateLost()},
    };
    const struct {
        TGameCommand command;
        std::vector<std::string> calls;
        const std::string& state;
    } commands[] = {
        {TGameCommand::NewGame, {}, StatePlay()},
        {TGameCommand::Parameters,
         {"ShowField", "Parameters", "Boxes 500x450 lines 504 client 800x450"}, StateIdle()},
        {TGameCommand::Help, {"ShowField", "Help"}, StateIdle()},
        {TGameCommand::Statistics, {"ShowField", "Statistics Вася"}, StateIdle()},
        {TGameCommand::About, {"ShowField", "About"}, StateIdle()},
        {TGameCommand::Exit, {"Close"}, StateIdle()},
    };
    for (const auto& phase : phases) {
        for (const auto& command : commands) {
            SCOPED_TRACE(std::string(phase.phase) + " " + std::to_string(static_cast<int>(command.command)));
            fs.dirs[dir].clear();
            draws.cells = {1, 1, 2, 2, 3, 3, 4, 4};
            TGameWindowModel& m = Arrived();
            for (const TStep& step : phase.play) step(m);
            ASSERT_EQ(m.Session().State, phase.state);
            screen->Take();
            const std::string history = History();
            const std::string stateBefore = m.Session().State;
            m.Command(command.command);
            std::vector<std::string> calls = screen->Take();
            // The pointer comes back wherever the round left it.
            std::erase(calls, std::string("ShowPointer"));
            EXPECT_EQ(calls, command.calls);
            if (command.command == TGameCommand::Exit)
                EXPECT_EQ(m.Session().State, stateBefore) << "closing leaves the round as it is";
            else
                EXPECT_EQ(m.Session().State, command.state);
            EXPECT_EQ(History(), history);
        }
    }
}

TEST_F(GameWindowModel, TheDialogsChangesLayTheWindowOutAgain) {
    const struct {
        TGameSettings set;
        const char* boxes;
    } rows[] = {
        {{20, 12, 30, 1, 4}, "Boxes 600x360 lines 604 client 900x360"},
        {{10, 10, 5, 1, 4}, "Boxes 50x50 lines 54 client 550x120"},
        {{100, 100, 30, 14, 10}, "Boxes 3000x3000 lines 3004 client 3300x3000"},
    };
    TGameWindowModel& m = Arrived();
    for (const auto& row : rows) {
        screen->inDialog = [&] { settings = row.set; };
        m.Command(TGameCommand::Parameters);
        const std::vector<std::string> calls = screen->Take();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), row.boxes);
        EXPECT_EQ(screen->field.FieldWidth(), row.set.dlinax * row.set.delta);
    }
}

// The welcome screen and a round's banner, once drawn, let the ticks rest
// until an event that may change them: a command, or the field laid out
// anew. A tick at rest paints nothing and hands the screen nothing.
TEST_F(GameWindowModel, TheTicksRestOnAStillScreenUntilACommand) {
    TGameWindowModel& m = Arrived();
    EXPECT_EQ(screen->rests, std::vector<bool>{true}) << "the welcome screen after the name";
    screen->field.TakeDirty();
    m.Tick();
    EXPECT_TRUE(screen->Take().empty());
    EXPECT_TRUE(screen->field.TakeDirty().Empty());
    EXPECT_EQ(screen->rests, std::vector<bool>{true});
    m.PointerMoved(10, 10);
    m.PointerPressed(10, 10);
    EXPECT_EQ(screen->rests, std::vector<bool>{true}) << "the pointer changes nothing on the welcome screen";

    // Each window the menu opens finds the ticks running, so that the
    // welcome screen is drawn behind it; the next tick rests again.
    for (const TGameCommand command :
         {TGameCommand::Parameters, TGameCommand::Help, TGameCommand::Statistics, TGameCommand::About}) {
        SCOPED_TRACE(static_cast<int>(command));
        screen->rests.clear();
        bool runningInside = false;
        screen->inDialog = [&] { runningInside = screen->rests == std::vector<bool>{false}; };
        m.Command(command);
        if (command == TGameCommand::Parameters) {
            EXPECT_TRUE(runningInside);
        }
        EXPECT_EQ(screen->rests, std::vector<bool>{false});
        m.Tick();
        EXPECT_EQ(screen->rests, (std::vector<bool>{false, true}));
    }

    // The dialog's new field is blank: its layout ends a rest that began
    // while the dialog was open.
    screen->rests.clear();
    screen->inDialog = [&] {
        m.Tick();
        settings = {20, 12, 30, 1, 4};
    };
    m.Command(TGameCommand::Parameters);
    EXPECT_EQ(screen->rests, (std::vector<bool>{false, true, false}));
    m.Tick();
    EXPECT_EQ(screen->rests, (std::vector<bool>{false, true, false, true}));

    // A round ticks from its first cube to its result, whose banner rests.
    screen->rests.clear();
    draws.cells = {1, 1, 2, 2, 3, 3, 4, 4};
    m.Command(TGameCommand::NewGame);
    EXPECT_EQ(screen->rests, std::vector<bool>{false});
    for (int i = 0; i < 4; ++i) {
        Wait(1.01);
        m.Tick();
    }
    for (int i = 0; i < 5; ++i) {
        Wait(0.1);
        m.Tick();
    }
    ASSERT_EQ(m.Session().State, StateSearch());
    m.PointerPressed(400, 400);
    for (int i = 0; i < 100 && m.Session().State == StateAnswer(); ++i) {
        EXPECT_EQ(screen->rests, std::vector<bool>{false});
        m.Tick();
    }
    ASSERT_EQ(m.Session().State, StateLost());
    EXPECT_EQ(screen->rests, (std::vector<bool>{false, true}));
    screen->Take();
    screen->field.TakeDirty();
    m.Tick();
    EXPECT_TRUE(screen->Take().empty()) << "a banner at rest hands the screen nothing";
    EXPECT_TRUE(screen->field.TakeDirty().Empty());

    // Closing needs no tick.
    screen->rests.clear();
    m.Command(TGameCommand::Exit);
    EXPECT_TRUE(screen->rests.empty());
}

// The tick rule: the timer runs from the window's creation; stopped inside
// a tick (around the name prompt) it is left running until a tick comes
// while the ticks are stopped, which reaches nothing and stops it, or until
// the tick ends; a rest stops it at once, inside a tick or not.
TEST_F(GameWindowModel, TheTimerRuleInEveryPhase) {
    TGameWindowModel& m = Make();
    m.FormCreate();
    EXPECT_EQ(screen->rests, std::vector<bool>{false}) << "running from the creation";
    EXPECT_TRUE(m.TimerRunning());
    screen->rests.clear();
    screen->name = W("Вася");
    // A tick of the timer while the name prompt is open.
    bool stoppedInside = false;
    int innerTicks = 0;
    const auto innerTick = [&] {
        ++innerTicks;
        m.Tick();
        stoppedInside = screen->rests == std::vector<bool>{true} && !m.TimerRunning();
    };
    screen->promptHook = innerTick;
    m.Tick();
    screen->promptHook = nullptr;
    EXPECT_EQ(innerTicks, 1);
    EXPECT_TRUE(stoppedInside) << "a tick while the prompt is open stops the timer and reaches nothing";
    EXPECT_EQ(screen->prompts.size(), 1u) << "the inner tick opened no second prompt";
    // Back on after the prompt, then off for the welcome screen's rest.
    EXPECT_EQ(screen->rests, (std::vector<bool>{true, false, true}));
    screen->rests.clear();
    m.Tick(); // a tick of the timer left running as the rest began
    EXPECT_TRUE(screen->rests.empty());
    EXPECT_FALSE(m.TimerRunning());
    m.Command(TGameCommand::NewGame);
    EXPECT_EQ(screen->rests, std::vector<bool>{false}) << "a round ticks";
    screen->rests.clear();
    for (int i = 0; i < 3; ++i) m.Tick();
    EXPECT_TRUE(screen->rests.empty()) << "an idle tick costs the timer no call";
    EXPECT_TRUE(m.TimerRunning());
}

// The training (F3), off at the start: two wins in a row make the tolerance
// a pixel smaller, a loss a pixel larger, each step saved in the settings
// file and written to the history after the result's line, as the
// parameters dialog applies a change; off again, nothing moves.
TEST_F(GameWindowModel, TheTrainingMovesTheToleranceAsTheDialogWould) {
    fs.dirs[dir][W("Программа.ini")] = "dlinax=25\r\ndlinay=20\r\ndelta=20\r\nzazor=3\r\ncount=1\r\n";
    TGameWindowModel& m = Arrived();
    const auto round = [&](bool win) {
        draws.cells = {1, 1};
        m.Command(TGameCommand::NewGame);
        Wait(1.01);
        m.Tick();
        for (int i = 0; i < 8 && m.Session().State != StateSearch(); ++i) {
            Wait(0.1);
            m.Tick();
        }
        ASSERT_EQ(m.Session().State, StateSearch());
        // The player's square from the pointer on, the cell's from 20.
        m.PointerPressed(win ? 22 : 400, win ? 22 : 400);
        for (int i = 0; i < 100 && m.Session().State == StateAnswer(); ++i) m.Tick();
        ASSERT_EQ(m.Session().State, win ? StateWon() : StateLost());
    };
    const auto results = [&](const std::string& after) {
        const std::string history = History();
        const size_t arrival = history.find("\r\n");
        return history.substr(arrival + 2) == after;
    };
    const std::string won = "   Победа!\r\n", lost = "   Поражение!\r\n";
    const auto line = [](int zazor) {
        return "   Параметры: dlinax = 25; dlinay = 20; delta = 20; zazor = " + std::to_string(zazor) +
               "; count = 1\r\n";
    };
    const auto stored = [&] { return Utf8(fs.Bytes(settingsFile->SettingsPath())); };

    round(true);
    round(true);
    EXPECT_TRUE(results(won + won)) << History();
    EXPECT_EQ(settings.zazor, 3);
    EXPECT_EQ(screen->training, "");

    screen->Take();
    m.Command(TGameCommand::Training);
    EXPECT_EQ(screen->Take().at(0), "Check N18 on");
    EXPECT_EQ(screen->training, "Тренировка: погрешность 3 пикс.; побед до шага вниз: 2");
    round(true);
    EXPECT_EQ(screen->training, "Тренировка: погрешность 3 пикс.; побед до шага вниз: 1");
    round(true);
    EXPECT_EQ(settings.zazor, 2);
    EXPECT_NE(stored().find("zazor=2\r\n"), std::string::npos);
    EXPECT_TRUE(results(won + won + won + won + line(2))) << History();
    round(true);
    round(false);
    EXPECT_EQ(settings.zazor, 3);
    EXPECT_NE(stored().find("zazor=3\r\n"), std::string::npos);
    EXPECT_TRUE(results(won + won + won + won + line(2) + won + lost + line(3))) << History();

    m.Command(TGameCommand::Training);
    EXPECT_EQ(screen->training, "");
    round(true);
    round(true);
    EXPECT_EQ(settings.zazor, 3);
    EXPECT_TRUE(results(won + won + won + won + line(2) + won + lost + line(3) + won + won)) << History();
}

TEST_F(GameWindowModel, NoTicksWorkWhileTheWindowIsHidden) {
    TGameWindowModel& m = Make();
    m.FormCreate();
    screen->Take();
    screen->shown = false;
    m.Tick();
    EXPECT_TRUE(screen->Take().empty()) << "no name prompt before the window shows";
    EXPECT_EQ(History(), "");
}

} // namespace
} // namespace zk::test
