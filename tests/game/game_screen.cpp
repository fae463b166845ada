// The game window's screen over a port that records what it is asked: which
// part shows which text, where the parts go, which window each command
// opens, and the timer as the model's rule asks for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/App.h"
#include "common/Cp1251.h"
#include "common/Random.h"
#include "common/TextFiles.h"
#include "game/GameScreen.h"
#include "game/PixelField.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "stats/StatsWindow.h"
#include "tests/core/memory_file_system.h"

namespace zk::test {
namespace {

// The screen hands its texts over in CP1251. Recording them in UTF-8 lets the expected lines be
// written as plain literals.
std::string Utf8(const std::string& cp1251) { return Utf8FromCp1251(cp1251); }

// Every call the screen makes on its port, in order, as one line each.
class TRecordingPort final : public TGameWindowPort {
public:
    explicit TRecordingPort(const TGameSettings& settings) : field(settings) {}

    // The screen is given this field next to the port, so both work on the same pixels, and
    // PlaceField below resizes the one the screen draws on.
    TPixelField field;
    std::vector<std::string> calls;
    bool shown = true;
    std::string name; // what the player types into the name prompt

    void FlushField() override { calls.push_back("Flush"); }
    bool IsShown() override { return shown; }
    void RunTimer(bool on) override { calls.push_back(on ? "Timer on" : "Timer off"); }
    void CheckItem(const std::string& item, bool checked) override {
        calls.push_back("Check " + item + (checked ? " on" : " off"));
    }
    void SetText(const std::string& part, const std::string& text) override {
        calls.push_back("Text " + part + " " + Utf8(text));
    }
    void ShowPart(const std::string& part, bool on) override { calls.push_back((on ? "Show " : "Hide ") + part); }
    void MovePart(const std::string& part, int left, int top) override {
        calls.push_back("Move " + part + " " + std::to_string(left) + "," + std::to_string(top));
    }
    // Resizes the field as well as recording the call, so that later drawing meets the size the
    // layout asked for.
    void PlaceField(int left, int top, int width, int height) override {
        field.Resize(width, height);
        calls.push_back("Field " + std::to_string(left) + "," + std::to_string(top) + " " + std::to_string(width) +
                        "x" + std::to_string(height));
    }
    void SizeClient(int width, int height) override {
        calls.push_back("Client " + std::to_string(width) + "x" + std::to_string(height));
    }
    // Answers with default bounds and records nothing, so a question about the bounds does not
    // show up in the expected lists.
    TClientBounds LayoutBounds() override { return {}; }
    void SetPointerHidden(bool hidden) override { calls.push_back(hidden ? "Pointer hidden" : "Pointer shown"); }
    void ParkPointer() override { calls.push_back("Pointer parked"); }
    void ShowModal(TGameModal which, TStatsWindowModel* stats) override {
        // Indexed by the value of TGameModal, so the order here has to follow that enumeration.
        static const char* const names[] = {"Parameters", "Help", "Statistics", "About"};
        calls.push_back(std::string("Modal ") + names[static_cast<int>(which)] + (stats ? " with history" : ""));
    }
    // Clearing the flag makes IsShown report the closed window to the screen and the model from
    // then on.
    void CloseWindow() override {
        shown = false;
        calls.push_back("Close");
    }
    // Answers at once with the single field `name`, so a test never waits on a prompt. The caption
    // is recorded to show that the prompt was opened.
    void InputFields(const TInputRequest& request, TLineList& result) override {
        calls.push_back("Prompt " + Utf8(request.Caption));
        FillInputResult(result, true, {name});
    }
    // The calls since the last look, which are then forgotten.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

using TCalls = std::vector<std::string>;

// Time stands still in these tests, so nothing the model does can depend on how long a test runs.
struct TStillClock final : TClock {
    TDateTime Now() override { return 500.0; }
};
struct TStillLocalClock final : TLocalClock {
    TDateTime LocalNow() override { return 46389.0; }
};

// Calls the screen directly, without a model, and compares the full list of port calls for each
// method. An additional or missing call fails the case as much as a wrong one does.
TEST(GameScreen, EachCallOfTheModelGoesToItsPart) {
    TGameSettings settings;
    TRecordingPort port(settings);
    TGameWindowScreen screen(port, port.field);
    TLayoutBoxes<int32_t> boxes;
    boxes.FieldLeft = 1;
    boxes.FieldTop = 2;
    boxes.FieldWidth = 300;
    boxes.FieldHeight = 200;
    // The left edge shared by the three text lines. Their tops of 8, 64 and 116, expected further
    // down, are not set by this test.
    boxes.LinesLeft = 304;
    boxes.ClientWidth = 604;
    boxes.ClientHeight = 200;
    // The order matters at the end: closing turns `shown` off, which is checked after the loop, so
    // that case has to stay last. An empty training text is still written to Label4 before the
    // part is hidden.
    const struct {
        const char* what;
        std::function<void()> call;
        TCalls expected;
    } cases[] = {
        {"caption", [&] { screen.ShowCaption(W("Зоркубик")); }, {"Text Form2 Зоркубик"}},
        {"status", [&] { screen.ShowStatus(W("Игрок: Вася")); }, {"Text Label2 Игрок: Вася"}},
        {"keys", [&] { screen.ShowKeys("F2\rF3"); }, {"Text Label3 F2\rF3"}},
        {"training shown", [&] { screen.ShowTraining(W("Допуск 3")); }, {"Text Label4 Допуск 3", "Show Label4"}},
        {"training hidden", [&] { screen.ShowTraining(""); }, {"Text Label4 ", "Hide Label4"}},
        {"check", [&] { screen.CheckItem("N18", true); }, {"Check N18 on"}},
        {"timer", [&] { screen.RunTimer(false); }, {"Timer off"}},
        {"pointer", [&] { screen.HidePointer(); screen.ShowPointer(); screen.ParkPointer(); },
         {"Pointer hidden", "Pointer shown", "Pointer parked"}},
        {"field shown", [&] { screen.ShowField(); }, {"Flush"}},
        {"boxes", [&] { screen.PlaceBoxes(boxes); },
         {"Field 1,2 300x200", "Move Label2 304,8", "Move Label3 304,64", "Move Label4 304,116", "Client 604x200"}},
        {"parameters", [&] { screen.ShowParameters(); }, {"Modal Parameters"}},
        {"help", [&] { screen.ShowHelp(); }, {"Modal Help"}},
        {"about", [&] { screen.ShowAbout(); }, {"Modal About"}},
        {"close", [&] { screen.CloseWindow(); }, {"Close"}},
    };
    for (const auto& c : cases) {
        c.call();
        EXPECT_EQ(port.Take(), c.expected) << c.what;
    }
    EXPECT_FALSE(screen.IsShown()) << "closed by the last case";
}

// The design layout needs neither a model nor boxes: one call places the field, the three lines
// and the client area. Label4 is hidden last, since no training text has been given.
TEST(GameScreen, TheDesignPlacesThePartsAndHidesTheTrainingLine) {
    TGameSettings settings;
    TRecordingPort port(settings);
    TGameWindowScreen screen(port, port.field);
    screen.ShowDesign();
    EXPECT_EQ(port.Take(), (TCalls{"Field 0,0 593x505", "Move Label2 600,8", "Move Label3 600,64",
                                   "Move Label4 600,116", "Client 862x577", "Hide Label4"}));
    // Compares addresses: the screen has to hand out the port's own field, not a copy that the
    // window would not show.
    EXPECT_EQ(&screen.Field(), &port.field);
}

// The model over the screen over the port, as a front-end's window runs it.
class GameScreenUnderModel : public ::testing::Test {
protected:
    // These members are built in the order they are declared, and later ones take earlier ones by
    // reference: the files need the file system and the generator, the settings file needs the
    // files, and the screen needs the port.
    const std::string dir = W("/Игры/Зоркубик");
    TMemoryFileSystem fs{dir + "/zorkubik"};
    TRandom random;
    TTextFiles files{fs, random, ExeDir(fs)};
    TGameSettings settings;
    TSettingsFile settingsFile{files, settings};
    TStillClock clock;
    TStillLocalClock localClock;
    TRecordingPort port{settings};
    TGameWindowScreen screen{port, port.field};
    // Optional so that SetUp can construct the model after the application title has been set.
    std::optional<TGameWindowModel> model;

