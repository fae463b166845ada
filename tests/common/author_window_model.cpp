/*
 * These tests cover the rules of the author window and the watcher that opens it when a key
 * sequence is typed, with recording objects and a hand-moved clock in place of the screen and real
 * time. For the watcher, a test changes the set of keys down and calls KeyChanged; the watcher
 * reads the keys back through its port, starts or stops the timer there and asks for an opening
 * with OpenSoon. The test then calls OpenWindow itself, as the event loop would. The other tests
 * check the photo cycle, the closing keys, the layout, the dialog plan and the actions of its
 * controls.
 */
#include "common/AuthorWindowModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

#include "common/Cp1251.h"
#include "tests/common/picture_size.h"

using namespace zk;

TEST(AuthorWindowModel, ClicksCycleThePhotosSevenOneSix) {
    uint8_t shown = FirstPhotoNumber;
    EXPECT_EQ(shown, 7) << "each opening starts with Image7";
    // The result is stored back into shown, so each check starts from the photo before it, for two
    // full rounds: 7 to 1, 1 to 6, 6 to 7.
    for (int expected : {1, 6, 7, 1, 6, 7}) EXPECT_EQ(shown = NextPhotoNumber(shown), expected);
    // A number outside the cycle leads to 1, at both ends of uint8_t too. The cast to int makes a
    // failure print a number, not a character.
    for (uint8_t other : {0, 2, 5, 8, 255}) EXPECT_EQ(NextPhotoNumber(other), 1) << int{other};
}

