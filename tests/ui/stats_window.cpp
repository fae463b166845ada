// The «Статистика» window on Qt, opened from the game window with F4 over a
// real history file: the current player's numbers, the chart painted where
// the model laid it out, the player list, and the save with a chooser put in
// place of the system's dialog.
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

class StatsWindowTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TPosixFileSystem fileSystem;
    TRandom random;
    TMonotonicClock clock;
    TPosixLocalClock localClock;
    TTextFiles files{fileSystem, random, dir.path().toStdString()};
    TGameSettings settings;
    std::optional<TSettingsFile> settingsFile;
    std::optional<TForm2> window;
    std::optional<TGameWindowModel> model;
    std::optional<QString> chosen;
    std::optional<TStatsForm> stats;

    void SetUp() override {
        App();
        ASSERT_TRUE(dir.isValid());
        SetApplicationTitle(W("Зоркубик"));
        std::ofstream(dir.path().toStdString() + "/История.txt", std::ios::binary)
            << W("Маша :> 01.03.2024 10:00:00\r\n   Параметры: dlinax = 50; dlinay = 45; delta = 10; zazor = 1; "
                 "count = 4\r\n   Победа!\r\n   Победа!\r\n   Поражение!\r\nПетя :> 02.03.2024 10:00:00\r\n"
                 "   Победа!\r\nМаша :> 04.03.2024 10:00:00\r\n   Победа!\r\n   Победа!\r\n   Победа!\r\n"
                 "   Победа!\r\nчужая строка\r\n");
        settingsFile.emplace(files, settings);
        TForm2& form = window.emplace(settings);
        form.Attach(model.emplace(form, files, *settingsFile, settings, clock, localClock, random));
        stats.emplace([this](QWidget*, const QString&, const QString&) { return chosen; });
        form.SetStatsWindow(&*stats);
        model->Session().PlayerName = W("Маша");
    }
    void TearDown() override {
        model.reset();
        window.reset();
    }

    // Runs the check inside the open window, then closes it.
    void WithWindow(const std::function<void(TStatsForm&)>& check) {
        window->show();
        ASSERT_TRUE(test::Activate(&*window));
        bool ran = false;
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

TEST_F(StatsWindowTest, F4OpensTheCurrentPlayersNumbersWithTheChartWhereTheModelPutIt) {
    WithWindow([](TStatsForm& form) {
        ASSERT_TRUE(form.isVisible());
        EXPECT_EQ(FromQ(form.windowTitle()), W("Статистика"));
        EXPECT_EQ(FromQ(form.PlayerList->currentText()), W("Маша"));
        EXPECT_EQ(form.PlayerList->count(), 3);
        const TStatsScreen s = form.Model()->Layout({form.width(), form.height()});
        EXPECT_TRUE(Shows(s, "Партий: 7, побед: 6 (86%)"));
        EXPECT_TRUE(Shows(s, "Серия побед: текущая 4, самая длинная 4"));
        EXPECT_TRUE(Shows(s, "Строк истории, которые не удалось прочитать: 1"));
        // Two days: two bars, painted in the bars' colour inside their
        // rectangles and nowhere between them.
        ASSERT_EQ(s.Chart.Bars.size(), 2u);
        const QImage picture = form.grab().toImage();
        for (const TChartBar& bar : s.Chart.Bars) {
            const QRect r(bar.Rect.Left, bar.Rect.Top, bar.Rect.Width, bar.Rect.Height);
            EXPECT_EQ(picture.pixelColor(r.left() + 1, r.bottom() - 1), QColor(0x46, 0x82, 0xB4));
            EXPECT_EQ(picture.pixelColor(r.left() - 2, r.bottom() - 1), QColor(Qt::white));
        }
        // The first day's bar (3 rounds) stands lower than the second's (4).
        EXPECT_GT(s.Chart.Bars[0].Rect.Top, s.Chart.Bars[1].Rect.Top);
        EXPECT_EQ(s.Chart.Bars[1].Rect.Top, s.Chart.Plot.Top + s.Chart.Plot.Height - s.Chart.Plot.Height * 4 / static_cast<int>(s.Chart.RoundsTop));
    });
}

TEST_F(StatsWindowTest, ThePlayerListSwitchesAndTheWindowLaysItselfOutAnewWhenResized) {
    WithWindow([](TStatsForm& form) {
        form.PlayerList->setCurrentIndex(1); // Все игроки
        EXPECT_TRUE(Shows(form.Model()->Layout({form.width(), form.height()}), "Партий: 8, побед: 7 (88%)"));
        form.PlayerList->setCurrentIndex(2);
        EXPECT_EQ(FromQ(form.PlayerList->currentText()), W("Петя"));
        EXPECT_TRUE(Shows(form.Model()->Layout({form.width(), form.height()}), "Партий: 1, побед: 1 (100%)"));
        form.resize(1000, 700);
        QApplication::processEvents();
        const TStatsScreen s = form.Model()->Layout({1000, 700});
        EXPECT_EQ(form.CloseButton->geometry(), QRect(s.CloseButton.Left, s.CloseButton.Top, s.CloseButton.Width,
                                                      s.CloseButton.Height));
        EXPECT_EQ(form.SaveButton->x(), s.SaveButton.Left);
    });
}

TEST_F(StatsWindowTest, SaveWritesTheChosenPlayersRoundsIntoTheChosenFile) {
    chosen = dir.path() + QStringLiteral("/Маша.csv");
    WithWindow([](TStatsForm& form) { form.SaveButton->click(); });
    std::ifstream in(chosen->toStdString(), std::ios::binary);
    const std::string csv((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 8);
    EXPECT_NE(csv.find("Маша;04.03.2024;10:00:00;50;45;10;1;4;Победа\r\n"), std::string::npos);
    // Cancelled: nothing is written.
    chosen.reset();
    WithWindow([](TStatsForm& form) { form.SaveButton->click(); });
}

} // namespace
} // namespace zk
