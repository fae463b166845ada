// What a player sees and does in the windows, written once and run against
// each front-end through its driver: the name prompt, the parameters dialog,
// a settings file or history held by another process, the menu commands in
// every phase of a round, the re-layout, the splash's Alt+F4 and the author
// window's close keys.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "common/AuthorWindowModel.h"
#include "common/Cp1251.h"
#include "game/FieldView.h"
#include "game/GameWindow.h"
#include "game/Session.h"
#include "tests/platform/file_holder.h"
#include "tests/stats/long_history.h"
#include "tests/ui/driver/WindowDriver.h"

namespace zk::test {
namespace {

namespace fs = std::filesystem;

fs::path Utf8Path(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

// The round's clock, moved on by the test.
struct TScriptClock final : TClock {
    TDateTime now = 500.0;
    TDateTime Now() override { return now; }
    void Wait(double seconds) { now += seconds * OneSecond; }
};

// 02.01.2027 03:04:05 on the wall clock.
struct TFixedLocalClock final : TLocalClock {
    TDateTime LocalNow() override { return 46389.0 + (3 * 3600 + 4 * 60 + 5.2) / 86400.0; }
};
const char* const kStamp = "02.01.2027 03:04:05";

// The cells in order for any n above 2, alternating noise otherwise.
struct TScriptDraws final : TRandomSource {
    std::deque<int32_t> cells;
    int32_t noise = 0;
    int32_t Below(int32_t n) override {
        if (n <= 2) return (noise++) % 2;
        const int32_t v = cells.empty() ? 0 : cells.front();
        if (!cells.empty()) cells.pop_front();
        return v;
    }
};

std::string ParamsLine(int x, int y, int d, int z, int c) {
    return W("   Параметры: dlinax = ") + std::to_string(x) + "; dlinay = " + std::to_string(y) +
           "; delta = " + std::to_string(d) + "; zazor = " + std::to_string(z) + "; count = " + std::to_string(c) +
           "\r\n";
}

class Behaviour : public ::testing::Test {
protected:
    std::unique_ptr<TWindowDriver> d = MakeDriver();
    TScriptClock clock;
    TFixedLocalClock localClock;
    TScriptDraws draws;

    fs::path PathOf(const char* utf8Name) const { return Utf8Path(d->Folder()) / Utf8Path(utf8Name); }
    std::string Read(const char* utf8Name) const {
        std::ifstream in(PathOf(utf8Name), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const char* utf8Name, const std::string& bytes) const {
        std::ofstream(PathOf(utf8Name), std::ios::binary) << bytes;
    }
    std::string History() const { return Read("История.txt"); }
    std::string Settings() const { return Read("Программа.ini"); }
    TGameSession& Session() { return d->Model().Session(); }

    void Start() {
        d->StartGame(clock, localClock, draws);
        d->ShowGame();
    }
    // Runs `inside` in the modal window that `open` brings up, and `then`
    // once the handlers that `inside` ran are over (a window closes when
    // its modal loop sees that it is to close); false when it never ran.
    bool WhileOpen(const std::function<void()>& open, std::function<void()> inside,
                   std::function<void()> then = {}) {
        bool ran = false, thenRan = !then;
        d->Soon([&] {
            ran = true;
            inside();
            if (then) d->Soon([&] {
                thenRan = true;
                then();
            });
        });
        open();
        // A step that found no modal window runs now, while the flags live.
        d->RunUntil([&] { return ran && thenRan; }, 2000);
        return ran && thenRan;
    }
    // The front-end's own dialog asked for a name, with `inside` run in it.
    std::string AskName(const std::function<void()>& inside) {
        std::string name = "unset";
        EXPECT_TRUE(WhileOpen([&] { name = AskPlayerName(d->InputScreen()); }, inside));
        return name;
    }
    // The first tick asks for the name: typed and confirmed.
    void Arrive(const std::string& utf8Name) {
        ASSERT_TRUE(WhileOpen([&] { d->Tick(); }, [&] {
            ASSERT_TRUE(d->PromptOpen());
            d->TypeInPrompt(utf8Name);
            d->PressPrompt(true);
        }));
        ASSERT_FALSE(d->PromptOpen());
    }
    // Types all five edits of the open dialog, then presses a button.
    void Fill(const std::vector<std::string>& edits, const char* button) {
        for (size_t i = 0; i < edits.size(); ++i) d->TypeInDialog(static_cast<int>(i) + 1, edits[i]);
        d->PressDialog(button);
    }
};

// --- The name prompt -----------------------------------------------------------

TEST_F(Behaviour, TheNamePromptGivesTheStatusLineAndTheArrivalLine) {
    const struct {
        const char* typed;
        bool ok;
        const char* name; // as the status line and the history show it
    } rows[] = {
        {"иВАН", true, "Иван"},
        {"abcdefghijklmnopqrs", true, "Abcdefghijklmnopqr"}, // 19 typed, 18 kept
        {" анна", true, "анна"},                             // the first letter at position 2
        {"", true, "Игрок"},                                 // nothing typed: the default name
        {"Пётр", false, "Игрок"},                            // cancelled
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        d = MakeDriver();
        Start();
        ASSERT_EQ(Session().PlayerName, "");
        ASSERT_TRUE(WhileOpen([&] { d->Tick(); }, [&] {
            ASSERT_TRUE(d->PromptOpen());
            d->TypeInPrompt(row.typed);
            d->PressPrompt(row.ok);
        }));
        EXPECT_FALSE(d->PromptOpen());
        EXPECT_EQ(Utf8FromCp1251(d->Status()), std::string(row.name) + "!\nВыберите действие!");
        EXPECT_EQ(Utf8FromCp1251(d->KeysLine()), "F2 - новая игра\nF5 - параметры игры");
        EXPECT_EQ(Utf8FromCp1251(History()), std::string(row.name) + " :> " + kStamp + "\r\n");
        EXPECT_TRUE(d->Boxes().empty());
    }
}

TEST_F(Behaviour, TheNamePromptShapesWhatIsTyped) {
    const struct {
        const char* typed;
        const char* name;
    } rows[] = {
        {"иВАН", "Иван"},
        {"abcdefghijklmnopqrs", "Abcdefghijklmnopqr"}, // 19 typed, 18 kept
        {"ab_cd", "Ab cd"},                           // a typed blank reads as a space
        {" анна", "анна"},                            // the first letter at position 2
        {"", ""},                                     // the mask's blanks are not empty
        {"ёЁЁ", "Ёёё"},
        {"іЇЎў", "Іїўў"}, // other Cyrillic letters of the code page
        {"1A-b Z", "1a-b z"},
        {"日本", "??"}, // outside the code page
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Utf8FromCp1251(AskName([&] {
                      d->TypeInPrompt(row.typed);
                      d->PressPrompt(true);
                  })),
                  row.name)
            << row.typed;
        EXPECT_FALSE(d->PromptOpen()) << row.typed;
    }
    EXPECT_TRUE(d->Boxes().empty());
}

TEST_F(Behaviour, TheNamePromptsWindowAndItsPlaces) {
    TWindowDriver::TPromptShown shown;
    EXPECT_EQ(AskName([&] {
                  shown = d->PromptShown();
                  d->PressPrompt(false);
              }),
              "");
    EXPECT_EQ(shown.Caption, W("Ввод имени"));
    ASSERT_EQ(shown.Labels, std::vector<std::string>{W("В поле ввода введите Ваше имя:")});
    ASSERT_EQ(shown.EditBoxes.size(), 1u);
    const TRect label = shown.LabelBoxes[0], edit = shown.EditBoxes[0];
    EXPECT_EQ(label.Left, 8);
    EXPECT_EQ(label.Top, 8);
    EXPECT_EQ(edit.Left, 8);
    EXPECT_EQ(edit.Top, label.Bottom() + 8);
    EXPECT_EQ(edit.Width, std::max(200, d->Measure().TextSize(shown.Labels[0], {11}).Width));
    EXPECT_EQ(shown.Client.Width, edit.Width + 16);
    EXPECT_EQ(shown.Ok, (TRect{shown.Client.Width / 2 - 79, edit.Bottom() + 8, 75, 25}));
    EXPECT_EQ(shown.Cancel, (TRect{shown.Client.Width / 2 + 4, edit.Bottom() + 8, 75, 25}));
    EXPECT_EQ(shown.Client.Height, shown.Ok.Bottom() + 8);
}

// Each front-end wraps a long prompt with its own letters' widths, by one
// rule: a line takes words while it stays within 700 pixels, and the next
// field moves down by the label's whole height.
TEST_F(Behaviour, ALongPromptWrapsAtSevenHundredPixels) {
    std::string prompt;
    for (int i = 0; i < 40; ++i) prompt += W("слово длинное ");
    const struct {
        const char* what;
        std::vector<std::string> prompts;
        size_t lines;
    } rows[] = {
        {"words", {prompt, "b"}, 3},
        {"one word wider than 700 pixels", {std::string(150, 'W'), "b"}, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TWindowDriver::TPromptShown shown;
        TLineList result;
        ASSERT_TRUE(WhileOpen([&] { d->InputScreen().InputFields({"", row.prompts, {}, {}, {}, {}, 0}, result); },
                                 [&] {
                                     shown = d->PromptShown();
                                     d->PressPrompt(false);
                                 }));
        ASSERT_EQ(shown.Labels.size(), 2u);
        std::vector<std::string> lines;
        for (size_t at = 0;;) {
            const size_t end = shown.Labels[0].find('\n', at);
            lines.push_back(shown.Labels[0].substr(at, end - at));
            if (end == std::string::npos) break;
            at = end + 1;
        }
        EXPECT_GE(lines.size(), row.lines);
        std::string words;
        int widest = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            const int width = d->Measure().TextSize(lines[i], {11}).Width;
            widest = std::max(widest, width);
            if (lines.size() > 1) {
                EXPECT_LE(width, 700) << i;
            }
            if (i + 1 < lines.size()) {
                const std::string next = lines[i + 1].substr(0, lines[i + 1].find(' '));
                EXPECT_GT(d->Measure().TextSize(lines[i] + " " + next, {11}).Width, 700)
                    << "line " << i << " had room for the next word";
            }
            words += (i ? " " : "") + lines[i];
        }
        EXPECT_EQ(words + (row.lines > 1 ? " " : ""), row.prompts[0]) << "every word, in order";
        if (row.lines == 1) {
            EXPECT_GT(widest, 700);
        }
        EXPECT_EQ(shown.EditBoxes[0].Width, std::max(200, widest));
        EXPECT_EQ(shown.Client.Width, shown.EditBoxes[0].Width + 16);
        EXPECT_EQ(shown.EditBoxes[0].Top, shown.LabelBoxes[0].Bottom() + 8);
        EXPECT_EQ(shown.LabelBoxes[1].Top, shown.EditBoxes[0].Bottom() + 8);
        EXPECT_EQ(shown.LabelBoxes[0].Height, d->Measure().TextSize(shown.Labels[0], {11}).Height);
    }
}

TEST_F(Behaviour, TheDialogGivesTrimmedTextsOnlyAfterOk) {
    const struct {
        const char* what;
        size_t fields;
        std::vector<std::string> typed;
        bool ok;
        std::vector<std::string> result;
    } rows[] = {
        {"no prompts: one field", 0, {"x"}, true, {"x"}},
        {"only the second filled", 2, {"", "  b  "}, true, {"", "b"}},
        {"only spaces is accepted", 2, {"   ", " "}, true, {"", ""}},
        {"Отмена gives nothing", 2, {"a", "b"}, false, {}},
    };
    for (const auto& row : rows) {
        TLineList result;
        result.Add("stale");
        ASSERT_TRUE(WhileOpen([&] {
            d->InputScreen().InputFields({"", std::vector<std::string>(row.fields, "p"), {}, {}, {}, {}, 0}, result);
        }, [&] {
            for (size_t i = 0; i < row.typed.size(); ++i) d->TypeInPromptField(static_cast<int>(i), row.typed[i]);
            d->PressPrompt(row.ok);
        })) << row.what;
        std::vector<std::string> lines;
        for (int i = 0; i < result.Count(); ++i) lines.push_back(GetLine(result, i));
        EXPECT_EQ(lines, row.result) << row.what;
        EXPECT_FALSE(d->PromptOpen()) << row.what;
    }
}

// Enter presses "OK", which on empty fields says so and leaves the dialog
// open; Esc does nothing; the close box is "Отмена".
TEST_F(Behaviour, EnterEscAndTheCloseBoxInTheDialog) {
    bool openAfterEnter = false, openAfterEsc = false;
    std::string text = "unset";
    ASSERT_TRUE(WhileOpen([&] { text = InputText(d->InputScreen(), "", W("Поле"), "", "", 0); }, [&] {
        d->PromptKey(0x0D);
        openAfterEnter = d->PromptOpen();
        d->PromptKey(0x1B);
        openAfterEsc = d->PromptOpen();
        d->PromptCloseBox();
    }));
    EXPECT_TRUE(openAfterEnter);
    EXPECT_TRUE(openAfterEsc);
    EXPECT_FALSE(d->PromptOpen());
    EXPECT_EQ(text, "");
    EXPECT_EQ(d->Boxes(), std::vector<std::string>{W("Пожалуйста, введите требуемые данные!")});

    ASSERT_TRUE(WhileOpen([&] { text = InputText(d->InputScreen(), "", W("Поле"), "", "", 0); }, [&] {
        d->TypeInPromptField(0, " x ");
        d->PromptKey(0x0D);
    }));
    EXPECT_EQ(text, "x");
    EXPECT_EQ(d->Boxes().size(), 1u);
}

TEST_F(Behaviour, ASecondDialogIsRefusedWhileOneIsOpen) {
    std::string nested = "unset";
    TLineList kept;
    kept.Add("kept");
    bool stillOne = false;
    EXPECT_EQ(AskName([&] {
                  nested = AskPlayerName(d->InputScreen());
                  d->InputScreen().InputFields({"", {"a"}, {}, {}, {}, {}, 0}, kept);
                  stillOne = d->PromptOpen();
                  d->TypeInPrompt("ok");
                  d->PressPrompt(true);
              }),
              "Ok");
    EXPECT_EQ(nested, "");
    ASSERT_EQ(kept.Count(), 1);
    EXPECT_EQ(GetLine(kept, 0), "kept");
    EXPECT_TRUE(stillOne);
}

// The focus opens in the first edit, and Tab runs through the edits, then
// "OK" and "Отмена", and back to the first edit.
TEST_F(Behaviour, TheFocusOpensInTheFirstEditAndTabRunsThroughTheDialog) {
    std::vector<std::string> order;
    TLineList result;
    ASSERT_TRUE(WhileOpen([&] { d->InputScreen().InputFields({"", {"a", "b", "c"}, {"x"}, {}, {}, {}, 0}, result); },
                          [&] {
                              order.push_back(d->PromptFocus());
                              for (int i = 0; i < 5; ++i) {
                                  d->PromptTab();
                                  order.push_back(d->PromptFocus());
                              }
                              d->PressPrompt(false);
                          }));
    EXPECT_EQ(order, (std::vector<std::string>{"InputEdit0", "InputEdit1", "InputEdit2", "InputOk", "InputCancel",
                                               "InputEdit0"}));
    EXPECT_EQ(result.Count(), 0);
}

// A mask shapes the default text and what is typed, its literals shown and,
// as the mask says, left out of the text; a password character hides every
// letter, the text itself kept.
TEST_F(Behaviour, MasksAndPasswordCharactersInTheDialog) {
    std::vector<std::string> shownAtFirst, shownTyped;
    TLineList result;
    ASSERT_TRUE(WhileOpen([&] {
        d->InputScreen().InputFields({"", {"a", "b", "c"}, {W("иВАН")}, {">c<ccccccccccccccccc", "99.99;0;*"},
                                      {0, 0, '*'}, {}, 0},
                                     result);
    }, [&] {
        shownAtFirst = d->PromptEditsShown();
        d->TypeInPromptField(1, "1a2345");
        d->TypeInPromptField(2, "secret");
        shownTyped = d->PromptEditsShown();
        d->PressPrompt(true);
    }));
    EXPECT_EQ(shownAtFirst, (std::vector<std::string>{W("Иван") + std::string(14, '_'), "**.**", ""}));
    EXPECT_EQ(shownTyped, (std::vector<std::string>{W("Иван") + std::string(14, '_'), "12.34", "******"}));
    std::vector<std::string> lines;
    for (int i = 0; i < result.Count(); ++i) lines.push_back(GetLine(result, i));
    EXPECT_EQ(lines, (std::vector<std::string>{W("Иван"), "1234", "secret"}));
}

// --- The parameters dialog -----------------------------------------------------

TEST_F(Behaviour, TheDialogLimitsSavesAndRecordsOnApplyAndOk) {
    const struct {
        const char* what;
        std::vector<std::string> typed; // dlinax, dlinay, delta, zazor, count
        const char* button;
        std::vector<int> stored;
    } rows[] = {
        {"defaults unchanged, OK", {"50", "45", "10", "1", "4"}, "Button1", {50, 45, 10, 1, 4}},
        {"wide field", {"500", "45", "10", "1", "4"}, "Button3", {100, 45, 10, 1, 4}},
        {"zazor bound from delta", {"50", "45", "7", "9", "4"}, "Button3", {50, 45, 7, 2, 4}},
        {"small delta", {"50", "45", "3", "9", "4"}, "Button1", {50, 45, 5, 1, 4}},
        {"large delta", {"50", "45", "100", "14", "4"}, "Button3", {50, 45, 30, 14, 4}},
        {"lower bounds", {"", "abc", "10", "-4", "0"}, "Button3", {10, 10, 10, 0, 1}},
        {"count above", {"50", "45", "10", "1", "11"}, "Button1", {50, 45, 10, 1, 10}},
        {"filtered digits", {"1a2b", "1-5", "a-5", "1", "4"}, "Button3", {12, 15, 5, 1, 4}},
        {"low 32 bits", {"2147483648", "45", "10", "1", "4294967306"}, "Button3", {10, 45, 10, 1, 10}},
    };
    Start();
    Arrive("Анна");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string history = History();
        bool openAfter = false;
        std::vector<std::string> editsAfter;
        ASSERT_TRUE(WhileOpen(
            [&] { d->Key(5, false); },
            [&] {
                ASSERT_TRUE(d->DialogOpen());
                Fill(row.typed, row.button);
                editsAfter = d->DialogEdits();
            },
            [&] {
                openAfter = d->DialogOpen();
                if (openAfter) d->PressDialog("Button2");
            }));
        const std::vector<int>& s = row.stored;
        EXPECT_EQ(openAfter, std::string(row.button) == "Button3");
        EXPECT_FALSE(d->DialogOpen());
        EXPECT_EQ(History(), history + ParamsLine(s[0], s[1], s[2], s[3], s[4]));
        EXPECT_EQ(Settings(), W("[Программа: Зоркубик]\r\n\r\n[Настройки пользователя программы]\r\n") +
                                  "dlinax=" + std::to_string(s[0]) + "\r\ndlinay=" + std::to_string(s[1]) +
                                  "\r\ndelta=" + std::to_string(s[2]) + "\r\nzazor=" + std::to_string(s[3]) +
                                  "\r\ncount=" + std::to_string(s[4]) + "\r\n");
        if (openAfter) {
            EXPECT_EQ(editsAfter, row.typed) << "the edits keep what was typed";
        }
    }
    EXPECT_TRUE(d->Boxes().empty());
}

TEST_F(Behaviour, TooManyDigitsShowTheErrorAndWriteNothing) {
    Start();
    Arrive("Анна");
    const std::string settings = Settings(), history = History();
    for (const char* button : {"Button1", "Button3"}) {
        SCOPED_TRACE(button);
        bool openAfter = false;
        ASSERT_TRUE(WhileOpen(
            [&] { d->Key(5, false); }, [&] { Fill({"60", "5", std::string(20, '9'), "1", "7"}, button); },
            [&] {
                openAfter = d->DialogOpen();
                if (openAfter) d->PressDialog("Button2");
            }));
        EXPECT_TRUE(openAfter);
        EXPECT_EQ(Settings(), settings);
        EXPECT_EQ(History(), history);
    }
    EXPECT_EQ(d->Boxes(), std::vector<std::string>(2, "'99999999999999999999' is not a valid integer value."));
}

// A settings file that another process holds while the game starts is left
// unread and unwritten; once it is free, the dialog shows and keeps what it
// holds.
TEST_F(Behaviour, ASettingsFileHeldAtStartIsReadWhenTheDialogOpens) {
    const std::string stored = "dlinax=60\r\ndlinay=45\r\ndelta=10\r\nzazor=1\r\ncount=7\r\n";
    Write("Программа.ini", stored);
    {
        TFileHolder holder(PathOf("Программа.ini"));
        ASSERT_TRUE(holder.Held());
        Start();
        EXPECT_EQ(d->FieldBox(), (TRect{0, 0, 500, 450})) << "the defaults until then";
    }
    EXPECT_EQ(Settings(), stored) << "left unwritten";
    Arrive("Анна");
    std::vector<std::string> shown;
    ASSERT_TRUE(WhileOpen([&] { d->Key(5, false); }, [&] {
        shown = d->DialogEdits();
        d->PressDialog("Button1");
    }));
    EXPECT_EQ(shown, (std::vector<std::string>{"60", "45", "10", "1", "7"}));
    EXPECT_EQ(Settings(), W("[Программа: Зоркубик]\r\n\r\n[Настройки пользователя программы]\r\n") + stored);
    const std::string line = ParamsLine(60, 45, 10, 1, 7);
    ASSERT_GE(History().size(), line.size());
    EXPECT_EQ(History().substr(History().size() - line.size()), line);
    EXPECT_EQ(d->FieldBox(), (TRect{0, 0, 600, 450}));
    EXPECT_TRUE(d->Boxes().empty());
}

// A history line that another process's hold kept back is written when the
// program ends.
TEST_F(Behaviour, AHistoryLineHeldBackIsWrittenAtExit) {
    Start();
    {
        TFileHolder holder(PathOf("История.txt"));
        ASSERT_TRUE(holder.Held());
        Arrive("Анна");
        EXPECT_EQ(History(), "");
    }
    d->Key(4, true); // Alt+F4
    EXPECT_FALSE(d->GameShown());
    EXPECT_EQ(History(), "") << "closing the window writes nothing";
    d->ExitStep();
    EXPECT_EQ(Utf8FromCp1251(History()), std::string("Анна :> ") + kStamp + "\r\n");
}


// A conversion error stops the step at the failing edit: the values before
// it are taken, unlimited, the rest kept, and nothing written.
TEST_F(Behaviour, AConversionErrorKeepsTheValuesBeforeTheFailingEdit) {
    Start();
    Arrive("Анна");
    d->GameSettings() = TGameSettings{50, 45, 10, 1, 4};
    const std::string settings = Settings(), history = History();
    bool openAfterOk = false;
    ASSERT_TRUE(WhileOpen([&] { d->Key(5, false); },
                          [&] {
                              d->TypeInDialog(1, "60");
                              d->TypeInDialog(2, "5");
                              d->TypeInDialog(3, std::string(20, '9'));
                              d->TypeInDialog(5, "7");
                              d->PressDialog("Button1");
                          },
                          [&] {
                              openAfterOk = d->DialogOpen();
                              if (openAfterOk) d->PressDialog("Button2");
                          }));
    EXPECT_TRUE(openAfterOk);
    EXPECT_EQ(d->Boxes(), std::vector<std::string>{"'99999999999999999999' is not a valid integer value."});
    const TGameSettings& s = d->GameSettings();
    EXPECT_EQ((std::vector{s.dlinax, s.dlinay, s.delta, s.zazor, s.count}), (std::vector{60, 5, 10, 1, 4}));
    EXPECT_EQ(Settings(), settings);
    EXPECT_EQ(History(), history);
}

// No key of the dialog answers Esc; Enter in an edit is OK and on «Отмена»
// is «Отмена»; the close box is «Отмена»; «Применить» applies and stays.
TEST_F(Behaviour, TheDialogsKeysAndCloseBox) {
    const struct {
        const char* what;
        std::function<void(TWindowDriver&)> act;
        bool closes, applies;
    } steps[] = {
        {"Esc does nothing", [](TWindowDriver& w) { w.FocusDialog("Edit1"); w.DialogKey(0x1B); }, false, false},
        {"Enter in an edit is OK", [](TWindowDriver& w) { w.FocusDialog("Edit1"); w.DialogKey(0x0D); }, true, true},
        {"Enter on Отмена is Отмена", [](TWindowDriver& w) { w.FocusDialog("Button2"); w.DialogKey(0x0D); }, true,
         false},
        {"the close box is Отмена", [](TWindowDriver& w) { w.DialogCloseBox(); }, true, false},
        {"Применить stays open", [](TWindowDriver& w) { w.PressDialog("Button3"); }, false, true},
    };
    Start();
    Arrive("Анна");
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const std::string history = History();
        bool open = true;
        ASSERT_TRUE(WhileOpen([&] { d->Key(5, false); }, [&] { step.act(*d); },
                              [&] {
                                  open = d->DialogOpen();
                                  if (open) d->PressDialog("Button2");
                              }));
        EXPECT_EQ(!open, step.closes);
        EXPECT_EQ(History() != history, step.applies);
        EXPECT_FALSE(d->DialogOpen());
    }
    EXPECT_TRUE(d->Boxes().empty());
}

// --- The menu commands in every phase of a round ----------------------------

enum class TPhase { Welcome, Cubes, Noise, Search, Answer, Result };

class MenuCommands : public Behaviour {
protected:
    // Plays from the welcome screen to the phase, one cube a second and the
    // noise frames a tenth of a second apart; the last cube at cell (7, 3)
    // and the player's at its corner.
    void PlayTo(TPhase phase) {
        if (phase == TPhase::Welcome) return;
        draws.cells = {3, 4, 10, 10, 20, 5, 7, 3};
        d->Key(2, false);
        d->Tick();
        if (phase == TPhase::Cubes) return;
        for (int cube = 2; cube <= 5; ++cube) { // the fifth second brings the first frame
            clock.Wait(1.01);
            d->Tick();
        }
        if (phase == TPhase::Noise) return;
        for (int frame = 2; frame <= 6; ++frame) {
            clock.Wait(0.1);
            d->Tick();
        }
        if (phase == TPhase::Search) return;
        d->ClickField(71, 31);
        if (phase == TPhase::Answer) return;
        for (int n = 0; n < 100 && Session().State == StateAnswer(); ++n) d->Tick();
    }
};

TEST_F(MenuCommands, EachCommandInEachPhase) {
    const struct {
        TPhase phase;
        const std::string& state;
        const char* status; // after the phase's last tick; nullptr: not checked
    } phases[] = {
        {TPhase::Welcome, StateIdle(), "Анна!\nВыберите действие!"},
        {TPhase::Cubes, StatePlay(), "Анна!\nЗапомни положение кубика!"},
        {TPhase::Noise, StatePlay(), "Анна!\nЗапомни положение кубика!"},
        {TPhase::Search, StateSearch(), "Анна!\nНаходи положение кубика!"},
        {TPhase::Answer, StateAnswer(), nullptr},
        {TPhase::Result, StateWon(), "Анна!\nУгадали положение кубика! УРА!"},
    };
    const struct {
        const char* item;
        int key;
        bool alt;
        // 0: an item with no shortcut, picked from the menu only.
    } commands[] = {{"N2", 2, false}, {"N5", 5, false}, {"N7", 4, false}, {"N16", 1, false},
                    {"N17", 0, false}, {"N14", 4, true}};
    for (const auto& phase : phases) {
        for (const auto& command : commands) {
            for (const bool byKey : {false, true}) {
                if (byKey && command.key == 0) continue;
                SCOPED_TRACE(std::string(command.item) + (byKey ? " by key" : " from the menu") + " in phase " +
                             std::to_string(static_cast<int>(phase.phase)));
                d = MakeDriver();
                clock = TScriptClock{};
                Start();
                Arrive("Анна");
                PlayTo(phase.phase);
                ASSERT_EQ(Session().State, phase.state);
                if (phase.status != nullptr) {
                    EXPECT_EQ(Utf8FromCp1251(d->Status()), phase.status);
                }
                const std::string history = History();
                const auto pick = [&] {
                    if (byKey)
                        d->Key(command.key, command.alt);
                    else
                        d->Menu(command.item);
                };
                const std::string item = command.item;
                if (item == "N2") {
                    draws.cells = {40, 40};
                    pick();
                    EXPECT_EQ(Session().State, StatePlay());
                    EXPECT_EQ(Session().Counter, 1);
                    d->Tick();
                    EXPECT_EQ(Utf8FromCp1251(d->Status()), "Анна!\nЗапомни положение кубика!");
                } else if (item == "N5" || item == "N7" || item == "N16" || item == "N17") {
                    // The welcome screen behind the window, and the ticks
                    // going on meanwhile.
                    std::string stateInside, statusInside;
                    const bool opened = WhileOpen(pick, [&] {
                        EXPECT_TRUE(item == "N5"    ? d->DialogOpen()
                                    : item == "N7"  ? d->StatsOpen()
                                    : item == "N16" ? d->HelpOpen()
                                                    : d->AboutOpen());
                        d->Tick();
                        stateInside = Session().State;
                        statusInside = d->Status();
                        if (item == "N5")
                            d->PressDialog("Button2");
                        else if (item == "N7")
                            d->CloseStats();
                        else if (item == "N16")
                            d->CloseHelp();
                        else
                            d->CloseAbout();
                    });
                    ASSERT_TRUE(opened);
                    EXPECT_FALSE(d->DialogOpen());
                    EXPECT_FALSE(d->HelpOpen());
                    EXPECT_FALSE(d->StatsOpen());
                    EXPECT_FALSE(d->AboutOpen());
                    EXPECT_EQ(stateInside, StateIdle());
                    EXPECT_EQ(Utf8FromCp1251(statusInside), "Анна!\nВыберите действие!");
                    EXPECT_EQ(Session().State, StateIdle());
                    EXPECT_TRUE(d->GameShown());
                    // The game window has the keys again.
                    d->Key(2, false);
                    EXPECT_EQ(Session().State, StatePlay());
                } else {
                    pick();
                    EXPECT_FALSE(d->GameShown());
                }
                EXPECT_EQ(History(), history) << "no command writes the history";
                EXPECT_TRUE(d->Boxes().empty());
            }
        }
    }
}

// The round is judged in the field's own pixels whatever the display's
// scale: with the default delta 10 and zazor 1 the last cube's corner (70,
// 30) and the two pixels after it win, one pixel outside that square loses.
// The driver clicks the device pixel that shows the field pixel.
TEST_F(MenuCommands, ARoundIsWonAndLostAtTheSameFieldPixelsAtAnyScale) {
    const struct {
        int x, y;
        bool won;
    } clicks[] = {
        {70, 30, true},  {72, 32, true},  {71, 31, true},  {69, 31, false},
        {73, 31, false}, {71, 29, false}, {71, 33, false}, {73, 33, false},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        d = MakeDriver();
        clock = TScriptClock{};
        Start();
        Arrive("Анна");
        PlayTo(TPhase::Search);
        ASSERT_EQ(Session().State, StateSearch());
        d->ClickField(c.x, c.y);
        EXPECT_EQ(Session().PointX, c.x);
        EXPECT_EQ(Session().PointY, c.y);
        for (int n = 0; n < 100 && Session().State == StateAnswer(); ++n) d->Tick();
        EXPECT_EQ(Session().State, c.won ? StateWon() : StateLost());
    }
}


// The pixels of colour `c` in a box of the field.
int CountIn(const std::vector<uint32_t>& picture, TSize size, TRect box, TColor c) {
    int n = 0;
    for (int y = box.Top; y < box.Top + box.Height && y < size.Height; ++y)
        for (int x = box.Left; x < box.Left + box.Width && x < size.Width; ++x)
            n += picture[static_cast<size_t>(y) * size.Width + x] == c;
    return n;
}

class PointerRounds : public Behaviour {
protected:
    int Count(TRect box, TColor c) {
        TSize size;
        const std::vector<uint32_t> picture = d->FieldPicture(size);
        return CountIn(picture, size, box, c);
    }
    // From «Новая игра» to the search: four cubes a second apart, then the
    // six noise frames.
    void PlayToSearch(std::deque<int32_t> cells) {
        draws.cells = std::move(cells);
        d->Key(2, false);
        ASSERT_EQ(Session().State, StatePlay());
        for (int cube = 2; cube <= 5; ++cube) {
            clock.Wait(1.01);
            d->Tick();
        }
        for (int frame = 2; frame <= 6; ++frame) {
            clock.Wait(0.1);
            d->Tick();
        }
        ASSERT_EQ(Session().State, StateSearch());
    }
    int TicksToResult() {
        int ticks = 0;
        for (; ticks < 100 && Session().State == StateAnswer(); ++ticks) d->Tick();
        return ticks;
    }
};

// A cancelled prompt gives «Игрок»; a round won with the left button and
// one lost with the right, the player's cube following the pointer over a
// hidden pointer; a command during the search; Alt+F4 mid-round.
TEST_F(PointerRounds, RoundsWonAndLostWithThePointer) {
    Start();
    ASSERT_TRUE(WhileOpen([&] { d->Tick(); }, [&] {
        ASSERT_TRUE(d->PromptOpen());
        d->PressPrompt(false);
    }));
    EXPECT_EQ(Session().PlayerName, W("Игрок"));
    EXPECT_EQ(Utf8FromCp1251(d->KeysLine()), "F2 - новая игра\nF5 - параметры игры");
    EXPECT_EQ(Utf8FromCp1251(d->Status()), "Игрок!\nВыберите действие!");

    // Won: the last cube at cell (7, 3); the player's cube at its corner.
    PlayToSearch({3, 4, 10, 10, 20, 5, 7, 3});
    EXPECT_TRUE(d->FieldPointerHidden());
    EXPECT_EQ(Count({0, 0, 500, 450}, clWhite), 500 * 450);
    d->MoveOverField(200, 100);
    EXPECT_EQ(Count({200, 100, 8, 8}, clFuchsia), 64);
    d->MoveOverField(71, 31);
    EXPECT_EQ(Count({205, 105, 1, 1}, clWhite), 1);
    EXPECT_EQ(Count({71, 31, 8, 8}, clFuchsia), 64);
    d->ClickField(71, 31);
    EXPECT_EQ(Session().State, StateAnswer());
    EXPECT_FALSE(d->FieldPointerHidden());
    EXPECT_EQ(TicksToResult(), 33);
    EXPECT_EQ(Session().State, StateWon());
    EXPECT_EQ(Utf8FromCp1251(d->Status()), "Игрок!\nУгадали положение кубика! УРА!");
    // The banner at (5, 60): blue letters on lime.
    EXPECT_GT(Count({5, 60, 100, 20}, clLime), 500);

    // Lost: one pixel off the cell (7, 3), pressed with the right button.
    PlayToSearch({1, 1, 2, 2, 3, 3, 7, 3});
    d->RightClickField(73, 31);
    EXPECT_EQ(TicksToResult(), 33);
    EXPECT_EQ(Session().State, StateLost());
    EXPECT_EQ(Utf8FromCp1251(d->Status()), "Игрок!\nВы проиграли!");
    const std::string history = History();
    EXPECT_EQ(Utf8FromCp1251(history), std::string("Игрок :> ") + kStamp + "\r\n   Победа!\r\n   Поражение!\r\n");

    // A command during the search leaves the pointer hidden over the field.
    PlayToSearch({1, 1, 2, 2, 3, 3, 4, 4, 5, 5});
    d->Key(2, false);
    EXPECT_EQ(Session().State, StatePlay());
    EXPECT_TRUE(d->FieldPointerHidden());

    // Alt+F4 in the middle of a round closes the window and writes nothing.
    d->Key(4, true);
    EXPECT_FALSE(d->GameShown());
    EXPECT_EQ(History(), history);
    EXPECT_TRUE(d->Boxes().empty());
}

// «Новая игра» during a round starts it again from its first cube.
TEST_F(PointerRounds, RepeatedNewGameRestartsTheRound) {
    d->StartGame(clock, localClock, draws);
    Session().PlayerName = W("Анна");
    d->ShowGame();
    draws.cells = {2, 3};
    d->Key(2, false);
    EXPECT_EQ(Session().State, StatePlay());
    EXPECT_EQ(Count({20, 30, 10, 10}, clRed), 100);
    clock.Wait(1.01);
    d->Tick();
    draws.cells = {40, 40};
    d->Key(2, false);
    EXPECT_EQ(Session().State, StatePlay());
    EXPECT_EQ(Session().Counter, 1);
    EXPECT_EQ(Count({0, 0, 500, 450}, clRed), 100);
    EXPECT_EQ(Count({400, 400, 10, 10}, clRed), 100);
}

// The window laid out for the settings, its top-left corner staying: no
// field for a hand-edited negative delta. (Windows larger than the screen
// are each system's own: Qt's tests have them.)
TEST_F(PointerRounds, LayoutFollowsTheSettingsWithinBounds) {
    const struct {
        int32_t delta, dlinax, dlinay;
        TSize field;
        int lines;
        TSize client;
    } cases[] = {
        {10, 50, 45, {500, 450}, 504, {800, 450}},
        {5, 10, 10, {50, 50}, 54, {550, 120}},
        {-3, 50, 45, {0, 0}, 4, {550, 120}},
        {20, 30, 20, {600, 400}, 604, {900, 400}},
    };
    d->StartGame(clock, localClock, draws);
    d->MoveGame(120, 70);
    const TCorner corner = d->Corner();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dlinax) + " x " + std::to_string(c.dlinay) + " by " + std::to_string(c.delta));
        TGameSettings& s = d->GameSettings();
        s.delta = c.delta;
        s.dlinax = c.dlinax;
        s.dlinay = c.dlinay;
        d->Model().LayOut();
        EXPECT_EQ(d->FieldBox(), (TRect{0, 0, c.field.Width, c.field.Height}));
        TSize picture;
        d->FieldPicture(picture);
        EXPECT_EQ(picture.Width, c.field.Width);
        EXPECT_EQ(d->LinesLeft(), c.lines);
        EXPECT_EQ(d->ClientSize(), c.client);
        EXPECT_EQ(d->Corner(), corner);
    }
}