TEST(AuthorWindowModel, ShiftAndEscTogetherClose) {
    const struct {
        std::set<int> down;
        bool closes;
    } cases[] = {
        {{vk::Shift, vk::Escape}, true},
        {{vk::Shift, vk::Escape, 'A'}, true},
        {{vk::Escape}, false},
        {{vk::Shift}, false},
        {{}, false},
        {{vk::Shift, 'Q'}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CloseKeysDown([&](int key) { return c.down.count(key) > 0; }), c.closes)
            << c.down.size();
}

TEST(AuthorWindowModel, LayoutFromThePhotoSize) {
    // In the first case the memo starts 2 pixels right of the photo (205 + 2 = 207) and is 250
    // wide, so the client is 457 wide. The button is centred with the half pixel dropped, (457 -
    // 100) / 2 = 178, and lies 9 below the photo, 256 + 9 = 265. With its height of 25 and 10 more
    // below it the client is 300 high. The other cases follow the same sums, even for an empty
    // photo.
    const struct {
        TSize photo;
        TAuthorLayout expected;
    } cases[] = {
        {{205, 256}, {{0, 0, 205, 256}, {207, 0, 250, 256}, {178, 265, 100, 25}, {457, 300}}},
        {{0, 0}, {{0, 0, 0, 0}, {2, 0, 250, 0}, {76, 9, 100, 25}, {252, 44}}},
        {{101, 40}, {{0, 0, 101, 40}, {103, 0, 250, 40}, {126, 49, 100, 25}, {353, 84}}},
    };
    for (const auto& c : cases) {
        const TAuthorLayout l = LayoutAuthorWindow(c.photo);
        EXPECT_EQ(l.Photo, c.expected.Photo) << c.photo.Width;
        EXPECT_EQ(l.BioMemo, c.expected.BioMemo) << c.photo.Width;
        EXPECT_EQ(l.CloseButton, c.expected.CloseButton) << c.photo.Width;
        EXPECT_EQ(l.Client, c.expected.Client) << c.photo.Width;
    }
}

namespace {

// The front-end as the watcher sees it: the keys down, the timer it was
// asked for, the openings asked for and the windows shown.
struct TRecordingWatchPort final : TAuthorWatchPort {
    std::set<int> down;
    // Empty means stopped; a new start replaces the time, so this holds the last one asked for.
    std::optional<int> timer; // ms, while started
    int openAsked = 0, shown = 0;
    std::function<void()> whileShown;
    bool KeyDown(int virtualKey) override { return down.count(virtualKey) > 0; }
    void StartWatchTimer(int ms) override { timer = ms; }
    void StopWatchTimer() override { timer.reset(); }
    // Only counted: the window does not show until the test calls OpenWindow.
    void OpenSoon() override { ++openAsked; }
    void ShowAuthorWindow() override {
        // Counted before whileShown runs, so that a showing that throws is counted too.
        ++shown;
        if (whileShown) whileShown();
    }
};

struct TFakeClock final : TClock {
    TDateTime now = 100.0;
    TDateTime Now() override { return now; }
    // Time moves only here, which makes the time-out tests exact and free of real waiting.
    void Wait(double seconds) { now += seconds * OneSecond; }
};

// The keys of one step, as the player presses them.
std::vector<int> StepKeys(int step) {
    const char key = KeySequence()[static_cast<size_t>(step)];
    // Shift comes first, so the watcher sees Shift alone and then Shift with the key. The later
    // steps are single keys.
    if (step == 0) return {vk::Shift, key};
    return {key};
}

// Presses and lets go of each key of the steps, each change forwarded.
void Type(TAuthorWatch& watch, TRecordingWatchPort& port, TFakeClock& clock, int from, int to) {
    // Both ends count: 0 to 3 types four steps. Each step takes 0.1 s, between its press and its
    // release.
    for (int step = from; step <= to; ++step) {
        for (int key : StepKeys(step)) {
            port.down.insert(key);
            watch.KeyChanged();
        }
        clock.Wait(0.1);
        for (int key : StepKeys(step)) {
            port.down.erase(key);
            watch.KeyChanged();
        }
    }
}

// A watcher started on a recording port and a fake clock.
class AuthorWatch : public ::testing::Test {
protected:
    void SetUp() override { watch.Start(); }
    TRecordingWatchPort port;
    TFakeClock clock;
    // Declared after the port and the clock it uses, since members are built in this order and
    // destroyed in reverse.
    TAuthorWatch watch{port, clock};
};

} // namespace

TEST_F(AuthorWatch, TheSequenceOpensTheWindowFromTheLoopOnceAndPausesMeanwhile) {
    EXPECT_FALSE(port.timer) << "nothing runs at rest";

    Type(watch, port, clock, 0, 0);
    ASSERT_TRUE(port.timer) << "the time-out is set once a step is accepted";
    // The range leaves room for the 0.1 s that Type lets pass between the press and the release.
    EXPECT_GT(*port.timer, 4800);
    EXPECT_LE(*port.timer, 5000);

    Type(watch, port, clock, 1, KeyStepCount - 1);
    EXPECT_EQ(port.openAsked, 1);
    EXPECT_EQ(port.shown, 0) << "not inside the key's event";
    EXPECT_TRUE(watch.Watcher().Paused());
    EXPECT_FALSE(port.timer);

    // The whole sequence is typed while the window shows; a watcher that was not paused would ask
    // for a second opening here.
    port.whileShown = [&] {
        Type(watch, port, clock, 0, KeyStepCount - 1); // typed into the window: does not count
        EXPECT_EQ(port.openAsked, 1);
        EXPECT_FALSE(port.timer);
    };
    watch.OpenWindow();
    EXPECT_EQ(port.shown, 1);
    EXPECT_FALSE(watch.Watcher().Paused());
    // No progress is left from before the window or from the typing in it, so the next sequence
    // starts at step 0.
    EXPECT_FALSE(watch.Watcher().Watch().KeyFlags[0]);
    watch.OpenWindow();
    EXPECT_EQ(port.shown, 1) << "one opening for one completion";

    port.whileShown = nullptr;
    Type(watch, port, clock, 0, KeyStepCount - 1);
    EXPECT_EQ(port.openAsked, 2) << "typed again, it opens again";
}

TEST_F(AuthorWatch, TheTimeOutClearsTheProgressWhenTheTimerFires) {
    Type(watch, port, clock, 0, 3);
    EXPECT_TRUE(watch.Watcher().Watch().KeyFlags[3]);
    // Step 3 was pressed 0.1 s before Type returned, so 4.1 s have passed since then, still inside
    // the time-out. The 1.1 s added below make it 5.2 s, past the 5000 ms that the timer is given
    // at most.
    clock.Wait(4.0);
    watch.TimerFired(); // early: nothing changes, the timer is set for what is left
    EXPECT_TRUE(watch.Watcher().Watch().KeyFlags[3]);
    ASSERT_TRUE(port.timer);
    EXPECT_LE(*port.timer, 1100);
    clock.Wait(1.1);
    watch.TimerFired();
    EXPECT_FALSE(watch.Watcher().Watch().KeyFlags[0]);
    EXPECT_FALSE(port.timer) << "at rest again";
    // The remaining steps alone must not open the window, because the time-out dropped steps 0 to
    // 3.
    Type(watch, port, clock, 4, KeyStepCount - 1);
    EXPECT_EQ(port.openAsked, 0) << "the sequence starts again with step 0";
}

TEST_F(AuthorWatch, KeysHeldAsTheWindowClosesMayCompleteItAgain) {
    Type(watch, port, clock, 0, KeyStepCount - 1);
    ASSERT_EQ(port.openAsked, 1);
    // Every key of the sequence held down while the window closes.
    port.whileShown = [&] {
        for (int step = 0; step < KeyStepCount; ++step)
            for (int key : StepKeys(step)) port.down.insert(key);
    };
    // No KeyChanged follows the showing: OpenWindow itself looks at the keys again when the window
    // has closed, and finds every step's keys down. This second completion is also what lets the
    // next OpenWindow show the window and reach the throw.
    watch.OpenWindow();
    EXPECT_EQ(port.openAsked, 2);
    port.whileShown = [&] {
        // The keys are let go before the throw; if they stayed down, the sequence could complete
        // again and leave the watch paused, which the last check would take for a failure.
        port.down.clear();
        throw std::runtime_error("the window failed");
    };
    EXPECT_THROW(watch.OpenWindow(), std::runtime_error);
    EXPECT_FALSE(watch.Watcher().Paused()) << "the watch goes on after a failed window too";
}

TEST(AuthorWindowModel, ThePlan) {
    const TDialogPlan plan = TAuthorWindowModel::Plan();
    EXPECT_EQ(plan.Name, "AuthorForm");
    EXPECT_EQ(plan.Caption, AuthorName());
    EXPECT_EQ(plan.Client, (TSize{457, 300}));
    EXPECT_EQ(plan.FontPixels, 0) << "the platform's default font";
    EXPECT_EQ(plan.EscKey, TDialogAction::None) << "Esc alone does nothing";
    EXPECT_EQ(plan.CloseBox, TDialogAction::Close);
    // The bounds are those of the first layout case above, for the 205 by 256 photo.
    const struct {
        TControlKind kind;
        const char* name;
        TRect bounds;
        std::string text;
        TDialogAction action;
    } expected[] = {
        {TControlKind::Picture, "Photo", {0, 0, 205, 256}, "", TDialogAction::NextPicture},
        {TControlKind::Memo, "BioMemo", {207, 0, 250, 256}, AuthorBiography(), TDialogAction::None},
        {TControlKind::Button, "CloseButton", {178, 265, 100, 25}, W("Исчезни!"), TDialogAction::Close},
    };
    // An ASSERT, since the loop and the checks after it index the controls and must not run past a
    // shorter list.
    ASSERT_EQ(plan.Controls.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const TDialogControl& c = plan.Controls[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(c.Kind, expected[i].kind);
        EXPECT_EQ(c.Name, expected[i].name);
        EXPECT_EQ(c.Bounds, expected[i].bounds);
        EXPECT_EQ(c.Text, expected[i].text);
        EXPECT_EQ(c.Action, expected[i].action);
        EXPECT_FALSE(c.Default) << "Enter presses the button only when it has the focus";
        EXPECT_EQ(c.FontPixels, 0);
    }
    EXPECT_EQ(plan.Controls[0].Picture, "photo7") << "each opening starts with Image7";
    EXPECT_EQ(plan.Controls[0].Hint, W("Щелкните по картинке для смены фото"));
    EXPECT_TRUE(plan.Controls[1].Frameless);
    const std::string& bio = plan.Controls[1].Text;
    EXPECT_GE(std::count(bio.begin(), bio.end(), '\n'), 2) << "several paragraphs";
}

// The photos the plan names are the program's pictures, all of the size the
// window is laid out for.
TEST(AuthorWindowModel, ThePhotosAreOfThePlannedSize) {
    // These three numbers are the whole click cycle. A click changes only the picture and not the
    // layout, so each photo must have the same size.
    for (uint8_t n : {1, 6, 7}) EXPECT_EQ(test::PictureFileSize(PhotoPicture(n)), PhotoSize) << int{n};
}

namespace {

// The window as its model sees it: the pictures shown and the closings.
struct TRecordingAuthor final : TAuthorScreen, TDialogScreen {
    // One list for both interfaces, so that the order of pictures and closings can be checked
    // together.
    std::vector<std::string> calls;
    void ShowPicture(const std::string& control, const std::string& picture) override {
        calls.push_back(control + " " + picture);
    }
    // The plan has no edit fields, so these two only complete the interface and record nothing.
    std::vector<std::string> EditTexts() const override { return {}; }
    void SetEditTexts(const std::vector<std::string>&) override {}
    void CloseDialog() override { calls.push_back("close"); }
};

} // namespace

TEST(AuthorWindowModel, ClicksOnThePhotoShowTheNextOneAndTheButtonAndCloseBoxClose) {
    TAuthorWindowModel model;
    TRecordingAuthor screen;
    EXPECT_EQ(model.PhotoNumber(), 7);
    const TDialogPlan plan = TAuthorWindowModel::Plan();
    // Four clicks from photo 7 show 1, 6, 7 and 1 again. The screen is passed twice because the
    // one object plays both roles, the picture's and the dialog's.
    for (int i = 0; i < 4; ++i) model.Act(plan.Controls[0].Action, screen, screen);
    EXPECT_EQ(model.PhotoNumber(), 1);
    model.Act(plan.Controls[2].Action, screen, screen);
    model.Act(plan.CloseBox, screen, screen);
    // Esc's action is None and records nothing, so the two closings expected come from the button
    // and the close box.
    model.Act(plan.EscKey, screen, screen);
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"Photo photo1", "Photo photo6", "Photo photo7", "Photo photo1",
                                                      "close", "close"}));
    EXPECT_EQ(model.PhotoNumber(), 1) << "closing leaves the photo";
}

TEST(AuthorWindowModel, TheKeysCloseTheWindowOnlyWithShiftAndEscDown) {
    const struct {
        std::set<int> down;
        bool closes;
    } cases[] = {
        {{vk::Shift, vk::Escape}, true}, {{vk::Escape}, false}, {{vk::Shift}, false}, {{vk::Shift, 'A'}, false}, {{}, false},
    };
    const TAuthorWindowModel model;
    for (const auto& c : cases) {
        // A new screen for each case, so that its calls hold only what this set of keys caused.
        TRecordingAuthor screen;
        model.KeysChanged([&](int key) { return c.down.count(key) > 0; }, screen);
        EXPECT_EQ(screen.calls, c.closes ? std::vector<std::string>{"close"} : std::vector<std::string>{})
            << c.down.size();
    }
}
