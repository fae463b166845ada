/*
 * Tests the settings dialog TForm3 on top of its real model, settings file and file system, in a
 * temporary directory made for each test. SetUp builds the chain from the directory up to the
 * form, and the form shows values from settings_, which a test may change before it opens the
 * window. Callbacks queued with Soon act while exec() blocks, and one of them must close the form.
 * Message boxes are caught by a recorder and checked afterwards.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "common/App.h"
#include "common/Cp1251.h"
#include "common/Random.h"
#include "common/TextFiles.h"
#include "platform/posix/PosixFileSystem.h"
#include "common/TextHelpers.h"
#include "ui/qt/QtText.h"
#include "platform_test_app.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "settings/ParamsDialog.h"
#include "ui/qt/Unit3.h"

namespace zk {
namespace {

namespace fs = std::filesystem;
using test::App;
using test::Soon;

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class ParamsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        SetApplicationTitle(W("Зоркубик"));
        // mkdtemp writes the final name over the X characters, so the template has to be a
        // writable array and not a pointer to a literal.
        char tmpl[] = "/tmp/zk_params_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        // The order matters: each object is built from the ones before it, and the settings are
        // read before the model and the form exist.
        files_.emplace(fileSystem_, random_, dir_.string());
        settingsFile_.emplace(*files_, settings_);
        settingsFile_->ReadSettings();
        model_.emplace(*settingsFile_, *files_, settings_);
        form_ = std::make_unique<TForm3>(*model_);
        form_->FormShow();
    }
    void TearDown() override {
        // The form goes before its directory, so nothing it does on destruction meets files that
        // are already deleted.
        form_.reset();
        fs::remove_all(dir_);
    }
    std::string Settings() const { return ReadBytes(dir_ / Utf8FromCp1251(W("Программа.ini"))); }
    std::string History() const { return ReadBytes(dir_ / Utf8FromCp1251(W("История.txt"))); }
    // Takes the number in the edit's name, 1 to 5, without a range check.
    QLineEdit* Edit(int i) const {
        QLineEdit* edits[] = {form_->Edit1, form_->Edit2, form_->Edit3, form_->Edit4, form_->Edit5};
        return edits[i - 1];
    }

    // Members are destroyed in reverse order of declaration, so the model outlives the form, and
    // the files and settings outlive the model. Keep this order when adding one.
    fs::path dir_;
    TSystemFileSystem fileSystem_;
    TRandom random_;
    std::optional<TTextFiles> files_;
    TGameSettings settings_;
    std::optional<TSettingsFile> settingsFile_;
    std::optional<TParamsDialog> model_;
    std::unique_ptr<TForm3> form_;
};

// The conversion error's box is the system's error box under the program's
// title; the handler of «Применить» itself lets the error go to its caller.
TEST_F(ParamsDialogTest, TheConversionErrorsBoxAndTheApplyHandler) {
    settings_ = {50, 45, 10, 1, 4};
    test::TBoxRecorder boxes;
    Soon([&] {
        // Twenty nines exceed even a 64-bit integer, whose largest value has 19 digits, so the
        // conversion must fail.
        form_->Edit3->setText(QString(20, QLatin1Char('9')));
        // The failed conversion leaves the form open, so Button2 is needed to end exec(). The
        // single box shows that Button2 raises no error of its own.
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
    });
    form_->exec();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, W("Зоркубик"));
    EXPECT_EQ(boxes.boxes[0].icon, TBoxIcon::Error);
    // Edit3 still holds the twenty nines after the form has closed, so the direct call meets the
    // same error.
    EXPECT_THROW(form_->Button3Click(), EConvertError);
}

TEST_F(ParamsDialogTest, WindowLayout) {
    // Set after SetUp has already called FormShow(), so the -7 checked below can appear only if
    // exec() loads the values again.
    settings_ = {-7, 45, 10, 1, 4};
    QWidget* focused = nullptr;
    bool okIsDefault = false;
    Soon([&] {
        EXPECT_TRUE(test::Activate(form_.get()));
        // Focus exists only while the window is active, so it is read here and compared after
        // exec() returns.
        focused = QApplication::focusWidget();
        okIsDefault = form_->Button1->isDefault();
        form_->Button2Click();
    });
    form_->exec();
    EXPECT_EQ(form_->Edit1->text(), "-7"); // shown afresh at every opening
    EXPECT_EQ(form_->size(), QSize(342, 148));
    EXPECT_EQ(FromQ(form_->windowTitle()), W("Параметры игры (настройки игры)"));
    EXPECT_EQ(focused, form_->Button1);
    EXPECT_TRUE(okIsDefault);
    const QRect edits[] = {{72, 24, 33, 21}, {72, 48, 33, 21}, {232, 24, 33, 21},
                           {248, 48, 33, 21}, {264, 72, 33, 21}};
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(Edit(i)->geometry(), edits[i - 1]) << i;
    EXPECT_EQ(form_->Button3->geometry(), QRect(216, 96, 75, 25));
    EXPECT_EQ(FromQ(form_->Edit3->toolTip()), W("Размер появляющихся кубиков на поле"));
    // Tab order: the three buttons, then the five edits.
    QWidget* order[] = {form_->Button1, form_->Button2, form_->Button3, Edit(1),
                        Edit(2),        Edit(3),        Edit(4),        Edit(5)};
    for (size_t i = 1; i < std::size(order); ++i) {
        // The focus chain also holds widgets that Tab skips, such as labels, so the walk goes on
        // to the next one that accepts Tab.
        QWidget* next = order[i - 1]->nextInFocusChain();
        while (!(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
        EXPECT_EQ(next, order[i]) << i;
    }
    // Each edit lies on its label's run of blanks, clear of the words.
    const std::pair<QLineEdit*, QLabel*> runs[] = {{Edit(1), form_->Label2}, {Edit(2), form_->Label3},
                                                   {Edit(3), form_->Label5}, {Edit(4), form_->Label6}};
    for (auto [edit, label] : runs) {
        const QString text = label->text();
        const QFontMetrics fm(label->font());
        // The first blank ends the word before the edit, and the last blank comes just before the
        // word after it. In "ab    cd" they are at 2 and 5, so the widths of the first 2 and the
        // first 6 characters bound the gap. This holds for a label with a single run of blanks.
        const int wordEnd = label->x() + fm.horizontalAdvance(text.left(text.indexOf(QLatin1Char(' '))));
        const int nextWord = label->x() + fm.horizontalAdvance(text.left(text.lastIndexOf(QLatin1Char(' ')) + 1));
        EXPECT_LE(wordEnd, edit->x()) << label->objectName().toStdString();
        EXPECT_GE(nextWord, edit->x() + edit->width()) << label->objectName().toStdString();
    }
}

} // namespace
} // namespace zk
