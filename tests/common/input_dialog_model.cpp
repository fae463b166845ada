/*
 * Checks the input dialog from the request down to the calls on the screen. The first tests feed
 * plain functions with tables: which fields a request makes, where controls go, which texts are
 * accepted and how prompts wrap. The later ones run TInputDialogModel on TRecordingPort, which
 * notes each call and plays the player's part inside ShowModal. A dialog goes through make, show,
 * end and free in that order; one is open at a time, and it must be freed even when the showing
 * throws. TFixedMeasure gives letters fixed widths, so expected rectangles can be worked out by
 * hand.
 */
#include "common/InputDialogModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "common/App.h"
#include "common/Cp1251.h"
#include "tests/common/line_list_support.h"

using namespace zk;

// The number of fields is the larger of the prompts and the defaults, and at least one. Extra
// buttons are as many as the handlers, but no more than the fields: five handlers on two prompts
// leave the captions "1" and "2". Lists that are too short are filled up with empty texts or 0,
// and longer ones are cut.
TEST(InputDialogModel, FieldsAndButtonsFromWhatTheCallerDescribes) {
    const struct {
        const char* name;
        // Filled by position: caption, prompts, defaults, masks, password characters, button
        // captions and the number of button handlers.
        TInputRequest request;
        std::vector<std::string> prompts, masks;
        // 0 means that the field shows what is typed.
        std::vector<char> passwords;
        std::vector<std::string> buttons;
    } cases[] = {
        {"nothing: one field", {}, {""}, {""}, {0}, {}},
        {"three prompts, one mask", {"", {"a", "b", "c"}, {}, {"999"}, {}, {}, 0},
         {"a", "b", "c"}, {"999", "", ""}, {0, 0, 0}, {}},
        {"defaults count too", {"", {"a"}, {"x", "y"}, {}, {'*'}, {}, 0},
         {"a", ""}, {"", ""}, {'*', 0}, {}},
        {"password characters do not count", {"", {}, {}, {}, {'*', '#'}, {}, 0},
         {""}, {""}, {'*'}, {}},
        {"five handlers, two prompts", {"", {"a", "b"}, {}, {}, {}, {"1", "2", "3"}, 5},
         {"a", "b"}, {"", ""}, {0, 0}, {"1", "2"}},
        {"two handlers, no captions", {"", {"a", "b", "c"}, {}, {}, {}, {}, 2},
         {"a", "b", "c"}, {"", "", ""}, {0, 0, 0}, {"", ""}},
        {"captions without handlers", {"", {"a"}, {}, {}, {}, {"1"}, 0}, {"a"}, {""}, {0}, {}},
    };
    for (const auto& c : cases) {
        const TInputPlan plan = PlanInputFields(c.request, W("Зоркубик"));
        std::vector<std::string> prompts, masks;
        std::vector<char> passwords;
        // Taken apart into columns, so that a failure names the property that differs and not a
        // whole field.
        for (const TInputField& f : plan.Fields) {
            prompts.push_back(f.Prompt);
            masks.push_back(f.Mask);
            passwords.push_back(f.PasswordChar);
        }
        EXPECT_EQ(prompts, c.prompts) << c.name;
        EXPECT_EQ(masks, c.masks) << c.name;
        EXPECT_EQ(passwords, c.passwords) << c.name;
        EXPECT_EQ(plan.ButtonCaptions, c.buttons) << c.name;
        EXPECT_EQ(plan.Caption, W("Зоркубик")) << c.name << ": an empty caption is the title";
    }
    // A caption of its own wins over the title, and a default without a prompt still reaches its
    // field.
    TInputRequest named;
    named.Caption = NamePromptCaption();
    named.Defaults = {"d"};
    const TInputPlan plan = PlanInputFields(named, W("Зоркубик"));
    EXPECT_EQ(plan.Caption, W("Ввод имени"));
    EXPECT_EQ(plan.Fields.at(0).DefaultText, "d");
}

