/*
 * Drives the modal input dialogs and the masked edit behind them. A dialog call blocks, so each
 * test first queues a callback with Soon; the callback reads the open dialog through
 * InputDialogForm, InputDialogEdits, Button and Label, copies what it needs into locals of the
 * test, and closes the dialog. The expectations on those locals come after the call has returned.
 * The TMaskEdit tests need no dialog and send keys straight to a standalone edit.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <random>

#include "common/App.h"
#include "common/Cp1251.h"
#include "ui/qt/InputDialog.h"
#include "ui/qt/MaskEdit.h"
#include "ui/qt/QtText.h"
#include "platform_test_app.h"
#include "tests/common/line_list_support.h"

namespace zk {
namespace {

using test::App;
using test::Soon;

// One upper-case position followed by seventeen lower-case ones, 18 in all; the tests below rely
// on that length.
const std::string kNameMask = ">c<ccccccccccccccccc";

class InputDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        SetApplicationTitle(W("Зоркубик"));
    }
    // Closes the dialog from inside its modal loop if a test step left it open.
    void TearDown() override { ASSERT_EQ(InputDialogForm(), nullptr); }
    // Initialised when the fixture is constructed, which in each test comes before SetUp() and its
    // call to App().
    TInputDialogs dialogs{InputDialog()};
};

// Returns null both when no dialog is open and when no child has that name; the extra buttons test
// counts the buttons by asking until it gets null.
QPushButton* Button(const char* name) {
    return InputDialogForm() ? InputDialogForm()->findChild<QPushButton*>(QString::fromLatin1(name)) : nullptr;
}
// Dereferences the form without a check, so call it only while the dialog is open, that is, from a
// queued callback.
QLabel* Label(int i) {
    return InputDialogForm()->findChild<QLabel*>(QStringLiteral("InputLabel%1").arg(i));
}
TEST_F(InputDialogTest, NamePromptWindow) {
    std::string caption, prompt, mask;
    QString display;
    std::string text;
    Soon([&] {
        caption = FromQ(InputDialogForm()->windowTitle());
        prompt = FromQ(Label(0)->text());
        mask = InputDialogEdits()[0]->EditMask();
        // The typed underscore leaves a blank in Text(), while displayText() shows blanks as
        // underscores. Two letters and 16 blanks fill the 18 positions.
        QTest::keyClicks(InputDialogEdits()[0], QStringLiteral("ab_"));
        display = InputDialogEdits()[0]->displayText();
        text = InputDialogEdits()[0]->Text();
        // Ends the modal call; without it AskPlayerName would not return. A cancelled prompt gives
        // an empty name.
        InputDialog().InputCancelClick();
    });
    EXPECT_EQ(AskPlayerName(dialogs), "");
    EXPECT_EQ(caption, W("Ввод имени"));
    EXPECT_EQ(prompt, W("В поле ввода введите Ваше имя:"));
    EXPECT_EQ(mask, kNameMask);
    EXPECT_EQ(display, QStringLiteral("Ab________________"));
    EXPECT_EQ(text, "Ab" + std::string(16, ' '));
}

// The focus goes away and comes back for the same reason.
void Refocus(QWidget& w, Qt::FocusReason reason) {
    // The events are sent directly instead of moving the real focus, so the edit gets exactly this
    // reason, and both are handled before the function returns.
    QFocusEvent out(QEvent::FocusOut, reason);
    QCoreApplication::sendEvent(&w, &out);
    QFocusEvent in(QEvent::FocusIn, reason);
    QCoreApplication::sendEvent(&w, &in);
}

// Editing keys on the name mask, from an empty edit.
struct EditCase {
    const char* name;
    std::function<void(TMaskEdit&)> steps;
    const char* expected; // Text(), trailing blanks trimmed for readability
};

TEST_F(InputDialogTest, MaskedEditKeys) {
    const EditCase cases[] = {
        {"backspace", [](TMaskEdit& e) { QTest::keyClicks(&e, "abc"); QTest::keyClick(&e, Qt::Key_Backspace); }, "Ab"},
        {"delete at start", [](TMaskEdit& e) {
             // Delete blanks the first position and does not pull the rest to the left: "Abc"
             // becomes " bc".
             QTest::keyClicks(&e, "abc");
             QTest::keyClick(&e, Qt::Key_Home);
             QTest::keyClick(&e, Qt::Key_Delete);
         }, " bc"},
        {"overwrite after left", [](TMaskEdit& e) {
             // After "Ab" the cursor is at 2 and Left moves it to 1, so x overwrites b instead of
             // pushing it to the right.
             QTest::keyClicks(&e, "ab");
             QTest::keyClick(&e, Qt::Key_Left);
             QTest::keyClicks(&e, "x");
         }, "Ax"},
        {"selection replaced", [](TMaskEdit& e) {
             // The selection covers "Ab". Typing clears both positions and fills the first, so the
             // second stays blank and "cd" keeps its place.
             QTest::keyClicks(&e, "abcd");
             QTest::keyClick(&e, Qt::Key_Home);
             QTest::keyClick(&e, Qt::Key_Right, Qt::ShiftModifier);
             QTest::keyClick(&e, Qt::Key_Right, Qt::ShiftModifier);
             QTest::keyClicks(&e, "z");
         }, "Z cd"},
        {"select all, type", [](TMaskEdit& e) {
             QTest::keyClicks(&e, "abcd");
             e.selectAll();
             QTest::keyClicks(&e, "q");
         }, "Q"},
        {"paste drops line breaks", [](TMaskEdit& e) {
             // The text has 19 characters without its line break, one more than the mask holds, so
             // the final letter is lost. The mask also makes the first letter a capital.
             QApplication::clipboard()->setText(QString::fromUtf8("иван\nпетров иванович"));
             QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
         }, "Иванпетров иванови"},
        {"cut clears", [](TMaskEdit& e) {
             QTest::keyClicks(&e, "abcd");
             // Selects two characters from position 1, the "bc" of "Abcd"; the cut leaves two
             // blanks there.
             e.setSelection(1, 2);
             QTest::keyClick(&e, Qt::Key_X, Qt::ControlModifier);
         }, "A  d"},
        {"paste from the menu", [](TMaskEdit& e) {
             QApplication::clipboard()->setText(QString::fromUtf8("петр"));
             QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(1, 1), e.mapToGlobal(QPoint(1, 1)));
             QCoreApplication::sendEvent(&e, &menuEvent);
             // The menu is still open when sendEvent returns, so it can be found as the active
             // popup.
             auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
             ASSERT_NE(menu, nullptr);
             // The label is looked up through QLineEdit's own translation, and only its start is
             // compared, because Qt may append the shortcut to the action's text.
             for (QAction* a : menu->actions())
                 if (a->text().startsWith(QLineEdit::tr("&Paste"))) a->trigger();
             // Triggering an action from code does not close the popup, and one left open would
             // still be active in the following cases.
             menu->close();
         }, "Петр"},
        {"backspace at start", [](TMaskEdit& e) { QTest::keyClick(&e, Qt::Key_Backspace); }, ""},
        // The focus leaves for a popup menu or another window and comes back:
        // the edit is not entered anew, the cursor stays where it was.
        {"back from a popup menu", [](TMaskEdit& e) {
             // Left puts the cursor on c, and x replaces just that letter. Had the edit been
             // entered anew, the result would be "X", as in the Tab case below.
             QTest::keyClicks(&e, "abc");
             QTest::keyClick(&e, Qt::Key_Left);
             Refocus(e, Qt::PopupFocusReason);
             QTest::keyClicks(&e, "x");
         }, "Abx"},
        {"back from another window", [](TMaskEdit& e) {
             QTest::keyClicks(&e, "abc");
             QTest::keyClick(&e, Qt::Key_Left);
             Refocus(e, Qt::ActiveWindowFocusReason);
             QTest::keyClicks(&e, "x");
         }, "Abx"},
        {"entered again by Tab", [](TMaskEdit& e) {
             // Coming in by Tab selects the whole text, so the next key replaces all of it.
             QTest::keyClicks(&e, "abc");
             Refocus(e, Qt::TabFocusReason);
             QTest::keyClicks(&e, "x");
         }, "X"},
    };
    for (const auto& c : cases) {
        // Each case gets its own edit, so no text or cursor position carries over; the clipboard
        // is shared, and the paste cases set it themselves.
        TMaskEdit edit;
        edit.SetEditMask(kNameMask);
        c.steps(edit);
        const std::string text = edit.Text();
        EXPECT_EQ(text.size(), 18u) << c.name;
        // For a text of blanks alone find_last_not_of gives npos, and adding 1 wraps it to 0, so
        // the trimmed text is empty, as "backspace at start" expects.
        EXPECT_EQ(Utf8FromCp1251(text.substr(0, text.find_last_not_of(' ') + 1)), c.expected) << c.name;
        EXPECT_EQ(edit.displayText().size(), 18) << c.name;
    }
}

TEST_F(InputDialogTest, MaskFormatsDefaultTextAndLiterals) {
    TMaskEdit edit;
    edit.SetEditMask(kNameMask);
    edit.SetText(W("иВАН"));
    EXPECT_EQ(edit.Text(), W("Иван") + std::string(14, ' '));

    TMaskEdit date; // literals, digits only, and a mask that leaves literals out
    date.SetEditMask("99.99;0;*");
    // The letter a is refused, 3 goes past the dot to the next digit position, and 5 finds no room
    // left: "12.34".
    QTest::keyClicks(&date, "1a2345");
    EXPECT_EQ(date.displayText(), QStringLiteral("12.34"));
    EXPECT_EQ(date.Text(), "1234");
    // Two backspaces blank the 4 and then the 3. The dot stays, and the blanks show as the
    // asterisk that ends the mask.
    QTest::keyClick(&date, Qt::Key_Backspace);
    QTest::keyClick(&date, Qt::Key_Backspace);
    EXPECT_EQ(date.displayText(), QStringLiteral("12.**"));

    TMaskEdit plain; // no mask: an ordinary edit
    QTest::keyClicks(&plain, "  a_b ");
    EXPECT_EQ(plain.Text(), "  a_b ");
}

// Many prompts of random words: each label shows every word of its prompt,
// in the lines that wrapping at 700 pixels gives, all inside the label.
TEST_F(InputDialogTest, WrappedPromptsShowEveryWord) {
    const char* const words[] = {"а",    "слово", "длинное", "Очень", "подсказка", "к",   "полю",
                                 "ввода", "WWW",  "iii",     "ЖЖЖЖ",  "—",         "mmm"};
    // The fixed seed gives the same prompts on every run, so a failure reported by its index can
    // be repeated.
    std::mt19937 rng(1);
    std::vector<std::string> prompts;
    for (int t = 0; t < 200; ++t) {
        std::string prompt;
        // The word count is drawn once per prompt, from 20 to 79. Single blanks join the words,
        // which the simplified() comparison below depends on.
        for (unsigned i = 0, n = 20 + rng() % 60; i < n; ++i)
            prompt += (i ? " " : "") + W(words[rng() % std::size(words)]);
        prompts.push_back(prompt);
    }
    int checked = 0;
    Soon([&] {
        for (size_t i = 0; i < prompts.size(); ++i) {
            const QLabel* label = Label(static_cast<int>(i));
            const QFontMetrics fm(label->font());
            const int wrap = label->wordWrap() ? Qt::TextWordWrap : 0;
            const QRect drawn = fm.boundingRect(label->contentsRect(),
                                                Qt::AlignLeft | Qt::AlignTop | wrap, label->text());
            // The prompt is laid out afresh at a width of 700, in a rectangle so tall that its
            // height sets no limit, to get the expected height independently of the label.
            const QRect at700 = fm.boundingRect(QRect(0, 0, 700, 1 << 20),
                                                Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                                ToQ(prompts[i]));
            EXPECT_LE(drawn.height(), label->height()) << i;
            EXPECT_LE(drawn.width(), label->width()) << i;
            EXPECT_EQ(label->height(), at700.height()) << i;
            // simplified() turns line breaks and runs of blanks into single blanks, so wrapping
            // may differ but a lost word shows up.
            EXPECT_EQ(label->text().simplified(), ToQ(prompts[i])) << i;
            ++checked;
        }
        InputDialog().InputCancelClick();
    });
    TLineList result;
    InputFields("", prompts, {}, {}, {}, result);
    // Proves that the callback went through all the prompts; expectations in a loop that never ran
    // would pass unnoticed.
    EXPECT_EQ(checked, 200);
}

TEST_F(InputDialogTest, ExtraButtonsBesideTheFirstFields) {
    std::vector<QPushButton*> clicked;
    // Five handlers are given for two fields, and the test expects just two buttons, one beside
    // each field.
    std::vector<TButtonHandler> handlers(5, [&](QPushButton* b) { clicked.push_back(b); });
    std::vector<QRect> buttons;
    std::vector<QString> captions;
    std::vector<QRect> edits;
    int clientWidth = 0;
    QWidget* afterLastEdit = nullptr;
    QPushButton* first = nullptr;
    Soon([&] {
        for (int k = 0;; ++k) {
            auto* b = Button(QStringLiteral("InputButton%1").arg(k).toLatin1().constData());
            if (!b) break;
            buttons.push_back(b->geometry());
            captions.push_back(b->text());
        }
        for (auto* e : InputDialogEdits()) edits.push_back(e->geometry());
        clientWidth = InputDialogForm()->width();
        // This pointer and the button pointers are compared only as addresses once the dialog has
        // closed; geometry and captions are copied while it is open.
        afterLastEdit = InputDialogEdits().back()->nextInFocusChain();
        first = Button("InputButton0");
        QTest::mouseClick(first, Qt::LeftButton);
        InputDialog().InputCancelClick();
    });
    TLineList result;
    InputFields({"", {"a", "b"}, {}, {}, {}, {}, 0}, handlers, result);
    ASSERT_EQ(edits.size(), 2u);
    ASSERT_EQ(buttons.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(buttons[k], QRect(216, edits[k].y() - 4, 75, 25));
        EXPECT_EQ(captions[k], QString());
        EXPECT_EQ(edits[k].width(), 200);
    }
    // The buttons end at 216 + 75 = 291, which leaves 8 pixels to the right edge at 299.
    EXPECT_EQ(clientWidth, 200 + 99);
    EXPECT_EQ(afterLastEdit, first);
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0], first);
}

// What Enter, Esc and the close box do is the behaviour suite's; here the
// box Qt is asked for.
TEST_F(InputDialogTest, TheEmptyFieldsBoxHasTheTitleAndNoIcon) {
    test::TBoxRecorder boxes;
    // Enter on the empty field brings up the box and leaves the dialog open, so close() must end
    // it. A single recorded box shows that closing adds no second one.
    Soon([&] {
        QTest::keyClick(InputDialogEdits()[0], Qt::Key_Return); // Enter presses OK
        InputDialogForm()->close(); // the close box
    });
    EXPECT_EQ(InputText(dialogs, "", "", "", "", 0), "");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, W("Зоркубик"));
    EXPECT_EQ(boxes.boxes[0].text, W("Пожалуйста, введите требуемые данные!"));
    EXPECT_EQ(boxes.boxes[0].icon, TBoxIcon::None);
}

} // namespace
} // namespace zk