// What the dialog leaves behind when «Применить» stops at a conversion error
// and the player then closes it with «Отмена»: the values before the failing
// edit, unlimited, laid out. (Fields larger than the screen, and the cut at
// 16 Mi pixels, are in Qt's tests.)
TEST_F(PointerRounds, FieldsLeftByTheDialogsConversionErrorAreLaidOut) {
    const std::string nines(20, '9');
    const struct {
        std::string edit1, edit2, edit3;
        TSize field, client;
    } cases[] = {
        {"60", "5", nines, {600, 50}, {900, 120}},
        {"5", "2", nines, {50, 20}, {550, 120}},
        {"7", nines, "10", {70, 450}, {550, 450}}, // stops at the second edit
        {"-7", "45", nines, {0, 450}, {550, 450}},
    };
    d->StartGame(clock, localClock, draws);
    Session().PlayerName = W("Анна");
    d->ShowGame();
    d->MoveGame(10, 10);
    const TCorner corner = d->Corner();
    size_t boxes = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit1);
        d->GameSettings() = TGameSettings{50, 45, 10, 1, 4};
        ASSERT_TRUE(WhileOpen([&] { d->Key(5, false); }, [&] {
            ASSERT_TRUE(d->DialogOpen());
            d->TypeInDialog(1, c.edit1);
            d->TypeInDialog(2, c.edit2);
            d->TypeInDialog(3, c.edit3);
            d->PressDialog("Button3");
            d->PressDialog("Button2");
        }));
        EXPECT_EQ(d->Boxes().size(), ++boxes);
        EXPECT_EQ(d->FieldBox(), (TRect{0, 0, c.field.Width, c.field.Height}));
        TSize picture;
        d->FieldPicture(picture);
        EXPECT_EQ(picture, (c.field.Width == 0 ? TSize{0, 0} : c.field));
        EXPECT_EQ(d->LinesLeft(), c.field.Width + 4);
        EXPECT_EQ(d->ClientSize(), c.client);
        EXPECT_EQ(d->Corner(), corner);
    }
}