// Labels 13 pixels a line, edits 21 high, buttons 75 by 25.
TEST(InputDialogModel, EveryControlPlacedForShortAndLongPrompts) {
    const struct {
        const char* name;
        // Sizes as measured after wrapping, so the layout is tested without any font.
        std::vector<TSize> labels;
        size_t buttons;
        // Everything stands 8 apart. A 13 high label at 8 puts its edit at 8 + 13 + 8 = 29, and
        // the next label at 29 + 21 + 8 = 58. Edits are as wide as the widest label, but at least
        // 200. An extra button begins 8 right of the edits and 4 above its own edit, at 25 for the
        // first.
        std::vector<TRect> labelRects, editRects, buttonRects;
        // OK and Cancel with the 8 between them take 158 and are centred, halves rounded down: in
        // a client 705 wide, (705 - 158) / 2 gives 273, and Cancel follows at 273 + 83 = 356.
        TRect ok, cancel;
        TSize client;
    } cases[] = {
        {"a short prompt: edits 200 wide", {{120, 13}}, 0,
         {{8, 8, 120, 13}}, {{8, 29, 200, 21}}, {},
         {29, 58, 75, 25}, {112, 58, 75, 25}, {216, 91}},
        {"an empty prompt still takes a line", {{1, 13}}, 0,
         {{8, 8, 1, 13}}, {{8, 29, 200, 21}}, {},
         {29, 58, 75, 25}, {112, 58, 75, 25}, {216, 91}},
        {"a very long prompt wrapped into five lines, then a short one", {{689, 65}, {10, 13}}, 0,
         {{8, 8, 689, 65}, {8, 110, 10, 13}}, {{8, 81, 689, 21}, {8, 131, 689, 21}}, {},
         {273, 160, 75, 25}, {356, 160, 75, 25}, {705, 193}},
        {"one word wider than the wrap width", {{950, 13}}, 0,
         {{8, 8, 950, 13}}, {{8, 29, 950, 21}}, {},
         {404, 58, 75, 25}, {487, 58, 75, 25}, {966, 91}},
        {"extra buttons beside short prompts", {{50, 13}, {60, 13}}, 2,
         {{8, 8, 50, 13}, {8, 58, 60, 13}}, {{8, 29, 200, 21}, {8, 79, 200, 21}},
         {{216, 25, 75, 25}, {216, 75, 75, 25}},
         {70, 108, 75, 25}, {153, 108, 75, 25}, {299, 141}},
        {"an extra button beside a long prompt", {{689, 65}, {10, 13}}, 1,
         {{8, 8, 689, 65}, {8, 110, 10, 13}}, {{8, 81, 689, 21}, {8, 131, 689, 21}},
         {{705, 77, 75, 25}},
         {315, 160, 75, 25}, {398, 160, 75, 25}, {788, 193}},
    };
    for (const auto& c : cases) {
        const TInputLayout l = LayoutInputFields({c.labels, 21, {75, 25}}, c.buttons);
        EXPECT_EQ(l.Labels, c.labelRects) << c.name;
        EXPECT_EQ(l.Edits, c.editRects) << c.name;
        EXPECT_EQ(l.Buttons, c.buttonRects) << c.name;
        EXPECT_EQ(l.Ok, c.ok) << c.name;
        EXPECT_EQ(l.Cancel, c.cancel) << c.name;
        EXPECT_EQ(l.Client, c.client) << c.name;
    }
}

