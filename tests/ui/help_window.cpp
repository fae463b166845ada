/*
 * Checks the help window's text, layout and ways of closing on a TForm4 built anew for each test.
 * The text is checked twice: line by line against literals, and whole against the format it is
 * made from. Text read from Qt widgets goes through FromQ to Cp1251 and then to UTF-8 for
 * comparison with the literals. The closing test queues its actions with Soon before exec(),
 * because exec() blocks until the window closes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "common/App.h"
#include "common/Cp1251.h"
#include "common/LineList.h"
#include "common/TextHelpers.h"
#include "ui/qt/QtText.h"
#include "platform_test_app.h"
#include "ui/qt/Unit4.h"

namespace zk {
namespace {

using test::App;
using test::Soon;

class HelpWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        SetApplicationTitle(W("Зоркубик"));
        form_ = std::make_unique<TForm4>();
    }
    std::unique_ptr<TForm4> form_;
};

TEST_F(HelpWindowTest, CaptionAndTwelveLines) {
    EXPECT_EQ(Utf8FromCp1251(FromQ(form_->windowTitle())), "Справка по программе \"Зоркубик\"");
    const std::string text = form_->MemoText();
    // The text stops right after "13" with no closing line break, so the 11 breaks inside it make
    // exactly 12 lines.
    EXPECT_EQ(text.substr(text.size() - 2), W("13"));
    TLineList lines;
    lines.SetText(text);
    ASSERT_EQ(lines.Count(), 12);
    EXPECT_EQ(Utf8FromCp1251(GetLine(lines, 0)), "Игра \"Зоркубик\"");
    EXPECT_EQ(Utf8FromCp1251(GetLine(lines, 11)), "Дата изменения: 17.04.2013");
    for (int i : {1, 4, 8}) EXPECT_EQ(lines.Line(i), "") << i;
    for (int i : {0, 2, 3, 5, 6, 7, 9, 10, 11}) EXPECT_NE(lines.Line(i), "") << i;
    // The stored text is the format with the title, its CRs made CR LF.
    std::string expected = HelpTextFormat();
    expected.replace(expected.find("%s"), 2, W("Зоркубик"));
    EXPECT_EQ(text, WithCrLf(expected));
    const std::string format = HelpTextFormat();
    // The format holds bare CRs and no LF, so the expected text has CR LF breaks only after
    // WithCrLf has run.
    EXPECT_EQ(std::count(format.begin(), format.end(), '\r'), 11);
    EXPECT_EQ(format.find('\n'), std::string::npos);
}

TEST_F(HelpWindowTest, WindowParts) {
    EXPECT_EQ(form_->size(), QSize(500, 399));
    EXPECT_EQ(form_->Memo1->geometry(), QRect(96, 0, 404, 399));
    EXPECT_TRUE(form_->Memo1->isReadOnly());
    EXPECT_EQ(form_->Memo1->font().pixelSize(), 16);
    EXPECT_TRUE(form_->Memo1->font().bold());
    EXPECT_EQ(form_->Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(form_->Button1->geometry(), QRect(8, 368, 81, 25));
    EXPECT_EQ(Utf8FromCp1251(FromQ(form_->Button1->text())), "Понятно!");
    EXPECT_EQ(Utf8FromCp1251(FromQ(form_->Button1->toolTip())), "То же самое, что и кнопка \"OK\"");
    EXPECT_FALSE(form_->Button1->isDefault());
    EXPECT_EQ(form_->Image1->geometry(), QRect(8, 8, 80, 90));
    EXPECT_FALSE(form_->Image1->pixmap().isNull());
}

// The keys and the focus are in the behaviour suite, on both front-ends;
// here the click and the close box.
TEST_F(HelpWindowTest, AClickAndTheCloseBoxClose) {
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"click", [&] { QTest::mouseClick(form_->Button1, Qt::LeftButton); }},
        {"close box", [&] { form_->close(); }},
    };
    for (const auto& [name, act] : steps) {
        // Starts as true so that a callback that stops before reading the window's state counts as
        // a failure.
        bool open = true;
        Soon([&] {
            ASSERT_TRUE(test::Activate(form_.get()));
            act();
            open = form_->isVisible();
            // If the action left the window open, the button's handler closes it so that exec()
            // can return. The flag stays true, and the expectation below reports the step by name.
            if (open) form_->Button1Click();
        });
        form_->exec();
        EXPECT_FALSE(open) << name;
    }
}

} // namespace
} // namespace zk
