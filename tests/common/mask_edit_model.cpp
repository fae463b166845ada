/*
 * Checks the masked edit by feeding keystrokes, default texts and focus moves to the model and
 * comparing text, display and cursor with tables. TEdit plays the front-end: it hands the model
 * its caret with a key, and the cursor the model returns becomes the next caret, with the
 * selection dropped. The steps of one row therefore build on each other, while each row starts
 * with a fresh edit. Texts are written here in UTF-8, enter the model through W and come back
 * through Utf8FromCp1251.
 */
#include "common/MaskEditModel.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/Cp1251.h"
#include "common/InputDialogModel.h"
#include "common/TextHelpers.h"

using namespace zk;

namespace {

// An edit as a front-end holds it: the model, the cursor and the selection.
struct TEdit {
    TMaskEditModel model;
    TEditCaret caret;

    explicit TEdit(const std::string& mask) { model.SetEditMask(mask); }
    // Equal selection ends, here 0 and 0, stand for no selection, wherever the cursor is.
    void Put(int cursor) { caret = {cursor, 0, 0}; }
    // The cursor sits at the right end, so a row such as Select(1, 3) with Delete, which expects
    // cursor 1, shows that the result comes from the selection's start.
    void Select(int from, int to) { caret = {to, from, to}; }
    void Type(const char* utf8) { Put(model.Type(W(utf8), caret)); }
    void Backspace() { Put(model.Backspace(caret)); }
    void Delete() { Put(model.Delete(caret)); }
    // The text without its trailing blanks, in UTF-8 for reading.
    std::string Typed() const {
        // A text of nothing but blanks gives npos, and npos + 1 wraps to 0, so the result is
        // empty. Leading blanks stay, which the rows with a blank in front rely on.
        const std::string t = model.Text();
        return Utf8FromCp1251(t.substr(0, t.find_last_not_of(' ') + 1));
    }
};

} // namespace

TEST(MaskEdit, NameMaskKeystrokes) {
    // Deleting blanks a position and shifts nothing: "Abc" with Delete at 0 becomes " bc". Typing
    // over a selection blanks it first: in "Abcd" with 0 to 2 selected, z lands at position 0 as a
    // capital, position 1 stays blank, and "Z cd" with cursor 1 results.
    const struct {
        const char* name;
        std::function<void(TEdit&)> steps;
        const char* text;
        int cursor;
    } cases[] = {
        {"case by position", [](TEdit& e) { e.Type("иВАН"); }, "Иван", 4},
        {"19 typed, 18 kept", [](TEdit& e) { e.Type("abcdefghijklmnopqrs"); }, "Abcdefghijklmnopqr", 18},
        {"a typed blank reads as a space", [](TEdit& e) { e.Type("ab_cd"); }, "Ab cd", 5},
        {"first letter at position 2", [](TEdit& e) { e.Type(" анна"); }, " анна", 5},
        {"Ё and ё", [](TEdit& e) { e.Type("ёЁЁ"); }, "Ёёё", 3},
        {"other Cyrillic letters", [](TEdit& e) { e.Type("іЇЎў"); }, "Іїўў", 4},
        {"others as typed", [](TEdit& e) { e.Type("1A-b Z"); }, "1a-b z", 6},
        {"control characters skipped", [](TEdit& e) { e.Type("иван\nпетров\tиванович"); }, "Иванпетровиванович", 18},
        {"backspace", [](TEdit& e) { e.Type("abc"); e.Backspace(); }, "Ab", 2},
        {"backspace at start", [](TEdit& e) { e.Backspace(); }, "", 0},
        {"delete at start", [](TEdit& e) { e.Type("abc"); e.Put(0); e.Delete(); }, " bc", 0},
        {"delete at the end", [](TEdit& e) { e.Type("abc"); e.Put(18); e.Delete(); }, "Abc", 18},
        {"overwrite, never insert", [](TEdit& e) { e.Type("ab"); e.Put(1); e.Type("x"); }, "Ax", 2},
        {"selection replaced", [](TEdit& e) { e.Type("abcd"); e.Select(0, 2); e.Type("z"); }, "Z cd", 1},
        {"select all, type", [](TEdit& e) { e.Type("abcd"); e.Select(0, 18); e.Type("q"); }, "Q", 1},
        {"cut the selection", [](TEdit& e) { e.Type("abcd"); e.Select(1, 3); e.Delete(); }, "A  d", 1},
        {"backspace on a selection", [](TEdit& e) { e.Type("abcd"); e.Select(2, 4); e.Backspace(); }, "Ab", 2},
        {"caret beyond the end", [](TEdit& e) { e.Put(40); e.Type("x"); }, "", 18},
    };
    for (const auto& c : cases) {
        TEdit e(NamePromptMask());
        c.steps(e);
        EXPECT_EQ(e.Typed(), c.text) << c.name;
        EXPECT_EQ(e.caret.Cursor, c.cursor) << c.name;
        // Typed() cuts trailing blanks and would hide a text of the wrong length, so the full 18
        // positions are checked apart from it.
        EXPECT_EQ(e.model.Text().size(), 18u) << c.name;
        EXPECT_EQ(e.model.Display().size(), 18u) << c.name;
    }
}