// Whether OK is accepted is decided on the texts as typed, before trimming: blanks alone count as
// an entry, although the result is then made of empty texts. Every field keeps its place in the
// result, so an empty first field still gives an empty first line.
TEST(InputDialogModel, OkNeedsOneTextAndTheResultIsTrimmed) {
    const struct {
        const char* name;
        std::vector<std::string> texts;
        bool accepted;
        std::vector<std::string> result;
    } cases[] = {
        {"one empty field", {""}, false, {}},
        {"all empty", {"", "", ""}, false, {}},
        {"only the second filled", {"", "  b  "}, true, {"", "b"}},
        {"only spaces", {"   ", " "}, true, {"", ""}},
        {"a masked field's blanks", {std::string(18, ' ')}, true, {""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InputAccepted(c.texts), c.accepted) << c.name;
        // The old line must be gone in every case, also when the input is not accepted.
        TLineList result = test::ListOf({"stale"});
        FillInputResult(result, InputAccepted(c.texts), c.texts);
        EXPECT_EQ(test::LinesOf(result), c.result) << c.name;
    }
    // Typed text is dropped when the dialog is not accepted.
    TLineList cancelled = test::ListOf({"stale"});
    FillInputResult(cancelled, false, {"typed"});
    EXPECT_EQ(cancelled.Count(), 0) << "closed without OK: an empty result";
    EXPECT_EQ(InputEmptyMessage(), W("Пожалуйста, введите требуемые данные!"));
}

namespace {

// Every letter 7 pixels wide but "W" (12) and "i" (3); each line 13 high.
struct TFixedMeasure final : TTextMeasure {
    // Static, so that the tests can work out expected widths by the same rule as the measure
    // itself.
    static int Width(const std::string& line) {
        int w = 0;
        // One byte is one letter, which holds for CP1251; blanks and dashes are 7 wide too.
        for (char c : line) w += c == 'W' ? 12 : c == 'i' ? 3 : 7;
        return w;
    }
    // Gives the widest line and 13 for each line. The line after the last break counts as well, so
    // an empty text is still 13 high.
    TSize TextSize(const std::string& text, const TFont& font) override {
        fonts.push_back(font);
        TSize size{0, 0};
        size_t start = 0;
        for (;;) {
            const size_t end = text.find('\n', start);
            // On the last line end is npos; the count is then far too large, and substr stops at
            // the end of the text.
            size.Width = std::max(size.Width, Width(text.substr(start, end - start)));
            size.Height += 13;
            if (end == std::string::npos) return size;
            start = end + 1;
        }
    }
    // The font of every measuring, so that a test can tell whether the asked one was used
    // throughout.
    std::vector<TFont> fonts;
};

} // namespace

// A line may be exactly as wide as the limit: "iiii iiii" is 8 * 3 + 7 = 31 and fits into 31. The
// blank at a break is dropped from both lines. A dash stays with the word before it if it fits:
// "abc" with a dash is 28 of 30, but "abcd" with one is 35, so there the dash moves to the next
// line.
TEST(InputDialogModel, PromptsWrapGreedilyAtTheWidth) {
    const struct {
        const char* name;
        std::string text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"fits on one line", "ab cd", 35, {"ab cd"}},
        {"the blanks that end a line do not count", "ab cd   ef", 35, {"ab cd", "ef"}},
        {"one letter too many", "ab cde", 35, {"ab", "cde"}},
        {"a word wider than the width keeps a line of its own", "a WWWW b", 40, {"a", "WWWW", "b"}},
        {"narrow letters fit more", "iiii iiii iiii", 31, {"iiii iiii", "iiii"}},
        {"the text's own breaks stay", "ab\r\ncd\ref\ngh", 700, {"ab", "cd", "ef", "gh"}},
        {"an empty line between two", "ab\r\n\r\ncd", 700, {"ab", "", "cd"}},
        {"blanks that begin a paragraph stay", "  ab cd", 40, {"  ab", "cd"}},
        {"blanks between words kept inside a line", "a   b", 700, {"a   b"}},
        {"nothing", "", 700, {""}},
        {"only blanks", "   ", 700, {""}},
        {"after a hyphen", "abc-def", 30, {"abc-", "def"}},
        {"not between a hyphen and a digit", "abc-12", 30, {"abc-12"}},
        {"after an em dash", "abc\x97" "def", 30, {"abc\x97", "def"}},
        {"before an em dash", "abcd\x97" "def", 30, {"abcd", "\x97" "def"}},
        {"after a question mark, not before it", "abc?def", 30, {"abc?", "def"}},
        {"not after a full stop or a comma", "ab.cd,ef", 30, {"ab.cd,ef"}},
    };
    for (const auto& c : cases) {
        TFixedMeasure measure;
        EXPECT_EQ(WrapPrompt(c.text, c.width, measure, {11}), c.lines) << c.name;
        for (const TFont& f : measure.fonts) EXPECT_EQ(f.Pixels, 11) << c.name;
    }
    TFixedMeasure measure;
    std::string prompt;
    for (int i = 0; i < 40; ++i) prompt += "word long ";
    const std::vector<std::string> lines = WrapPrompt(prompt, 700, measure, {11});
    // 40 times ten letters make 400. A line holds ten pairs less the blank at its end; one more
    // word would need 104 letters, 728 pixels.
    ASSERT_EQ(lines.size(), 4u); // 99 letters, 693 pixels, a line
    // The last line has no word after it to try, so it is left out.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_LE(TFixedMeasure::Width(lines[i]), 700) << i;
        // The first word of the next line, the one that should not have fitted here.
        const std::string next = lines[i + 1].substr(0, lines[i + 1].find(' '));
        EXPECT_GT(TFixedMeasure::Width(lines[i] + " " + next), 700) << "line " << i << " could take one more word";
    }
    std::string joined = JoinWrapped(lines);
    std::replace(joined.begin(), joined.end(), '\n', ' ');
    // The blank that ends the prompt was dropped by the wrapping, so it is put back before
    // comparing.
    EXPECT_EQ(joined + " ", prompt) << "every word, in order";
}