// The game window shown modally, centred on the screen the first time,
// counts as shown while minimised and returns once it has closed.
TEST_F(Behaviour, ShowModalReturnsWhenTheWindowCloses) {
    d->StartGame(clock, localClock, draws);
    Session().PlayerName = W("Анна"); // no name prompt from a tick meanwhile
    bool ran = false;
    d->Soon([&] {
        ran = true;
        EXPECT_TRUE(d->GameShown());
        const TRect frame = d->GameFrame();
        const TSize screen = d->ScreenSize();
        EXPECT_LE(std::abs(2 * frame.Left + frame.Width - screen.Width), 4);
        EXPECT_LE(std::abs(2 * frame.Top + frame.Height - screen.Height), 4);
        d->MinimizeGame();
        EXPECT_TRUE(d->GameShown()) << "minimised counts as shown";
        d->Menu("N14");
    });
    d->ShowGameModal();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(d->GameShown());
}

// The window's timer in every phase: at rest once the welcome screen or a
// result is drawn, running while cubes, noise, the search and the answer
// move; «Новая игра» wakes it.
TEST_F(MenuCommands, TheTimerRuleInEveryPhase) {
    const struct {
        TPhase phase;
        bool running;
    } phases[] = {
        {TPhase::Welcome, false}, {TPhase::Cubes, true},  {TPhase::Noise, true},
        {TPhase::Search, true},   {TPhase::Answer, true}, {TPhase::Result, false},
    };
    for (const auto& p : phases) {
        SCOPED_TRACE(static_cast<int>(p.phase));
        d = MakeDriver();
        clock = TScriptClock{};
        Start();
        Arrive("Анна");
        PlayTo(p.phase);
        EXPECT_EQ(d->TicksRunning(), p.running);
        d->Tick();
        EXPECT_EQ(d->TicksRunning(), p.running) << "a tick more changes nothing";
        if (!p.running) {
            d->Key(2, false);
            EXPECT_TRUE(d->TicksRunning()) << "a new round wakes the timer";
        }
    }
}

