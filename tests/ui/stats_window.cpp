// The «Статистика» window on Qt, opened from the game window with F4 over a
// real history file: a window the player sizes is laid out anew by the
// model. What both front-ends share (the numbers, the chart painted, the
// list, the save) is in the window behaviour suite.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <optional>

#include "common/App.h"
#include "common/Clock.h"
#include "common/Cp1251.h"
#include "common/Random.h"
#include "common/TextFiles.h"
#include "game/Session.h"
#include "game/GameWindow.h"
#include "platform/posix/LocalClock.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform_test_app.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "stats/StatsWindow.h"
#include "ui/qt/QtText.h"
#include "ui/qt/StatsWindow.h"
#include "ui/qt/Unit2.h"

namespace zk {
namespace {

using test::App;
using test::Soon;

// The members are built top down: files refers to the file system, the generator and the folder
// above it. The optional ones wait for SetUp, since a widget cannot exist before the application
// object.
class StatsWindowTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TSystemFileSystem fileSystem;
    TRandom random;
    TMonotonicClock clock;
    TPosixLocalClock localClock;
    TTextFiles files{fileSystem, random, dir.path().toStdString()};
    TGameSettings settings;
    std::optional<TSettingsFile> settingsFile;
    std::optional<TForm2> window;
    std::optional<TGameWindowModel> model;
    // The chooser's answer for the save; it stays empty here.
    std::optional<QString> chosen;
    std::optional<TStatsForm> stats;

    void SetUp() override {
        App();
        ASSERT_TRUE(dir.isValid());
        SetApplicationTitle(W("Зоркубик"));
        // Eight games: Маша wins 2 of 3, then 4 of 4, and Петя 1 of 1; the last line fits no
        // record and must not count. The unnamed stream closes at the end of the statement, so the
        // file is whole before a model is made over it.
        std::ofstream(dir.path().toStdString() + "/История.txt", std::ios::binary)
            << W("Маша :> 01.03.2024 10:00:00\r\n   Параметры: dlinax = 50; dlinay = 45; delta = 10; zazor = 1; "
                 "count = 4\r\n   Победа!\r\n   Победа!\r\n   Поражение!\r\nПетя :> 02.03.2024 10:00:00\r\n"
                 "   Победа!\r\nМаша :> 04.03.2024 10:00:00\r\n   Победа!\r\n   Победа!\r\n   Победа!\r\n"
                 "   Победа!\r\nчужая строка\r\n");
        settingsFile.emplace(files, settings);
        TForm2& form = window.emplace(settings);
        // Form and model refer to each other, so the form is there first and gets the model as
        // soon as it is made.
        form.Attach(model.emplace(form, files, *settingsFile, settings, clock, localClock, random));
        stats.emplace([this](QWidget*, const QString&, const QString&) { return chosen; });
        form.SetStatsWindow(&*stats);
        model->Session().PlayerName = W("Маша");
    }
    void TearDown() override {
        // The model goes first, as it was given a reference to the window.
        model.reset();
        window.reset();
    }

    // Runs the check inside the open window, then closes it.
    void WithWindow(const std::function<void(TStatsForm&)>& check) {
        window->show();
        ASSERT_TRUE(test::Activate(&*window));
        bool ran = false;
        // Queued before the key, because F4 opens a modal window and the key click returns only
        // after it has closed. A check that did not run shows in ran.
        Soon([&] {
            QApplication::processEvents();
            check(*stats);
            ran = true;
            stats->CloseButton->click();
        });
        QTest::keyClick(&*window, Qt::Key_F4);
        EXPECT_TRUE(ran);
    }
    static bool Shows(const TStatsScreen& s, const std::string& utf8) {
        for (const TScreenText& t : s.Texts)
            if (t.Text == W(utf8)) return true;
        return false;
    }
};

TEST_F(StatsWindowTest, ThePlayerListSwitchesAndTheWindowLaysItselfOutAnewWhenResized) {
    WithWindow([](TStatsForm& form) {
        form.PlayerList->setCurrentIndex(1); // Все игроки
        // 7 of 8 is 87.5%, shown as 88.
        EXPECT_TRUE(Shows(form.Model()->Layout({form.width(), form.height()}), "Партий: 8, побед: 7 (88%)"));
        form.PlayerList->setCurrentIndex(2);
        EXPECT_EQ(FromQ(form.PlayerList->currentText()), W("Петя"));
        EXPECT_TRUE(Shows(form.Model()->Layout({form.width(), form.height()}), "Партий: 1, побед: 1 (100%)"));
        form.resize(1000, 700);
        QApplication::processEvents();
        // The model lays out the same size on its own, so the buttons must stand where it puts
        // them and not where they were before the resize.
        const TStatsScreen s = form.Model()->Layout({1000, 700});
        EXPECT_EQ(form.CloseButton->geometry(), QRect(s.CloseButton.Left, s.CloseButton.Top, s.CloseButton.Width,
                                                      s.CloseButton.Height));
        EXPECT_EQ(form.SaveButton->x(), s.SaveButton.Left);
    });
}

} // namespace
} // namespace zk