namespace {

// The front-end as the dialog's model sees it: what it was asked to do, in
// order, and edits the test fills in.
struct TRecordingPort final : TInputDialogPort {
    TFixedMeasure measure;
    std::vector<std::string> calls;
    // One plan for each dialog made, so the size also tells how many dialogs were really opened.
    std::vector<TDialogPlan> views;
    // What the edits hold now, in the order of the fields. MakeDialog fills it from the plan, the
    // test's script overwrites it, and the model reads it through EditTexts.
    std::vector<std::string> texts;
    // The caption, then the text.
    std::vector<std::pair<std::string, std::string>> boxes;
    // Run inside the modal showing, as the player's actions.
    std::function<void()> whileShown;
    // Cleared when a showing begins and set by EndModal; it tells ShowModal whether the script
    // closed the dialog.
    bool ended = false;

    TTextMeasure& Measure() override { return measure; }
    // The height the expected layouts are worked out with, whatever the font.
    int EditHeight(const TFont&) override { return 21; }
    void MakeDialog(const TDialogPlan& plan) override {
        calls.push_back("make");
        views.push_back(plan);
        // Texts of an earlier dialog must not leak into the new one.
        texts.clear();
        for (const TDialogControl& c : plan.Controls)
            if (c.Kind == TControlKind::MaskEdit) texts.push_back(c.Text);
    }
    std::vector<std::string> EditTexts() override { return texts; }
    // Runs the script at once in place of waiting for a player. A script that ends without closing
    // the dialog raises an error, which also serves to test a failing showing.
    void ShowModal() override {
        calls.push_back("show");
        ended = false;
        if (whileShown) whileShown();
        if (!ended) throw std::runtime_error("the modal showing never ended");
    }
    void EndModal() override {
        calls.push_back("end");
        ended = true;
    }
    void FreeDialog() override { calls.push_back("free"); }
    // Returns at once, so the script goes on as if the player had closed the box.
    void MessageBox(const std::string& caption, const std::string& text) override {
        calls.push_back("box");
        boxes.emplace_back(caption, text);
    }
};

} // namespace