// --- The statistics window ------------------------------------------------------

// F4 over a history of two players: the current player's numbers first, the
// bars painted where the model put them, the list switching to every player
// and to the other one, and the save writing the chosen player's rounds.
TEST_F(Behaviour, TheStatisticsWindowShowsThePlayerTheChartAndSaves) {
    Write("История.txt",
          W("Маша :> 01.03.2024 10:00:00\r\n   Параметры: dlinax = 50; dlinay = 45; delta = 10; zazor = 1; "
            "count = 4\r\n   Победа!\r\n   Победа!\r\n   Поражение!\r\nПетя :> 02.03.2024 10:00:00\r\n"
            "   Победа!\r\nМаша :> 04.03.2024 10:00:00\r\n   Победа!\r\n   Победа!\r\n   Победа!\r\n"
            "   Победа!\r\nчужая строка\r\n"));
    const std::string history = History();
    d->StartGame(clock, localClock, draws);
    Session().PlayerName = W("Маша");
    d->ShowGame();
    const auto shows = [](const TStatsScreen& s, const char* utf8) {
        for (const TScreenText& t : s.Texts)
            if (t.Text == W(utf8)) return true;
        return false;
    };
    const std::u8string path = (Utf8Path(d->Folder()) / Utf8Path("Маша.csv")).u8string();
    const std::string csv(path.begin(), path.end());
    ASSERT_TRUE(WhileOpen([&] { d->Key(4, false); }, [&] {
        ASSERT_TRUE(d->StatsOpen());
        EXPECT_EQ(d->StatsPlayers(), (std::vector<std::string>{W("Маша"), W("Все игроки"), W("Петя")}));
        EXPECT_EQ(d->StatsPlayerIndex(), 0);
        const TStatsScreen s = d->StatsScreen();
        EXPECT_TRUE(shows(s, "Партий: 7, побед: 6 (86%)"));
        EXPECT_TRUE(shows(s, "Серия побед: текущая 4, самая длинная 4"));
        EXPECT_TRUE(shows(s, "Строк истории, которые не удалось прочитать: 1"));
        // Two days, two bars: the bars' colour inside each, white beside it.
        EXPECT_EQ(s.Chart.Bars.size(), 2u);
        TSize size;
        const std::vector<uint32_t> picture = d->StatsPicture(size);
        for (const TChartBar& bar : s.Chart.Bars) {
            const size_t row = static_cast<size_t>(bar.Rect.Top + bar.Rect.Height - 2) * size.Width;
            EXPECT_EQ(picture.at(row + bar.Rect.Left + 1), 0x4682B4u);
            EXPECT_EQ(picture.at(row + bar.Rect.Left - 2), 0xFFFFFFu);
        }
        d->ChooseStatsPlayer(1);
        EXPECT_TRUE(shows(d->StatsScreen(), "Партий: 8, побед: 7 (88%)"));
        d->ChooseStatsPlayer(2);
        EXPECT_TRUE(shows(d->StatsScreen(), "Партий: 1, побед: 1 (100%)"));
        d->ChooseStatsPlayer(0);
        d->SaveStats(csv);
        d->CloseStats();
    }));
    EXPECT_FALSE(d->StatsOpen());
    const std::string saved = Read("Маша.csv");
    EXPECT_EQ(saved.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 8); // the header and Masha's seven rounds
    EXPECT_NE(saved.find("Маша;04.03.2024;10:00:00;50;45;10;1;4;Победа;\r\n"), std::string::npos);
    EXPECT_EQ(History(), history) << "reading never writes the history";
    EXPECT_TRUE(d->Boxes().empty());
}

