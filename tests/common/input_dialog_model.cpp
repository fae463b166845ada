/*
 * Tests the rules and arithmetic of an input dialog without opening one: a request becomes a plan
 * of fields and buttons, measured label sizes become rectangles, and the typed texts become a
 * result list. The steps are checked separately, with expected positions written out in full.
 */
#include "common/InputDialogModel.h"

#include <gtest/gtest.h>

#include "common/Cp1251.h"
#include "tests/common/line_list_support.h"

using namespace zk;

TEST(InputDialogModel, FieldsAndButtonsFromWhatTheCallerDescribes) {
    const struct {
        const char* name;
        TInputRequest request;
        std::vector<std::string> prompts, masks;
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
        // The number of fields is that of the longer of prompts and defaults, at least one, and
        // shorter lists are padded with empty values. Buttons are limited by both handlers and
        // fields: five handlers with two prompts keep captions 1 and 2, while captions without a
        // handler give no button.
        const TInputPlan plan = PlanInputFields(c.request, W("Зоркубик"));
        std::vector<std::string> prompts, masks;
        std::vector<char> passwords;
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
        std::vector<TSize> labels;
        size_t buttons;
        std::vector<TRect> labelRects, editRects, buttonRects;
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
        // Gaps and margins are 8 pixels. With a 120 by 13 label the edit starts at 8 + 13 + 8 =
        // 29, the buttons at 29 + 21 + 8 = 58, and the client is 8 + 200 + 8 = 216 wide. OK and
        // Cancel together span 75 + 8 + 75 = 158 and are centred, so OK starts at (216 - 158) / 2
        // = 29.
        const TInputLayout l = LayoutInputFields({c.labels, 21, {75, 25}}, c.buttons);
        EXPECT_EQ(l.Labels, c.labelRects) << c.name;
        // The edits share the width of the widest label, but are at least 200 wide.
        EXPECT_EQ(l.Edits, c.editRects) << c.name;
        // An extra button lines up with the bottom of its edit, 29 + 21 - 25 = 25, and widens the
        // client to 216 + 75 + 8 = 299.
        EXPECT_EQ(l.Buttons, c.buttonRects) << c.name;
        EXPECT_EQ(l.Ok, c.ok) << c.name;
        EXPECT_EQ(l.Cancel, c.cancel) << c.name;
        EXPECT_EQ(l.Client, c.client) << c.name;
    }
}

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
        // The check for text comes before trimming: blanks alone are accepted and then come out as
        // empty lines. An empty field keeps its place in an accepted result, so line numbers still
        // match fields.
        EXPECT_EQ(InputAccepted(c.texts), c.accepted) << c.name;
        // The old line shows that the list is replaced, not added to, also when nothing is
        // accepted.
        TLineList result = test::ListOf({"stale"});
        FillInputResult(result, InputAccepted(c.texts), c.texts);
        EXPECT_EQ(test::LinesOf(result), c.result) << c.name;
    }
    TLineList cancelled = test::ListOf({"stale"});
    // Typed text alone is not enough: with false passed it is dropped and the list is emptied.
    FillInputResult(cancelled, false, {"typed"});
    EXPECT_EQ(cancelled.Count(), 0) << "closed without OK: an empty result";
    EXPECT_EQ(InputEmptyMessage(), W("Пожалуйста, введите требуемые данные!"));
}