// An OK that is refused shows the box and leaves the dialog open; "end" appears once, with the
// press that closes it. Presses after that change neither the calls nor the result.
TEST(InputDialogModel, OkCancelAndTheCloseBoxOnAPort) {
    // The box takes its caption from the application's title, so it must be set before a dialog
    // runs.
    SetApplicationTitle(W("Зоркубик"));
    const struct {
        const char* name;
        std::vector<std::string> typed;
        std::vector<std::string> presses; // "ok" or "cancel", in order
        std::vector<std::string> calls;
        std::vector<std::string> result;
    } cases[] = {
        {"OK with a text", {" ab "}, {"ok"}, {"make", "show", "end", "free"}, {"ab"}},
        {"OK on an empty field: the box, then Отмена", {""}, {"ok", "cancel"},
         {"make", "show", "box", "end", "free"}, {}},
        {"OK twice: the box, then typed and OK", {""}, {"ok", "type", "ok"},
         {"make", "show", "box", "end", "free"}, {"x"}},
        {"Отмена with a text", {"ab"}, {"cancel"}, {"make", "show", "end", "free"}, {}},
        {"a second press after the first closed it does nothing", {"ab"}, {"ok", "cancel", "ok"},
         {"make", "show", "end", "free"}, {"ab"}},
    };
    for (const auto& c : cases) {
        TRecordingPort port;
        TInputDialogModel model(port);
        port.whileShown = [&] {
            // Both are read before the first press, so they show the state in which the showing
            // begins.
            EXPECT_TRUE(model.InputForm()) << c.name;
            EXPECT_EQ(model.InputResult(), 2) << c.name;
            // This has to happen during the showing: making the dialog resets the texts to the
            // defaults.
            port.texts = c.typed;
            for (const std::string& p : c.presses) {
                if (p == "ok") model.InputOkClick();
                if (p == "cancel") model.InputCancelClick();
                // The player fills the empty edit after the box has sent him back to it.
                if (p == "type") port.texts = {"x"};
            }
        };
        TLineList result = test::ListOf({"stale"});
        model.InputFields({"", {"p"}, {}, {}, {}, {}, 0}, result);
        EXPECT_EQ(port.calls, c.calls) << c.name;
        EXPECT_EQ(test::LinesOf(result), c.result) << c.name;
        EXPECT_FALSE(model.InputForm()) << c.name;
        for (const auto& box : port.boxes) {
            EXPECT_EQ(box.first, W("Зоркубик")) << c.name;
            EXPECT_EQ(box.second, W("Пожалуйста, введите требуемые данные!")) << c.name;
        }
    }
}

// The second request comes from inside the first one's showing. It returns at once, makes no calls
// on the port and leaves the caller's list alone, and the open dialog still works to its end.
TEST(InputDialogModel, ASecondDialogIsRefusedWhileOneIsOpen) {
    TRecordingPort port;
    TInputDialogModel model(port);
    // A wrapper round the same model, so both ways of asking meet the same open dialog.
    TInputDialogs screen(model);
    // A value no refusal returns, so an empty text afterwards proves that the nested call ran.
    std::string nested = "unset";
    TLineList kept = test::ListOf({"kept"});
    port.whileShown = [&] {
        nested = AskPlayerName(screen);
        model.InputFields({"", {"a"}, {}, {}, {}, {}, 0}, kept);
        // Padded with blanks, as a masked edit may hand it over; the name comes back without them.
        port.texts = {"Ab" + std::string(16, ' ')};
        model.InputOkClick();
    };
    EXPECT_EQ(AskPlayerName(screen), "Ab");
    EXPECT_EQ(nested, "");
    EXPECT_EQ(test::LinesOf(kept), std::vector<std::string>{"kept"});
    EXPECT_EQ(port.views.size(), 1u) << "one dialog made";
    EXPECT_EQ(port.calls, (std::vector<std::string>{"make", "show", "end", "free"}));

    // Once it has gone, the next one opens.
    port.whileShown = [&] { model.InputCancelClick(); };
    EXPECT_EQ(AskPlayerName(screen), "");
    // A cancelled prompt and a refused one both give an empty name, so the count of dialogs made
    // tells them apart.
    EXPECT_EQ(port.views.size(), 2u);
}