TEST(MaskEdit, NamePromptGivesTheTrimmedName) {
    const struct {
        const char* typed;
        const char* name;
    } cases[] = {{"", ""}, {" анна", "анна"}, {"ab_cd", "Ab cd"}, {"  ", ""}};
    // " анна" keeps its small letter: the capital belongs to position 0, which the blank took, and
    // trimming comes after the mask has done its work.
    for (const auto& c : cases) {
        TEdit e(NamePromptMask());
        e.Type(c.typed);
        TLineList result;
        ASSERT_TRUE(InputAccepted({e.model.Text()})) << "the mask's blanks are never empty";
        FillInputResult(result, true, {e.model.Text()});
        // GetLine gives an empty string for an absent line as well, so the two rows with an empty
        // name do not tell an empty line from no line.
        EXPECT_EQ(Utf8FromCp1251(GetLine(result, 0)), c.name) << c.typed;
    }
}

TEST(MaskEdit, ShownWithBlanksInTheFreePositions) {
    TEdit e(NamePromptMask());
    e.Type("ab_");
    // A typed '_' looks the same as a free position: three characters went in, yet 16 blanks are
    // shown after "Ab".
    EXPECT_EQ(e.model.Display(), "Ab________________");
    EXPECT_EQ(e.model.Text(), "Ab" + std::string(16, ' '));
}

TEST(MaskEdit, MaskGrammar) {
    // The second mask field decides whether Text() keeps the literals (1) or leaves them out (0),
    // and the third is the blank shown. For "99.99;0;*" and "1a2345", the a is refused, the cursor
    // steps over the point after 12, 34 fills the rest and 5 finds no room, which leaves the
    // cursor at 5.
    const struct {
        const char* mask;
        const char* typed; // UTF-8; "=" first: set as the default text instead
        const char* display;
        const char* text;
        int cursor;
    } cases[] = {
        {"99.99;0;*", "1a2345", "12.34", "1234", 5},       // digits, a literal, literals left out
        {"99.99;0;*", "12", "12.**", "12  ", 3},            // the cursor skips the literal
        {"99.99;1;_", "=12.34", "12.34", "12.34", 0},      // a default text with its literal
        {"99.99;0", "=1234", "12.34", "1234", 0},          // without it
        {"##0", "+-5x7", "+-5", "+-5", 3},
        {"lll", "a1b2c", "abc", "abc", 3},
        {"aaa", "-a1", "a1_", "a1 ", 2},
        {">ll<ll<>ll", "abCDeF", "ABcdeF", "ABcdeF", 6},
        {"\\c\\9c", "xy", "c9x", "c9x", 3},                // escaped mask characters are literals
        {"c_c!c", "abc", "a bc", "a bc", 4},               // '_' a literal blank, '!' no position
        {">c", "ж", "Ж", "Ж", 1},
        {">c", "µ", "µ", "µ", 1},                          // no capital in the code page
        {"", "ab", "", "", 0},                             // no mask: a plain edit's business
    };
    for (const auto& c : cases) {
        TEdit e(c.mask);
        if (c.typed[0] == '=') {
            // SetText does not touch the caret held here, so the rows that start with '=' expect
            // cursor 0.
            e.model.SetText(W(c.typed + 1));
        } else {
            e.Type(c.typed);
        }
        EXPECT_EQ(Utf8FromCp1251(e.model.Display()), c.display) << c.mask << " " << c.typed;
        EXPECT_EQ(Utf8FromCp1251(e.model.Text()), c.text) << c.mask << " " << c.typed;
        EXPECT_EQ(e.caret.Cursor, c.cursor) << c.mask << " " << c.typed;
        // An empty mask switches the model off: typing leaves text and display empty and the
        // cursor at 0.
        EXPECT_EQ(e.model.IsMasked(), c.mask[0] != 0) << c.mask;
    }
}

