/*
 * Checks the help and about windows as plain data, with no real window opened. A model gives a
 * plan of the client size, the controls, their texts and their actions, and shared helpers compare
 * its controls with an expected list, derive the tab order and check that nothing overlaps. The
 * actions of the about window are then run against a screen that records the calls it gets. The
 * application title is state shared by the whole program, so the tests that expect it in a text
 * set it before they make a plan.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common/AboutModel.h"
#include "common/App.h"
#include "common/Cp1251.h"
#include "common/HelpWindowPlan.h"
#include "common/TextHelpers.h"
#include "common/Version.h"
#include "common/WindowTexts.h"

using namespace zk;

namespace {

// One control as a test expects it.
struct TExpected {
    TControlKind Kind;
    const char* Name;
    // Left, top, width and height: the help memo {96, 0, 404, 399} ends at 96 + 404 = 500, the
    // right edge of its window.
    TRect Bounds;
    int FontPixels;
    bool Bold;
    bool Default;
    TDialogAction Action;
};

// Controls are matched by position, so a change of order fails even when the set is the same. The
// count is asserted first because the loop indexes both lists. Texts are not compared here; the
// tests check them on their own.
void ExpectControls(const TDialogPlan& plan, const std::vector<TExpected>& expected) {
    ASSERT_EQ(plan.Controls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const TDialogControl& c = plan.Controls[i];
        const TExpected& e = expected[i];
        SCOPED_TRACE(e.Name);
        EXPECT_EQ(c.Kind, e.Kind);
        EXPECT_EQ(c.Name, e.Name);
        EXPECT_EQ(c.Bounds, e.Bounds);
        EXPECT_EQ(c.FontPixels, e.FontPixels);
        EXPECT_EQ(c.Bold, e.Bold);
        EXPECT_EQ(c.Default, e.Default);
        EXPECT_EQ(c.Action, e.Action);
    }
}

// The controls that take the focus, in tab order.
std::vector<std::string> TabOrder(const TDialogPlan& plan) {
    // The order of the plan's list is the tab order, whatever the places on screen. Label5 and
    // Label6 come last in the about window's list though they sit above Edit1, and as labels they
    // do not affect the result.
    std::vector<std::string> names;
    for (const TDialogControl& c : plan.Controls)
        if (c.Kind == TControlKind::Edit || c.Kind == TControlKind::Memo || c.Kind == TControlKind::Button)
            names.push_back(c.Name);
    return names;
}

// Every control inside the client area and none over another; a picture's
// size is its own, so only its corner counts.
void ExpectInsideAndApart(const TDialogPlan& plan) {
    for (size_t i = 0; i < plan.Controls.size(); ++i) {
        const TRect& r = plan.Controls[i].Bounds;
        SCOPED_TRACE(plan.Controls[i].Name);
        EXPECT_GE(r.Left, 0);
        EXPECT_GE(r.Top, 0);
        EXPECT_LE(r.Right(), plan.Client.Width);
        EXPECT_LE(r.Bottom(), plan.Client.Height);
        // Going only up to i takes each pair once and never compares a control with itself.
        for (size_t j = 0; j < i; ++j) {
            const TRect& q = plan.Controls[j].Bounds;
            // Two controls are apart when one starts at or past the other's end on either axis, so
            // touching edges are allowed. A picture of size 0 strictly inside another control
            // still fails, as none of the four comparisons holds.
            const bool apart = r.Left >= q.Right() || q.Left >= r.Right() || r.Top >= q.Bottom() || q.Top >= r.Bottom();
            EXPECT_TRUE(apart) << "over " << plan.Controls[j].Name;
        }
    }
}

} // namespace

TEST(WindowPlans, TheHelpWindow) {
    // W turns the literal into the program's code page 1251 bytes, and Utf8FromCp1251 turns the
    // plan's texts back for comparison with plain literals.
    SetApplicationTitle(W("Зоркубик"));
    const TDialogPlan plan = HelpWindowPlan();
    EXPECT_EQ(plan.Name, "Form4");
    EXPECT_EQ(Utf8FromCp1251(plan.Caption), "Справка по программе \"Зоркубик\"");
    EXPECT_EQ(plan.Client, (TSize{500, 399}));
    EXPECT_EQ(plan.FontPixels, 11);
    using K = TControlKind;
    using A = TDialogAction;
    ExpectControls(plan, {
                             {K::Memo, "Memo1", {96, 0, 404, 399}, 16, true, false, A::None},
                             {K::Button, "Button1", {8, 368, 81, 25}, 0, false, false, A::Close},
                             {K::Picture, "Image1", {8, 8, 0, 0}, 0, false, false, A::None},
                         });
    ExpectInsideAndApart(plan);
    // The memo first, so that it has the focus when the window opens, as no
    // button is the default.
    EXPECT_EQ(TabOrder(plan), (std::vector<std::string>{"Memo1", "Button1"}));
    std::string text = HelpTextFormat();
    // The format must contain a "%s": without one, find gives npos and replace throws, which fails
    // the test.
    text.replace(text.find("%s"), 2, W("Зоркубик"));
    EXPECT_EQ(plan.Controls[0].Text, text);
    EXPECT_EQ(Utf8FromCp1251(plan.Controls[1].Text), "Понятно!");
    EXPECT_EQ(Utf8FromCp1251(plan.Controls[1].Hint), "То же самое, что и кнопка \"OK\"");
    EXPECT_EQ(plan.Controls[2].Picture, "help");
    // Esc does nothing in this window, unlike in the about window; the button and the close box
    // are what close it.
    EXPECT_EQ(plan.EscKey, A::None);
    EXPECT_EQ(plan.CloseBox, A::Close);
}

// The caption and the text name the title as it is when the plan is made.
TEST(WindowPlans, TheHelpWindowNamesTheTitleOfItsTime) {
    SetApplicationTitle(W("Другая"));
    const TDialogPlan plan = HelpWindowPlan();
    // The title is changed back before the checks, so they pass only if the plan holds finished
    // texts and does not look the title up later.
    SetApplicationTitle(W("Зоркубик"));
    EXPECT_EQ(Utf8FromCp1251(plan.Caption), "Справка по программе \"Другая\"");
    EXPECT_EQ(plan.Controls[0].Text.find(W("Игра \"Другая\"")), 0u);
}

TEST(WindowPlans, TheAboutWindow) {
    SetApplicationTitle(W("Зоркубик"));
    const TAboutModel about(W("/srv/игра"));
    const TDialogPlan plan = about.Plan();
    EXPECT_EQ(plan.Name, "AboutWindow");
    EXPECT_EQ(plan.Caption, about.Caption());
    EXPECT_EQ(plan.Client, (TSize{440, 282}));
    EXPECT_EQ(plan.FontPixels, 11);
    using K = TControlKind;
    using A = TDialogAction;
    ExpectControls(plan, {
                             {K::Label, "Label1", {16, 14, 408, 18}, 13, true, false, A::None},
                             {K::Label, "Label2", {16, 38, 408, 16}, 0, false, false, A::None},
                             {K::Label, "Label3", {16, 58, 408, 42}, 0, false, false, A::None},
                             {K::Label, "Label4", {16, 194, 408, 16}, 0, false, false, A::None},
                             {K::Edit, "Edit1", {16, 214, 408, 21}, 0, false, false, A::None},
                             {K::Button, "Button1", {16, 247, 121, 25}, 0, false, false, A::OpenFolder},
                             {K::Button, "Button2", {343, 247, 81, 25}, 0, false, true, A::Close},
                             {K::Label, "Label5", {16, 108, 408, 30}, 0, false, false, A::None},
                             {K::Label, "Label6", {16, 142, 408, 44}, 0, false, false, A::None},
                         });
    ExpectInsideAndApart(plan);
    EXPECT_EQ(TabOrder(plan), (std::vector<std::string>{"Edit1", "Button1", "Button2"}));
    for (size_t i = 0; i < plan.Controls.size(); ++i) {
        // Items() and the plan's controls run in the same order, so a control added to one needs
        // its entry at the same place in the other.
        EXPECT_EQ(plan.Controls[i].Text, about.Items()[i].Text) << i;
        EXPECT_EQ(plan.Controls[i].Wrap, plan.Controls[i].Kind == K::Label) << i;
        EXPECT_EQ(plan.Controls[i].ReadOnly, plan.Controls[i].Kind == K::Edit) << i;
    }
    EXPECT_EQ(plan.Controls[0].Text, W("Зоркубик, версия ") + ProgramVersion());
    EXPECT_EQ(plan.Controls[4].Text, W("/srv/игра"));
    EXPECT_EQ(Utf8FromCp1251(plan.Controls[5].Text), "Открыть папку");
    EXPECT_EQ(Utf8FromCp1251(plan.Controls[6].Text), "Закрыть");
    // Esc closes the window wherever the focus is, as the close box does.
    EXPECT_EQ(plan.EscKey, A::Close);
    EXPECT_EQ(plan.CloseBox, A::Close);
}

// With no folder to show, the open button does nothing.
TEST(WindowPlans, TheAboutWindowWithoutAFolder) {
    const TDialogPlan plan = TAboutModel("").Plan();
    // The open button keeps its place in the list and loses only its action, so the close button
    // is still at index 6.
    EXPECT_EQ(plan.Controls[5].Action, TDialogAction::None);
    EXPECT_EQ(plan.Controls[6].Action, TDialogAction::Close);
}

namespace {

// The about window's window, recording what the model asks of it.
class TRecordingAbout : public TAboutScreen, public TDialogScreen {
public:
    // The answer ShowFolder gives; false plays a folder that could not be opened and leads the
    // model to report an error.
    bool folderShows = true;
    // Calls of both interfaces go into this one list, so their order is checked as well.
    std::vector<std::string> calls;
    bool ShowFolder() override {
        calls.push_back("folder");
        return folderShows;
    }
    void ShowError(const std::string& text) override { calls.push_back("error " + Utf8FromCp1251(text)); }
    std::vector<std::string> EditTexts() const override { return {}; }
    void SetEditTexts(const std::vector<std::string>&) override {}
    void CloseDialog() override { calls.push_back("close"); }
};

} // namespace

TEST(WindowPlans, TheAboutWindowsActions) {
    using A = TDialogAction;
    struct Case {
        const char* name;
        const char* dir;
        A action;
        bool folderShows;
        std::vector<std::string> calls;
    };
    // An open that succeeds makes one call, and one that fails adds an error naming the folder.
    // With an empty folder the list stays empty although the screen would answer true: the model
    // decides that before it asks the screen.
    const Case cases[] = {
        {"open", "/srv/игра", A::OpenFolder, true, {"folder"}},
        {"open fails", "/srv/игра", A::OpenFolder, false, {"folder", "error Не удалось открыть папку «/srv/игра»."}},
        {"no folder to open", "", A::OpenFolder, true, {}},
        {"close", "/srv/игра", A::Close, true, {"close"}},
        {"nothing", "/srv/игра", A::None, true, {}},
    };
    for (const Case& c : cases) {
        const TAboutModel about(W(c.dir));
        TRecordingAbout screen;
        screen.folderShows = c.folderShows;
        // The same object is passed twice because it plays both parts, the about screen and the
        // dialog screen.
        about.Act(c.action, screen, screen);
        EXPECT_EQ(screen.calls, c.calls) << c.name;
    }
    // Esc and the close box close, through the same step.
    const TAboutModel about(W("/srv/игра"));
    TRecordingAbout screen;
    about.Act(about.Plan().EscKey, screen, screen);
    about.Act(about.Plan().CloseBox, screen, screen);
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"close", "close"}));
}