    void SetUp() override {
        SetApplicationTitle(W("Зоркубик"));
        model.emplace(screen, files, settingsFile, settings, clock, localClock, random);
        model->FormCreate();
    }
};

// The list is exact, so it also fixes the order: the timer starts first, then the texts, then the
// layout. The lines stand 4 pixels to the right of the 500 pixel field, at 504.
TEST_F(GameScreenUnderModel, CreationShowsTheTitleTheWelcomeLinesAndTheLayout) {
    EXPECT_EQ(port.Take(), (TCalls{"Timer on", "Text Form2 Зоркубик", "Text Label2 Нет имени игрока!",
                                   "Text Label3 ", "Field 0,0 500x450", "Move Label2 504,8", "Move Label3 504,64",
                                   "Move Label4 504,116", "Client 800x450"}));
}

TEST_F(GameScreenUnderModel, EachMenuCommandOpensItsWindowOverTheWelcomeScreen) {
    const struct {
        TGameCommand command;
        const char* modal;
    } cases[] = {
        {TGameCommand::Parameters, "Modal Parameters"},
        {TGameCommand::Statistics, "Modal Statistics with history"},
        {TGameCommand::Help, "Modal Help"},
        {TGameCommand::About, "Modal About"},
    };
    for (const auto& c : cases) {
        // Drops what creation, or the previous command, has recorded.
        port.Take();
        model->Command(c.command);
        const TCalls calls = port.Take();
        const auto flush = std::find(calls.begin(), calls.end(), "Flush");
        const auto modal = std::find(calls.begin(), calls.end(), c.modal);
        ASSERT_NE(modal, calls.end()) << c.modal;
        // If no flush was recorded, `flush` is the end iterator and the comparison fails, so this
        // demands the flush as well as its place before the window.
        EXPECT_LT(flush, modal) << c.modal << ": the field reaches the screen before the window covers it";
        // Comparing rfind at position 0 with 0 tests for a prefix; exactly one window may open for
        // a command.
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                                [](const std::string& call) { return call.rfind("Modal ", 0) == 0; }),
                  1)
            << c.modal;
    }
    // Exit leads to nothing but the close, and the model then reports the port's state as its own.
    model->Command(TGameCommand::Exit);
    EXPECT_EQ(port.Take(), (TCalls{"Close"}));
    EXPECT_FALSE(model->IsShown());
}

// The same command switches the training on and off again. The item is checked first, the layout
// follows, and the text is set just before Label4 is shown, so the line never appears with an old
// text.
TEST_F(GameScreenUnderModel, TheTrainingChecksItsItemAndShowsItsLineBelowTheOthers) {
    port.Take();
    model->Command(TGameCommand::Training);
    const TCalls on = port.Take();
    ASSERT_FALSE(on.empty());
    EXPECT_EQ(on.front(), "Check N18 on");
    EXPECT_NE(std::find(on.begin(), on.end(), "Client 800x450"), on.end());
    EXPECT_EQ(on.back(), "Show Label4");
    // If the list held one entry, the index would wrap round and at() would throw instead of
    // reading outside the list.
    EXPECT_EQ(on.at(on.size() - 2).rfind("Text Label4 ", 0), 0u) << on.at(on.size() - 2);
    model->Command(TGameCommand::Training);
    const TCalls off = port.Take();
    EXPECT_EQ(off.front(), "Check N18 off");
    EXPECT_EQ(off.back(), "Hide Label4");
}

// The tick sent during the rest leaves no trace, not even the name prompt that a first tick would
// open. Stops are not counted: two in a row turn the timer off once, and a single start turns it
// on again.
TEST_F(GameScreenUnderModel, TheTimerGoesOffForTheRestAndOnAgainAfterIt) {
    port.Take();
    model->RestTicks(true);
    model->Tick();
    model->RestTicks(false);
    EXPECT_EQ(port.Take(), (TCalls{"Timer off", "Timer on"}));
    model->StopTicks();
    model->StopTicks();
    model->StartTicks();
    EXPECT_EQ(port.Take(), (TCalls{"Timer off", "Timer on"})) << "each change asked once";
}

} // namespace
} // namespace zk::test