// The about window names the folder of the two files and hands that folder,
// and nothing else, to the file manager; it stays open until closed.
TEST_F(Behaviour, TheAboutWindowOpensTheFilesFolder) {
    Start();
    Arrive("Анна");
    std::string folder;
    bool openAfterOpening = false;
    const bool opened = WhileOpen([&] { d->Menu("N17"); }, [&] {
        folder = d->AboutFolder();
        d->OpenAboutFolder();
        openAfterOpening = d->AboutOpen();
        d->CloseAbout();
    });
    ASSERT_TRUE(opened);
    EXPECT_EQ(folder, d->Folder());
    EXPECT_TRUE(openAfterOpening);
    EXPECT_FALSE(d->AboutOpen());
    EXPECT_EQ(d->FoldersOpened(), std::vector<std::string>{d->Folder()});
    for (const std::string& box : d->Boxes()) ADD_FAILURE() << "a box: " << Utf8FromCp1251(box);
}

// Sized below its least size the window stays at that size; sized larger
// it lays itself out for the new size. Esc closes it.
TEST_F(Behaviour, TheStatisticsWindowKeepsItsLeastSizeLaysOutAgainAndClosesOnEsc) {
    Write("История.txt", W("Маша :> 01.03.2024 10:00:00\r\n   Победа!\r\n"));
    d->StartGame(clock, localClock, draws);
    Session().PlayerName = W("Маша");
    d->ShowGame();
    const auto buttonsWhereTheModelPutsThem = [&](TSize size) {
        const TStatsScreen s = d->StatsScreen();
        EXPECT_EQ(d->StatsSaveBox(), s.SaveButton) << size.Width << "x" << size.Height;
        EXPECT_EQ(d->StatsCloseBox(), s.CloseButton) << size.Width << "x" << size.Height;
    };
    bool closedByEsc = false;
    ASSERT_TRUE(WhileOpen([&] { d->Key(4, false); },
                          [&] {
                              ASSERT_TRUE(d->StatsOpen());
                              EXPECT_EQ(d->StatsClientSize(), TStatsWindowModel::kInitialSize);
                              buttonsWhereTheModelPutsThem(TStatsWindowModel::kInitialSize);
                              const struct {
                                  TSize asked, got;
                              } sizes[] = {
                                  {{300, 200}, TStatsWindowModel::kLeastSize},
                                  {{TStatsWindowModel::kLeastSize.Width - 1, 700},
                                   {TStatsWindowModel::kLeastSize.Width, 700}},
                                  {{1000, 700}, {1000, 700}},
                                  {{900, TStatsWindowModel::kLeastSize.Height - 1},
                                   {900, TStatsWindowModel::kLeastSize.Height}},
                              };
                              for (const auto& size : sizes) {
                                  d->ResizeStats(size.asked);
                                  EXPECT_EQ(d->StatsClientSize(), size.got)
                                      << size.asked.Width << "x" << size.asked.Height;
                                  buttonsWhereTheModelPutsThem(size.got);
                              }
                              d->StatsKey(0x1B);
                          },
                          [&] {
                              closedByEsc = !d->StatsOpen();
                              if (!closedByEsc) d->CloseStats();
                          }));
    EXPECT_TRUE(closedByEsc);
    EXPECT_TRUE(d->Boxes().empty());
}