// The error goes on to the caller, but the dialog is freed first and no longer counts as open.
// Otherwise each later request would be refused like a nested one.
TEST(InputDialogModel, TheDialogGoesWhenItsShowingFails) {
    TRecordingPort port;
    TInputDialogModel model(port);
    port.whileShown = [] {}; // never ended: the port throws
    TLineList result = test::ListOf({"stale"});
    EXPECT_THROW(model.InputFields({}, result), std::runtime_error);
    // No "end": the showing broke off before anything closed it.
    EXPECT_EQ(port.calls, (std::vector<std::string>{"make", "show", "free"}));
    EXPECT_FALSE(model.InputForm());
    port.whileShown = [&] { model.InputCancelClick(); };
    model.InputFields({}, result);
    EXPECT_EQ(port.views.size(), 2u) << "a later call opens a dialog again";
}

// A plan's control, as the tests compare it.
struct TPlanned {
    TControlKind kind;
    std::string name;
    TRect bounds;
    std::string text;
    // The members from here on have defaults, so a label or an extra button can leave them out of
    // its row.
    bool isDefault = false;
    TDialogAction action = TDialogAction::None;
    std::string mask = {};
    char password = 0;
    // Compares every member, so a difference in any of them fails the whole list.
    bool operator==(const TPlanned&) const = default;
};

// Keeps the order of the plan, so comparing two lists checks the tab order too.
std::vector<TPlanned> Planned(const TDialogPlan& plan) {
    std::vector<TPlanned> controls;
    for (const TDialogControl& c : plan.Controls)
        controls.push_back({c.Kind, c.Name, c.Bounds, c.Text, c.Default, c.Action, c.Mask, c.PasswordChar});
    return controls;
}

// googletest finds this through the argument's type and prints it when a comparison fails, so it
// must stand in the same namespace as TPlanned. The password character is printed as a number,
// since 0 has no visible form.
void PrintTo(const TPlanned& c, std::ostream* os) {
    *os << c.name << " kind " << static_cast<int>(c.kind) << " {" << c.bounds.Left << "," << c.bounds.Top << ","
        << c.bounds.Width << "," << c.bounds.Height << "} \"" << c.text << "\" default " << c.isDefault
        << " action " << static_cast<int>(c.action) << " mask \"" << c.mask << "\" password " << int(c.password);
}

// Cancelled at once: only the plan handed to the port matters here, not the name.
TEST(InputDialogModel, TheNamePromptAsThePortIsAskedToMakeIt) {
    TRecordingPort port;
    TInputDialogModel model(port);
    port.whileShown = [&] { model.InputCancelClick(); };
    TInputDialogs screen(model);
    AskPlayerName(screen);
    ASSERT_EQ(port.views.size(), 1u);
    const TDialogPlan& v = port.views[0];
    EXPECT_EQ(v.Name, "InputForm");
    EXPECT_EQ(v.Caption, W("Ввод имени"));
    EXPECT_EQ(v.FontPixels, 11);
    // 30 letters of 7 pixels: the label 210 wide, the edit as wide; in tab
    // order the edit, "OK" (the default button) and "Отмена", then the label.
    using K = TControlKind;
    using A = TDialogAction;
    EXPECT_EQ(Planned(v), (std::vector<TPlanned>{
                              {K::MaskEdit, "InputEdit0", {8, 29, 210, 21}, "", false, A::None, ">c<ccccccccccccccccc"},
                              {K::Button, "InputOk", {34, 58, 75, 25}, "OK", true, A::ApplyAndClose},
                              {K::Button, "InputCancel", {117, 58, 75, 25}, W("Отмена"), false, A::Close},
                              {K::Label, "InputLabel0", {8, 8, 210, 13}, W("В поле ввода введите Ваше имя:")},
                          }));
    // 8 + 210 + 8 wide. The two buttons are centred in it, (226 - 158) / 2 = 34.
    EXPECT_EQ(v.Client, (TSize{226, 91}));
    EXPECT_EQ(v.Focus, "InputEdit0") << "the focus opens in the edit, not on the default button";
    EXPECT_EQ(v.EscKey, A::None) << "no button answers Esc";
    EXPECT_EQ(v.CloseBox, A::Close) << "the close box is Отмена";

    // A long prompt: its label holds the wrapped lines, and the next field
    // moves down by the label's whole height.
    std::string prompt;
    for (int i = 0; i < 40; ++i) prompt += "word long ";
    TLineList result;
    model.InputFields({"", {prompt, "b"}, {}, {}, {}, {}, 0}, result);
    const std::vector<TPlanned> l = Planned(port.views[1]);
    // Two edits, two buttons and two labels, in that order: 0 and 1 are the edits, 4 and 5 their
    // labels. The indexes below rely on it, so a wrong size stops the test.
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[4].text, JoinWrapped(WrapPrompt(prompt, 700, port.measure, {11})));
    // Four lines of 13; the width is that of the longest line, 99 letters of 7, and not the 700
    // allowed.
    EXPECT_EQ(l[4].bounds, (TRect{8, 8, 693, 4 * 13}));
    // The first edit stands at 8 + 52 + 8 = 68 and ends at 89, so the second label begins at 97
    // and its edit at 118.
    EXPECT_EQ(l[5].bounds.Top, l[0].bounds.Bottom() + 8);
    EXPECT_EQ(l[1].bounds.Top, l[5].bounds.Bottom() + 8);
}