TEST(MaskEdit, DefaultTextIsFormattedByTheMask) {
    TMaskEditModel m;
    m.SetEditMask(NamePromptMask());
    // A default text passes through the same letter case rules as typing, and its '_' turns into a
    // blank.
    m.SetText(W("иВАН_"));
    EXPECT_EQ(m.Text(), W("Иван") + std::string(14, ' '));
    m.SetText(std::string(30, 'x'));
    EXPECT_EQ(m.Text(), "X" + std::string(17, 'x'));
    // Setting an empty text clears what was there before, but the result is 18 blanks and not an
    // empty string.
    m.SetText("");
    EXPECT_EQ(m.Text(), std::string(18, ' '));
}

TEST(MaskEdit, FocusSelectsAllWhenTheEditIsEntered) {
    // Entering selects all unless it is by mouse, or by popup or window after the edit was also
    // left that way. The way out must be remembered for this: the same PopupOrWindow entry selects
    // after an exit by Tab and does not after a popup.
    const struct {
        const char* name;
        std::vector<std::pair<bool, TFocusWay>> moves; // in (true) or out, and how
        bool selects;                                  // at the last move in
    } cases[] = {
        {"on opening", {{true, TFocusWay::Other}}, true},
        {"by Tab", {{false, TFocusWay::Other}, {true, TFocusWay::Other}}, true},
        {"by a click", {{false, TFocusWay::Other}, {true, TFocusWay::Mouse}}, false},
        {"back from a popup menu", {{false, TFocusWay::PopupOrWindow}, {true, TFocusWay::PopupOrWindow}}, false},
        {"back from a popup, then Tab",
         {{false, TFocusWay::PopupOrWindow}, {true, TFocusWay::PopupOrWindow}, {false, TFocusWay::Other},
          {true, TFocusWay::PopupOrWindow}},
         true},
        {"out by Tab, in by activation", {{false, TFocusWay::Other}, {true, TFocusWay::PopupOrWindow}}, true},
        {"left for a window, entered by Tab", {{false, TFocusWay::PopupOrWindow}, {true, TFocusWay::Other}}, true},
    };
    for (const auto& c : cases) {
        for (bool masked : {true, false}) {
            TMaskEditModel m;
            m.SetEditMask(masked ? NamePromptMask() : "");
            bool selects = false;
            for (auto [in, way] : c.moves) {
                if (in) {
                    // Overwritten at each move in, so the last entry alone is compared.
                    selects = m.FocusIn(way);
                } else {
                    m.FocusOut(way);
                }
            }
            // Without a mask the expected answer is false in all the rows, whatever the moves
            // were.
            EXPECT_EQ(selects, masked && c.selects) << c.name << (masked ? "" : ", no mask");
        }
    }
}