// A long history is read in slices from the window's timer while the
// window is up; once read, the timer stops and the lists fill. Another
// reading is cancelled with «Отмена», which shows after a moment, and the
// window closes.
TEST_F(Behaviour, ALongHistoryIsReadInSlicesAndCanBeCancelled) {
    Write("История.txt", HistoryOfSteps(6));
    const std::string history = History();
    TSteppingClock stepping;
    stepping.step = 0.01; // three steps a slice
    d->StartGame(stepping, localClock, draws);
    Session().PlayerName = W("Маша");
    d->ShowGame();
    bool readWhileShown = false, timerStopped = false;
    ASSERT_TRUE(WhileOpen([&] { d->Key(4, false); }, [&] {
        ASSERT_TRUE(d->StatsOpen());
        readWhileShown = d->StatsTimerRunning() && d->StatsScreen().Reading && d->StatsPlayers().empty();
        timerStopped = d->RunUntil([&] { return !d->StatsTimerRunning(); }, 20000);
        EXPECT_EQ(d->StatsPlayers(), (std::vector<std::string>{W("Маша"), W("Все игроки")}));
        EXPECT_FALSE(d->StatsScreen().Reading);
        d->CloseStats();
    }));
    EXPECT_TRUE(readWhileShown);
    EXPECT_TRUE(timerStopped);

    stepping.step = 0.2; // a step a slice, the progress shown after the first
    bool cancelShown = false, stillReading = false, closedByCancel = false;
    ASSERT_TRUE(WhileOpen([&] { d->Key(4, false); },
                          [&] {
                              cancelShown = d->RunUntil([&] { return d->StatsCancelShown(); }, 20000);
                              stillReading = d->StatsTimerRunning();
                              if (cancelShown) d->CancelStats();
                          },
                          [&] {
                              closedByCancel = !d->StatsOpen();
                              if (!closedByCancel) d->CloseStats();
                          }));
    EXPECT_TRUE(cancelShown);
    EXPECT_TRUE(stillReading);
    EXPECT_TRUE(closedByCancel);
    EXPECT_FALSE(d->StatsTimerRunning());
    EXPECT_EQ(History(), history) << "reading never writes the history";
    EXPECT_TRUE(d->Boxes().empty());
}

// The about window: the folder opened and the window still up; Esc closes
// it, and so does Enter, which presses «Закрыть».
TEST_F(Behaviour, TheAboutWindowClosesOnEscAndOnEnter) {
    Start();
    Arrive("Анна");
    for (const int key : {0x1B, 0x0D}) {
        SCOPED_TRACE(key);
        bool closedByKey = false;
        ASSERT_TRUE(WhileOpen([&] { d->Menu("N17"); },
                              [&] {
                                  ASSERT_TRUE(d->AboutOpen());
                                  d->AboutKey(key);
                              },
                              [&] {
                                  closedByKey = !d->AboutOpen();
                                  if (!closedByKey) d->CloseAbout();
                              }));
        EXPECT_TRUE(closedByKey);
    }
    EXPECT_TRUE(d->FoldersOpened().empty());
    EXPECT_TRUE(d->Boxes().empty());
}

// When the file manager does not answer, the player is told which folder
// could not be opened, and the window stays up.
TEST_F(Behaviour, TheAboutWindowSaysWhenTheFolderCouldNotBeOpened) {
    Start();
    Arrive("Анна");
    d->FolderOpens(false);
    bool openAfter = false;
    ASSERT_TRUE(WhileOpen([&] { d->Menu("N17"); }, [&] {
        d->OpenAboutFolder();
        openAfter = d->AboutOpen();
        d->CloseAbout();
    }));
    EXPECT_TRUE(openAfter);
    EXPECT_EQ(d->FoldersOpened(), std::vector<std::string>{d->Folder()});
    EXPECT_EQ(d->Boxes(), std::vector<std::string>{W("Не удалось открыть папку «") + W(d->Folder()) + W("».")});
}

// The chart's line chosen in its list: the win rate at first, the mean
// tolerance once chosen, the list placed where the model puts it and the
// line drawn in its colour where the model's points are.
TEST_F(Behaviour, TheStatisticsLineSwitchesBetweenWinRateAndTolerance) {
    Write("История.txt",
          W("Маша :> 01.03.2024 10:00:00\r\n   Параметры: dlinax = 25; dlinay = 20; delta = 20; zazor = 5; "
            "count = 1\r\n   Победа!\r\nМаша :> 02.03.2024 10:00:00\r\n   Победа!\r\n   Параметры: dlinax = 25; "
            "dlinay = 20; delta = 20; zazor = 3; count = 1\r\n   Поражение!\r\n"));
    d->StartGame(clock, localClock, draws);
    Session().PlayerName = W("Маша");
    d->ShowGame();
    const auto shows = [](const TStatsScreen& s, const char* utf8) {
        for (const TScreenText& t : s.Texts)
            if (t.Text == W(utf8)) return true;
        return false;
    };
    ASSERT_TRUE(WhileOpen([&] { d->Key(4, false); }, [&] {
        ASSERT_TRUE(d->StatsOpen());
        EXPECT_EQ(d->StatsLines(), (std::vector<std::string>{W("Линия: доля побед"), W("Линия: погрешность")}));
        EXPECT_EQ(d->StatsLineIndex(), 0);
        TStatsScreen s = d->StatsScreen();
        EXPECT_EQ(s.Chart.Line, EChartLine::WinRate);
        EXPECT_TRUE(shows(s, "Наименьшая погрешность с победой: 5 пикс. (кубик 20 пикс.)"));
        const TRect box = d->StatsLineBox();
        EXPECT_EQ(box.Left, s.LineList.Left);
        EXPECT_EQ(box.Top, s.LineList.Top);
        EXPECT_EQ(box.Width, s.LineList.Width);
        d->ChooseStatsLine(1);
        EXPECT_EQ(d->StatsLineIndex(), 1);
        s = d->StatsScreen();
        EXPECT_EQ(s.Chart.Line, EChartLine::Tolerance);
        EXPECT_TRUE(shows(s, "погрешность, пикс. (кубик 20 пикс.)"));
        // Day 1 at 5 pixels, day 2 at 4 (one round at 5, one at 3), under a
        // top of 5: the first point on the plot's top edge.
        ASSERT_EQ(s.Chart.Points.size(), 2u);
        EXPECT_EQ(s.Chart.Points[0].Y, s.Chart.Plot.Top);
        TSize size;
        const std::vector<uint32_t> picture = d->StatsPicture(size);
        for (const TPoint& p : s.Chart.Points)
            EXPECT_EQ(picture.at(static_cast<size_t>(p.Y) * size.Width + p.X), 0xFF0000u) << p.X << "," << p.Y;
        d->ChooseStatsLine(0);
        EXPECT_EQ(d->StatsScreen().Chart.Line, EChartLine::WinRate);
        d->CloseStats();
    }));
    EXPECT_FALSE(d->StatsOpen());
}