// Calls the planning function directly, without a model or a port. Masks, defaults and password
// characters must land on the field with the same index, and a gap in one list must not shift the
// others.
TEST(InputDialogModel, ThePlanOfSeveralFieldsWithMasksPasswordsAndExtraButtons) {
    TFixedMeasure measure;
    // Three captions but two handlers: the caption "3" gets no button, and the third field stands
    // without one.
    const TInputRequest request{W("Вход"), {"ab", "abcd", "c"}, {"x", "", "12"}, {"", "999", "00;0;_"},
                                {'*', 0, 0}, {"1", "2", "3"}, 2};
    const TDialogPlan plan = InputDialogPlan(request, W("Зоркубик"), measure, 21);
    using K = TControlKind;
    using A = TDialogAction;
    // Edits 200 wide, the extra buttons beside the first two, 4 above them.
    EXPECT_EQ(Planned(plan), (std::vector<TPlanned>{
                                 {K::MaskEdit, "InputEdit0", {8, 29, 200, 21}, "x", false, A::None, "", '*'},
                                 {K::MaskEdit, "InputEdit1", {8, 79, 200, 21}, "", false, A::None, "999"},
                                 {K::MaskEdit, "InputEdit2", {8, 129, 200, 21}, "12", false, A::None, "00;0;_"},
                                 {K::Button, "InputButton0", {216, 25, 75, 25}, "1"},
                                 {K::Button, "InputButton1", {216, 75, 75, 25}, "2"},
                                 {K::Button, "InputOk", {70, 158, 75, 25}, "OK", true, A::ApplyAndClose},
                                 {K::Button, "InputCancel", {153, 158, 75, 25}, W("Отмена"), false, A::Close},
                                 {K::Label, "InputLabel0", {8, 8, 14, 13}, "ab"},
                                 {K::Label, "InputLabel1", {8, 58, 28, 13}, "abcd"},
                                 {K::Label, "InputLabel2", {8, 108, 7, 13}, "c"},
                             }));
    EXPECT_EQ(plan.Caption, W("Вход"));
    // Each field takes 50, so the third edit stands at 129 and the buttons at 129 + 21 + 8 = 158;
    // with 25 and 8 more that makes 191. The width is 8 + 200 + 8 + 75 + 8.
    EXPECT_EQ(plan.Client, (TSize{299, 191}));
    EXPECT_EQ(plan.Focus, "InputEdit0");
    EXPECT_EQ(plan.EscKey, A::None);
}