// A table longer than the window, once its player is chosen: the scroll bar
// beside its rows where the model lays it out, with the model's position,
// rows and page; the wheel
// over the rows and over the bar moving them and over the chart not; the
// bar's arrow and trough; the keys; and every row reached, the last one
// included.
TEST_F(Behaviour, TheStatisticsTableScrollsToEveryRow) {
    std::string text = W("Маша :> 01.03.2024 10:00:00\r\n");
    for (int i = 0; i < 50; ++i)
        text += W("   Параметры: dlinax = ") + std::to_string(10 + i) + "; dlinay = 10; delta = 20; zazor = 3; " +
                "count = 1\r\n" + W("   Победа!\r\n");
    Write("История.txt", text);
    d->StartGame(clock, localClock, draws);
    Session().PlayerName = W("Петя");
    d->ShowGame();
    std::set<std::string> seen;
    const auto look = [&](const TStatsScreen& s) {
        for (const TScreenText& t : s.Texts)
            if (t.Box.Top >= s.TableScroll.Box.Top && t.Text.ends_with("x10")) seen.insert(t.Text);
    };
    ASSERT_TRUE(WhileOpen([&] { d->Key(4, false); }, [&] {
        ASSERT_TRUE(d->StatsOpen());
        // A player without rounds has no bar; all of them, in the list, 50 rows.
        EXPECT_FALSE(d->StatsScreen().TableScroll.Shown);
        EXPECT_FALSE(d->StatsScrollBar().Shown);
        d->ChooseStatsPlayer(1);
        const TStatsScreen s = d->StatsScreen();
        ASSERT_TRUE(s.TableScroll.Shown);
        const TStatsScreen::TScrollBar bar = d->StatsScrollBar();
        EXPECT_TRUE(bar.Shown);
        EXPECT_EQ(bar.Box, s.TableScroll.Box);
        EXPECT_EQ(bar.Position, 0);
        EXPECT_EQ(bar.Rows, 50);
        EXPECT_EQ(bar.Page, s.TableScroll.Page);
        const int page = s.TableScroll.Page, last = 50 - page;
        ASSERT_GT(page, 1);
        const TPoint overRows{20, bar.Box.Top + 5}, overBar{bar.Box.Left + bar.Box.Width / 2, bar.Box.Top + 30};
        const TPoint overChart{s.Chart.Plot.Left + 10, s.Chart.Plot.Top + 10};
        const struct {
            const char* what;
            std::function<void()> act;
            int top;
        } steps[] = {
            {"a notch over the rows", [&] { d->WheelOverStats(overRows, -120); }, 3},
            {"a notch back over the bar", [&] { d->WheelOverStats(overBar, 120); }, 0},
            {"a notch over the chart", [&] { d->WheelOverStats(overChart, -120); }, 0},
            {"the lower arrow", [&] { d->ClickStatsScroll(false); }, 1},
            {"the trough", [&] { d->ClickStatsScroll(true); }, 1 + page},
            {"End", [&] { d->StatsTableKey(0x23); }, last},
            {"Home", [&] { d->StatsTableKey(0x24); }, 0},
            {"PageDown", [&] { d->StatsTableKey(0x22); }, page},
            {"Down", [&] { d->StatsTableKey(0x28); }, page + 1},
            {"Up", [&] { d->StatsTableKey(0x26); }, page},
            {"PageUp", [&] { d->StatsTableKey(0x21); }, 0},
            {"twenty notches over the rows", [&] { d->WheelOverStats(overRows, -2400); }, last},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.what);
            step.act();
            const TStatsScreen now = d->StatsScreen();
            EXPECT_EQ(now.TableTop, step.top);
            EXPECT_EQ(d->StatsScrollBar().Position, step.top);
            look(now);
        }
        // Page by page from the top: every row shows, the last one at the end.
        d->StatsTableKey(0x24);
        for (int i = 0; i < 50 && d->StatsScreen().TableTop < last; ++i) {
            look(d->StatsScreen());
            d->StatsTableKey(0x22);
        }
        look(d->StatsScreen());
        EXPECT_EQ(d->StatsScreen().TableTop, last);
        d->CloseStats();
    }));
    EXPECT_EQ(seen.size(), 50u);
    EXPECT_TRUE(d->Boxes().empty());
}

TEST_F(MenuCommands, TheDialogLaysTheWindowOutAgainFromItsCorner) {
    Start();
    Arrive("Анна");
    d->MoveGame(200, 100);
    const TCorner corner = d->Corner();
    EXPECT_EQ(d->FieldBox(), (TRect{0, 0, 500, 450}));
    EXPECT_EQ(d->LinesLeft(), 504);
    EXPECT_EQ(d->ClientSize(), (TSize{800, 450}));
    PlayTo(TPhase::Cubes);
    ASSERT_TRUE(WhileOpen([&] { d->Key(5, false); }, [&] { Fill({"20", "12", "30", "1", "4"}, "Button1"); }));
    EXPECT_EQ(d->FieldBox(), (TRect{0, 0, 600, 360}));
    EXPECT_EQ(d->LinesLeft(), 604);
    EXPECT_EQ(d->ClientSize(), (TSize{900, 360}));
    EXPECT_EQ(d->Corner(), corner);
    EXPECT_EQ(Session().State, StateIdle());
    // And back to a smaller field.
    ASSERT_TRUE(WhileOpen([&] { d->Menu("N5"); }, [&] { Fill({"10", "10", "5", "1", "4"}, "Button1"); }));
    EXPECT_EQ(d->FieldBox(), (TRect{0, 0, 50, 50}));
    EXPECT_EQ(d->LinesLeft(), 54);
    EXPECT_EQ(d->ClientSize(), (TSize{550, 120}));
    EXPECT_EQ(d->Corner(), corner);
}

// The window as the default settings lay it out, made hidden, its timer
// running; the settings file rewritten and an empty history made.
TEST_F(Behaviour, TheDefaultStartLaysTheWindowOutAndPreparesTheFiles) {
    d->StartGame(clock, localClock, draws);
    EXPECT_FALSE(d->GameShown());
    EXPECT_TRUE(d->TicksRunning()) << "the timer runs from the window's creation";
    EXPECT_EQ(d->GameCaption(), W("Зоркубик"));
    EXPECT_EQ(d->FieldBox(), (TRect{0, 0, 500, 450}));
    EXPECT_EQ(d->LinesLeft(), 504);
    EXPECT_EQ(d->ClientSize(), (TSize{800, 450}));
    EXPECT_EQ(Utf8FromCp1251(d->Status()), "Нет имени игрока!");
    EXPECT_EQ(d->KeysLine(), "");
    EXPECT_EQ(Session().State, StateIdle());
    EXPECT_TRUE(Session().PlayerName.empty());
    EXPECT_NE(Settings().find("count=4\r\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(PathOf("История.txt")));
    EXPECT_EQ(History(), "");
    EXPECT_TRUE(d->Boxes().empty());
    d->ShowGame();
    EXPECT_TRUE(d->GameShown());
}

// A settings file the program cannot convert ends the window's creation
// where it arises: the error box, and the window in its design layout, with
// the steps before the settings done all the same.
TEST_F(Behaviour, AConversionErrorLeavesTheDesignLayout) {
    Write("Программа.ini", W("dlinax=60\r\ndlinay=5\r\ndelta=99999999999999999999\r\n"));
    Start();
    EXPECT_EQ(d->Boxes(), std::vector<std::string>{"'99999999999999999999' is not a valid integer value."});
    EXPECT_EQ(d->FieldBox(), (TRect{0, 0, 593, 505}));
    EXPECT_EQ(d->LinesLeft(), 600);
    EXPECT_EQ(d->ClientSize(), (TSize{862, 577}));
    EXPECT_EQ(d->GameCaption(), W("Зоркубик"));
    EXPECT_EQ(Utf8FromCp1251(d->Status()), "Нет имени игрока!");
    EXPECT_TRUE(fs::exists(PathOf("История.txt")));
}

// --- A game at rest ---------------------------------------------------------------

// The welcome screen, once drawn, stops the window's timer; a command that
// may change the screen starts it again, and a dialog finds it running.
TEST_F(Behaviour, TheWelcomeScreenStopsTheTimerUntilACommand) {
    Start();
    Arrive("Вася");
    EXPECT_FALSE(d->TicksRunning()) << "the welcome screen is still";
    d->Tick();
    EXPECT_FALSE(d->TicksRunning());
    bool runningInside = false;
    ASSERT_TRUE(WhileOpen([&] { d->Menu("N5"); }, [&] {
        runningInside = d->TicksRunning();
        d->Tick();
        d->PressDialog("Button2");
    }));
    EXPECT_TRUE(runningInside) << "the welcome screen is drawn behind the dialog";
    d->Tick();
    EXPECT_FALSE(d->TicksRunning());
    d->Key(2, false);
    EXPECT_EQ(Session().State, StatePlay());
    EXPECT_TRUE(d->TicksRunning()) << "a round ticks";
}

// --- The splash ------------------------------------------------------------------

TEST_F(Behaviour, AltF4LeavesTheSplashUpForItsFullTime) {
    using namespace std::chrono;
    const auto start = steady_clock::now();
    d->StartSplash();
    d->RunUntil([] { return false; }, 200);
    d->SplashAltF4();
    bool alwaysShown = d->SplashShown();
    EXPECT_TRUE(alwaysShown);
    ASSERT_TRUE(d->RunUntil([&] {
        alwaysShown = alwaysShown && d->SplashShown();
        return d->GamesShown() > 0;
    }, 6000));
    const auto ms = duration_cast<milliseconds>(steady_clock::now() - start).count();
    EXPECT_TRUE(alwaysShown) << "the splash went before the game window came";
    EXPECT_GE(ms, 2800) << "the game window came early";
    EXPECT_EQ(d->GamesShown(), 1);
}

// Opaque and borderless at the picture's size, the text hidden; the first
// tick shows the game window with the splash off the screen meanwhile, and
// the fade starts in the tick that returns from it: one step in that tick
// and one in each tick after it, the closing text blinking with every tick
// of the blink timer, the end of the program in the tick that makes the
// window transparent, and nothing after that.
TEST_F(Behaviour, TheSplashShowsTheGameOnceThenFadesWithTheTextBlinking) {
    d->ShowSplash();
    EXPECT_EQ(d->SplashClient(), (TSize{400, 300}));
    EXPECT_FALSE(d->SplashFramed());
    EXPECT_EQ(d->SplashBlend(), 255);
    EXPECT_FALSE(d->SplashTextShown());
    d->SplashTimer1(); // the tick three seconds after the start: the game, then time 0
    EXPECT_EQ(d->GamesShown(), 1);
    EXPECT_FALSE(d->SplashShownDuringGame());
    EXPECT_TRUE(d->SplashShown());
    EXPECT_EQ(d->SplashBlend(), 254) << "the first step is in the returning tick";
    EXPECT_FALSE(d->SplashTextShown());
    // The timers as they would fire: the fade every 5 ms, the blink every 500 ms.
    int ticks = 0;
    for (int ms = 5; d->SplashEnds() == 0 && ms <= 5000; ms += 5) {
        if (ms % 500 == 0) d->SplashTimer2();
        d->SplashTimer1();
        ++ticks;
        ASSERT_EQ(d->SplashTextShown(), ms / 500 % 2 == 1) << ms << " ms";
        if (d->SplashEnds() == 0) {
            ASSERT_EQ(d->SplashBlend(), 254 - ticks) << ms << " ms";
        }
    }
    EXPECT_EQ(ticks, 254) << "the end comes in the 254th tick after time 0";
    EXPECT_EQ(d->SplashEnds(), 1);
    EXPECT_EQ(d->SplashBlend(), 0);
    d->SplashTimer1(); // a tick that still arrives
    EXPECT_EQ(d->SplashBlend(), 0);
    EXPECT_EQ(d->SplashEnds(), 1);
    EXPECT_EQ(d->GamesShown(), 1);
}

// --- The author window -------------------------------------------------------------

TEST_F(Behaviour, TheAuthorWindowsCloseKeys) {
    const int shift = 0x10, esc = 0x1B, enter = 0x0D, space = 0x20;
    const struct {
        const char* what;
        std::function<void()> act;
        bool closes;
    } rows[] = {
        {"Esc alone does nothing", [&] { d->AuthorKey(esc, true); d->AuthorKey(esc, false); }, false},
        {"Enter and Space on the biography do nothing", [&] {
             d->AuthorKey(enter, true);
             d->AuthorKey(enter, false);
             d->AuthorKey(space, true);
             d->AuthorKey(space, false);
         }, false},
        {"Shift+Esc closes", [&] { d->AuthorKey(shift, true); d->AuthorKey(esc, true); }, true},
        {"the button closes", [&] { d->ClickAuthorButton(); }, true},
        {"Enter on the focused button closes", [&] {
             d->FocusAuthorButton();
             d->AuthorKey(enter, true);
             d->AuthorKey(enter, false);
         }, true},
        {"Space on the focused button closes", [&] {
             d->FocusAuthorButton();
             d->AuthorKey(space, true);
             d->AuthorKey(space, false);
         }, true},
        {"the close box closes", [&] { d->AuthorCloseBox(); }, true},
    };
    for (const auto& row : rows) {
        bool shownFirst = false;
        const bool closed = d->ShowAuthor([&] {
            shownFirst = d->AuthorShown();
            row.act();
        });
        EXPECT_TRUE(shownFirst) << row.what;
        EXPECT_EQ(closed, row.closes) << row.what;
        EXPECT_FALSE(d->AuthorShown()) << row.what;
    }
}

// The window as it opens: its caption, size and places, the button's caption
// and the biography. The photo starts with Image7 and each click shows the
// next one, 7, 1, 6, 7, a double click moving it on once; the focus starts in
// the biography and Tab takes it to the button.
TEST_F(Behaviour, TheAuthorWindowsLayoutPhotosAndFocus) {
    TWindowDriver::TAuthorShown shown;
    std::vector<std::string> photos;
    std::string focusFirst, focusAfterTab;
    const bool closed = d->ShowAuthor([&] {
        shown = d->AuthorWindowShown();
        focusFirst = d->AuthorFocus();
        photos.push_back(d->AuthorPhoto());
        for (bool twice : {false, false, false, true, false, true}) {
            d->ClickAuthorPhoto(twice);
            photos.push_back(d->AuthorPhoto());
        }
        d->AuthorTab();
        focusAfterTab = d->AuthorFocus();
        d->ClickAuthorButton();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(shown.Caption, AuthorName());
    EXPECT_EQ(shown.Client, (TSize{457, 300}));
    EXPECT_EQ(shown.Photo, (TRect{0, 0, 205, 256}));
    EXPECT_EQ(shown.Memo, (TRect{207, 0, 250, 256}));
    EXPECT_EQ(shown.Button, (TRect{178, 265, 100, 25}));
    EXPECT_EQ(Utf8FromCp1251(shown.ButtonText), "Исчезни!");
    std::string biography = AuthorBiography();
    biography.erase(std::remove(biography.begin(), biography.end(), '\r'), biography.end());
    EXPECT_EQ(shown.MemoText, biography);
    EXPECT_EQ(photos, (std::vector<std::string>{"photo7", "photo1", "photo6", "photo7", "photo1", "photo6", "photo7"}));
    EXPECT_EQ(focusFirst, "BioMemo");
    EXPECT_EQ(focusAfterTab, "CloseButton");
}

// The help window: its caption and its memo's twelve lines; the memo has the
// focus when it opens and Tab takes it to the button; neither Esc nor Enter
// nor space on the memo closes it, nor Esc on the button; Enter or space on
// the button close it. Typing changes nothing.
TEST_F(Behaviour, TheHelpWindowsTextKeysAndFocus) {
    Start();
    Arrive("Анна");
    struct Row {
        const char* what;
        const char* focus;
        int key;
        bool closes;
    };
    const Row rows[] = {
        {"Esc on the memo", "Memo1", 0x1B, false},   {"Enter on the memo", "Memo1", 0x0D, false},
        {"space on the memo", "Memo1", 0x20, false}, {"Esc on the button", "Button1", 0x1B, false},
        {"Enter on the button", "Button1", 0x0D, true}, {"space on the button", "Button1", 0x20, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::string caption, text, first, afterTab, textAfter;
        bool closedByKey = false;
        ASSERT_TRUE(WhileOpen([&] { d->Menu("N16"); },
                              [&] {
                                  ASSERT_TRUE(d->HelpOpen());
                                  caption = d->HelpCaption();
                                  text = d->HelpText();
                                  first = d->HelpFocus();
                                  d->TypeInHelp("typed");
                                  d->HelpKey(0x09);
                                  afterTab = d->HelpFocus();
                                  d->FocusHelp(row.focus);
                                  d->HelpKey(row.key);
                              },
                              [&] {
                                  closedByKey = !d->HelpOpen();
                                  if (!closedByKey) {
                                      textAfter = d->HelpText();
                                      d->CloseHelp();
                                  }
                              }));
        EXPECT_EQ(closedByKey, row.closes);
        EXPECT_FALSE(d->HelpOpen());
        EXPECT_EQ(first, "Memo1");
        EXPECT_EQ(afterTab, "Button1");
        EXPECT_EQ(Utf8FromCp1251(caption), "Справка по программе \"Зоркубик\"");
        if (!row.closes) {
            EXPECT_EQ(textAfter, text);
        }
        // Twelve lines, CR LF between them, with the title in the first.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 11);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 11);
        EXPECT_EQ(text.find("\r\n\r\n"), text.find('\n') - 1);
        EXPECT_EQ(Utf8FromCp1251(text.substr(0, text.find('\r'))), "Игра \"Зоркубик\"");
        EXPECT_EQ(Utf8FromCp1251(text.substr(text.rfind('\n') + 1)), "Дата изменения: 17.04.2013");
    }
    EXPECT_TRUE(d->Boxes().empty());
}

// Enter presses the about window's button that has the focus: on «Открыть
// папку» it opens the folder and the window stays up.
TEST_F(Behaviour, EnterOnTheAboutWindowsOpenButtonOpensTheFolder) {
    Start();
    Arrive("Анна");
    bool openAfter = false;
    ASSERT_TRUE(WhileOpen([&] { d->Menu("N17"); },
                          [&] {
                              ASSERT_TRUE(d->AboutOpen());
                              d->FocusAboutOpenButton();
                              d->AboutKey(0x0D);
                          },
                          [&] {
                              openAfter = d->AboutOpen();
                              if (openAfter) d->CloseAbout();
                          }));
    EXPECT_TRUE(openAfter);
    EXPECT_EQ(d->FoldersOpened().size(), 1u);
    EXPECT_FALSE(d->AboutOpen());
}

} // namespace
} // namespace zk::test
