// The statistics window's model and the chart's geometry, without a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "common/Clock.h"
#include "common/Cp1251.h"
#include "common/Random.h"
#include "common/TextFiles.h"
#include "stats/Chart.h"
#include "stats/HistoryPass.h"
#include "stats/Report.h"
#include "stats/StatsWindow.h"
#include "stats/StatsWindowPort.h"
#include "tests/core/memory_file_system.h"
#include "tests/stats/long_history.h"

namespace zk::test {
namespace {

std::vector<TDayCounts> Days(std::initializer_list<std::pair<int64_t, int64_t>> counts, int32_t first = 738000) {
    std::vector<TDayCounts> days;
    for (const auto& [rounds, wins] : counts) days.push_back({first++, {rounds, wins}, {}});
    return days;
}

TEST(StatsChart, BarsPointsAndTicksInWholePixels) {
    // Three days in a plot of 300 x 200: slots of 100 pixels.
    const TRect area{10, 20, 300 + kChartLeftMargin + kChartRightMargin, 200 + kChartTopMargin + kChartBottomMargin};
    const TChart c = LayOutChart(Days({{4, 1}, {8, 8}, {2, 0}}), 30, area);
    EXPECT_EQ(c.Plot, (TRect{10 + kChartLeftMargin, 20 + kChartTopMargin, 300, 200}));
    const int bottom = c.Plot.Bottom(), left = c.Plot.Left;
    ASSERT_EQ(c.Bars.size(), 3u);
    // 8 rounds at most: marks of 2 up to 8, the tallest bar reaching the top.
    EXPECT_EQ(c.RoundsTop, 8);
    EXPECT_EQ(c.Bars[0].Rect, (TRect{left + 10, bottom - 100, 80, 100}));
    EXPECT_EQ(c.Bars[1].Rect, (TRect{left + 110, bottom - 200, 80, 200}));
    EXPECT_EQ(c.Bars[2].Rect, (TRect{left + 210, bottom - 50, 80, 50}));
    EXPECT_EQ(c.Points, (std::vector<TPoint>{{left + 50, bottom - 50}, {left + 150, bottom - 200}, {left + 250, bottom}}));
    std::vector<std::string> labels;
    for (const TChartTick& t : c.RoundTicks) labels.push_back(t.Label);
    EXPECT_EQ(labels, (std::vector<std::string>{"0", "2", "4", "6", "8"}));
    EXPECT_EQ(c.RoundTicks.back().Pos, c.Plot.Top);
    EXPECT_EQ(c.RateTicks.front().Label, "0%");
    EXPECT_EQ(c.RateTicks.back().Label, "100%");
    ASSERT_EQ(c.DayTicks.size(), 3u);
    EXPECT_EQ(c.DayTicks[0].Pos, left + 50);
    EXPECT_EQ(c.DayTicks[0].Label, FormatDayShort(738000, false));
}

// The days per bar come from the days alone, in steps of 1, 2, 5, 10, 30,
// 100 ..., at most kChartMostBars bars, whatever the width.
TEST(StatsChart, TheDaysPerBarFollowTheDaysNotTheWidth) {
    const struct {
        int days;
        int64_t perBar;
        size_t bars;
    } rows[] = {{1, 1, 1},      {150, 1, 150},  {151, 2, 76},  {300, 2, 150},  {301, 5, 61},
                {365, 5, 73},   {751, 10, 76},  {1501, 30, 51}, {3653, 30, 122}, {4500, 30, 150},
                {4501, 100, 46}, {36525, 300, 122}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.days);
        std::vector<TDayCounts> days;
        for (int i = 0; i < row.days; ++i) days.push_back({700000 + i, {1, 1}, {}});
        for (const int width : {600, 1400}) {
            const TChart c = LayOutChart(days, 0, {0, 0, width, 300});
            EXPECT_EQ(c.DaysPerBar, row.perBar);
            EXPECT_EQ(c.Bars.size(), row.bars);
        }
    }
}

// The labels of rounds make room for themselves; the dates over a new year
// show it in four digits.
TEST(StatsChart, LabelsAreNeverCut) {
    const TRect area{10, 0, 700, 300};
    const TChart small = LayOutChart(Days({{5, 1}}), 0, area);
    EXPECT_EQ(small.Plot.Left, 10 + kChartLeftMargin);
    const TChart big = LayOutChart(Days({{100000, 1}, {3, 1}}), 0, area);
    EXPECT_EQ(big.RoundTicks.back().Label, "100000");
    for (const TChartTick& tick : big.RoundTicks) EXPECT_LE(ChartLabelWidth(tick.Label) + 6, big.Plot.Left - 10);
    EXPECT_EQ(big.Plot.Right(), small.Plot.Right());
    // 30.12.2023 to 02.01.2024.
    const TChart turn = LayOutChart(Days({{1, 1}, {1, 0}, {1, 1}, {1, 1}}, DayNumber(2023, 12, 30)), 0, area);
    ASSERT_FALSE(turn.DayTicks.empty());
    EXPECT_EQ(turn.DayTicks.front().Label, "30.12.2023");
    EXPECT_EQ(turn.DayTicks.back().Label, "02.01.2024");
    for (size_t i = 1; i < turn.DayTicks.size(); ++i)
        EXPECT_GE(turn.DayTicks[i].Pos - turn.DayTicks[i - 1].Pos, ChartLabelWidth("30.12.2023"));
    const TChart year = LayOutChart(Days({{1, 1}, {1, 0}}, DayNumber(2024, 3, 1)), 0, area);
    EXPECT_EQ(year.DayTicks.front().Label, "01.03");
}

TEST(StatsChart, TheSpanAndANarrowPlotChooseAndGroupTheDays) {
    std::vector<TDayCounts> many;
    for (int i = 0; i < 1000; ++i) many.push_back({730000 + i, {1, i % 2}, {}});
    const TRect area{0, 0, 600 + kChartLeftMargin + kChartRightMargin, 300};
    // The last 30 days played, one bar each.
    const TChart month = LayOutChart(many, 30, area);
    ASSERT_EQ(month.Bars.size(), 30u);
    EXPECT_EQ(month.Bars.front().FirstDay, 730970);
    // All 1000 days in 600 pixels: bars of several days, none narrower than
    // 2 pixels, none outside the plot.
    const TChart all = LayOutChart(many, 0, area);
    EXPECT_LE(all.Bars.size(), 200u);
    int64_t rounds = 0;
    for (const TChartBar& b : all.Bars) {
        rounds += b.Counts.Rounds;
        EXPECT_GE(b.Rect.Width, 2);
        EXPECT_GE(b.Rect.Left, all.Plot.Left);
        EXPECT_LE(b.Rect.Right(), all.Plot.Right());
    }
    EXPECT_EQ(rounds, 1000);
    // The labels never crowd each other.
    for (size_t i = 1; i < all.DayTicks.size(); ++i) EXPECT_GE(all.DayTicks[i].Pos - all.DayTicks[i - 1].Pos, 60);
    // Labels carry the year, in four digits, when the days shown span two.
    EXPECT_EQ(all.DayTicks.front().Label.size(), 10u);
    // A plot too small for any bar lays out nothing.
    EXPECT_TRUE(LayOutChart(many, 0, {0, 0, 50, 20}).Bars.empty());
    // A billion rounds in a day: no overflow.
    const TChart huge = LayOutChart(Days({{int64_t{1} << 40, 1}, {1, 1}}), 0, area);
    EXPECT_GE(huge.Bars[0].Rect.Top, huge.Plot.Top);
    EXPECT_GT(huge.Bars[0].Rect.Height, huge.Plot.Height / 2);
    EXPECT_EQ(huge.Bars[1].Rect.Height, 1);
}

TDayCounts Day(int32_t day, TCounts counts, std::initializer_list<std::pair<int64_t, TRoundSettings>> played) {
    TDayCounts d{day, counts, {}};
    for (const auto& [rounds, settings] : played) d.Precision.Add(rounds, settings);
    return d;
}

TEST(StatsChart, TheToleranceLineIsTheMeanOfRoundsWithRecordedSettingsInWholePixels) {
    const TRoundSettings z1{25, 20, 20, 1, 1}, z5{25, 20, 30, 5, 1}, z3{25, 20, 20, 3, 1};
    // Day 2 has no recorded settings; day 3 mixes two tolerances (mean 3).
    const std::vector<TDayCounts> days = {Day(738000, {2, 1}, {{2, z3}}), Day(738001, {1, 1}, {}),
                                          Day(738002, {4, 2}, {{2, z1}, {2, z5}}), Day(738003, {4, 4}, {{4, z5}})};
    const TRect area{10, 20, 400 + kChartLeftMargin + kChartRightMargin, 200 + kChartTopMargin + kChartBottomMargin};
    const TChart rate = LayOutChart(days, 30, area);
    EXPECT_EQ(rate.Line, EChartLine::WinRate);
    EXPECT_EQ(rate.Points.size(), 4u);
    const TChart c = LayOutChart(days, 30, area, EChartLine::Tolerance);
    const int bottom = c.Plot.Bottom(), left = c.Plot.Left;
    // The bars do not change with the line; 5 pixels at most: marks of 1.
    ASSERT_EQ(c.Bars.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(c.Bars[i].Rect, rate.Bars[i].Rect) << i;
    EXPECT_EQ(c.ToleranceTop, 5);
    std::vector<std::string> labels;
    for (const TChartTick& t : c.RateTicks) labels.push_back(t.Label);
    EXPECT_EQ(labels, (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(c.RateTicks.back().Pos, c.Plot.Top);
    // No point where no settings were recorded.
    EXPECT_EQ(c.Points, (std::vector<TPoint>{{left + 50, bottom - 120}, {left + 250, bottom - 120}, {left + 350, c.Plot.Top}}));

    // Two days to a bar once there are too many days for one each (here
    // 300, the first four as above), summed over both.
    std::vector<TDayCounts> manyDays = days;
    for (int32_t d = 738004; manyDays.size() < 300; ++d) manyDays.push_back({d, {1, 0}, {}});
    const TChart grouped = LayOutChart(manyDays, 0, area, EChartLine::Tolerance);
    ASSERT_EQ(grouped.DaysPerBar, 2);
    ASSERT_EQ(grouped.Bars.size(), 150u);
    EXPECT_EQ(grouped.Bars[0].Precision, (TPrecision{2, 6, 20, 20}));
    EXPECT_EQ(grouped.Bars[1].Precision, (TPrecision{8, 32, 20, 30}));
    // Means of 3 and 4 pixels under a top of 4 (marks of 1 in 200 pixels).
    EXPECT_EQ(grouped.ToleranceTop, 4);
    ASSERT_EQ(grouped.Points.size(), 2u);
    EXPECT_EQ(grouped.Points[0].Y, grouped.Plot.Bottom() - 150);
    EXPECT_EQ(grouped.Points[1].Y, grouped.Plot.Top);

    // Nothing recorded at all: an axis of one pixel and no line.
    const TChart none = LayOutChart({Day(738000, {3, 1}, {})}, 30, area, EChartLine::Tolerance);
    EXPECT_TRUE(none.Points.empty());
    EXPECT_EQ(none.ToleranceTop, 1);
}

class FakeClock final : public TClock {
public:
    TDateTime now = 1000;
    TDateTime Now() override { return now; }
};

class StatsWindow : public ::testing::Test {
protected:
    const std::string dir = "/g";
    TMemoryFileSystem fs{dir + "/zorkubik"};
    TRandom random;
    TTextFiles files{fs, random, dir};
    FakeClock clock;
    const std::string history = dir + "/" + W("История.txt");

    void SetUp() override {
        fs.dirs[dir][W("История.txt")] =
            W("Петя :> 01.03.2024 10:00:00\r\n   Победа!\r\nМаша :> 02.03.2024 10:00:00\r\n   Поражение!\r\n"
              "   Победа!\r\nэто не история\r\nАня :> 03.03.2024 10:00:00\r\n   Победа!\r\n");
    }
    std::vector<std::string> Utf8(const std::vector<std::string>& texts) {
        std::vector<std::string> out;
        for (const std::string& t : texts) out.push_back(Utf8FromCp1251(t));
        return out;
    }
    bool Shows(const TStatsScreen& s, const std::string& utf8) {
        for (const TScreenText& t : s.Texts)
            if (t.Text == W(utf8)) return true;
        return false;
    }
};

// Ё beside Е, case set aside, the Latin names before the Cyrillic ones,
// the results before any arrival last.
// The table's header says what each column counts, with its units, in one
// or two lines that fit their column, inside the smallest window.
TEST_F(StatsWindow, TheTableHeaderFitsItsColumns) {
    TStatsWindowModel model(files, {history}, {}, W("Маша"), clock);
    model.Start();
    while (model.Step()) {
    }
    const TStatsScreen screen = model.Layout(TStatsWindowModel::kLeastSize);
    std::vector<std::string> header;
    int lastLeft = INT32_MIN;
    for (const TScreenText& t : screen.Texts) {
        if (!t.Bold || t.Box.Top < screen.Chart.Plot.Bottom()) continue;
        if (t.Text == W("По настройкам:")) continue;
        EXPECT_LE(static_cast<int>(t.Text.size()) * 8, t.Box.Width) << Utf8FromCp1251(t.Text);
        EXPECT_LE(t.Box.Right(), TStatsWindowModel::kLeastSize.Width);
        if (t.Box.Left == lastLeft)
            header.back() += " " + Utf8FromCp1251(t.Text);
        else
            header.push_back(Utf8FromCp1251(t.Text));
        lastLeft = t.Box.Left;
    }
    EXPECT_EQ(header, (std::vector<std::string>{"Кубиков на раунд", "Погрешность, пикс.", "Размер кубика, пикс.", "Поле",
                                                "Партий", "Побед", "Побед, %"}));
}

// The legend says how many days a bar stands for.
TEST_F(StatsWindow, TheLegendSaysTheDaysABarStandsFor) {
    std::string text;
    for (int i = 0; i < 400; ++i) text += W("Маша :> ") + FormatDay(DayNumber(2020, 1, 1) + i) + " 10:00:00\r\n" + W("   Победа!\r\n");
    fs.dirs[dir][W("История.txt")] = text;
    TStatsWindowModel model(files, {history}, {}, W("Маша"), clock);
    model.Start();
    while (model.Step()) {
    }
    const struct {
        int span;
        const char* legend;
    } rows[] = {{0, "партий за день"}, {1, "партий за день"}, {2, "партий за 5 дней"}, {3, "партий за 5 дней"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.legend);
        model.ChooseSpan(row.span);
        EXPECT_TRUE(Shows(model.Layout(TStatsWindowModel::kInitialSize), row.legend));
        EXPECT_TRUE(Shows(model.Layout(TStatsWindowModel::kLeastSize), row.legend));
    }
}

TEST_F(StatsWindow, PlayersAreListedInRussianOrder) {
    std::string text = W("   Победа!\r\n");
    for (const char* name : {"ёлка", "Жора", "Bob", "Ёж", "Елена", "алик", "Еж", "Яна", "Аня"})
        text += W(name) + " :> 01.03.2024 10:00:00\r\n" + W("   Победа!\r\n");
    fs.dirs[dir][W("История.txt")] = text;
    TStatsWindowModel model(files, {history}, {}, W("Яна"), clock);
    model.Start();
    while (model.Step()) {
    }
    EXPECT_EQ(Utf8(model.PlayerItems()),
              (std::vector<std::string>{"Яна", "Все игроки", "Bob", "алик", "Аня", "Еж", "Ёж", "Елена", "ёлка", "Жора",
                                        "Неизвестный игрок"}));
}

TEST_F(StatsWindow, TheCurrentPlayerFirstThenAllThenTheOthersByName) {
    TStatsWindowModel model(files, {history}, {}, W("Маша"), clock);
    model.Start();
    while (model.Step()) {
    }
    EXPECT_EQ(Utf8(model.PlayerItems()), (std::vector<std::string>{"Маша", "Все игроки", "Аня", "Петя"}));
    const TStatsScreen maria = model.Layout(TStatsWindowModel::kInitialSize);
    EXPECT_FALSE(maria.Reading);
    EXPECT_TRUE(Shows(maria, "Партий: 2, побед: 1 (50%)"));
    EXPECT_TRUE(Shows(maria, "Строк истории, которые не удалось прочитать: 1"));
    EXPECT_EQ(maria.Chart.Bars.size(), 1u);
    model.ChoosePlayer(1);
    const TStatsScreen all = model.Layout(TStatsWindowModel::kInitialSize);
    EXPECT_TRUE(Shows(all, "Партий: 4, побед: 3 (75%)"));
    EXPECT_EQ(all.Chart.Bars.size(), 3u);
    model.ChooseSpan(3);
    EXPECT_EQ(model.SpanDays(), 0);
    model.ChoosePlayer(99); // out of the list: nothing changes
    EXPECT_EQ(model.PlayerIndex(), 1);
    // Every text and control lies inside the window, at its least size too.
    for (const TSize size : {TStatsWindowModel::kInitialSize, TStatsWindowModel::kLeastSize}) {
        const TStatsScreen s = model.Layout(size);
        for (const TScreenText& t : s.Texts) {
            EXPECT_GE(t.Box.Left, 0);
            EXPECT_LE(t.Box.Right(), size.Width);
            EXPECT_LE(t.Box.Bottom(), size.Height);
        }
        EXPECT_LE(s.CloseButton.Right(), size.Width);
        EXPECT_GT(s.SaveButton.Left, 0);
    }
}

TEST_F(StatsWindow, TheLineShowsTheWinRateUntilTheToleranceIsChosen) {
    fs.dirs[dir][W("История.txt")] =
        W("Маша :> 01.03.2024 10:00:00\r\n   Победа!\r\n"
          "   Параметры: dlinax = 25; dlinay = 20; delta = 20; zazor = 4; count = 1\r\n   Победа!\r\n"
          "Маша :> 02.03.2024 10:00:00\r\n   Поражение!\r\n"
          "   Параметры: dlinax = 25; dlinay = 20; delta = 16; zazor = 3; count = 1\r\n   Победа!\r\n");
    TStatsWindowModel model(files, {history}, {}, W("Маша"), clock);
    model.Start();
    while (model.Step()) {
    }
    EXPECT_EQ(Utf8(model.LineItems()), (std::vector<std::string>{"Линия: доля побед", "Линия: погрешность"}));
    EXPECT_EQ(model.LineIndex(), 0);
    const TStatsScreen rate = model.Layout(TStatsWindowModel::kInitialSize);
    EXPECT_EQ(rate.Chart.Line, EChartLine::WinRate);
    EXPECT_TRUE(Shows(rate, "процент побед"));
    EXPECT_TRUE(Shows(rate, "Наименьшая погрешность с победой: 3 пикс. (кубик 16 пикс.)"));
    model.ChooseLine(1);
    model.ChooseLine(2); // out of the list: nothing changes
    EXPECT_EQ(model.LineIndex(), 1);
    EXPECT_EQ(model.ChartLine(), EChartLine::Tolerance);
    // Day 1: one round at 4 (the first is unrecorded); day 2: 4 and 3.
    for (const TSize size : {TStatsWindowModel::kInitialSize, TStatsWindowModel::kLeastSize}) {
        const TStatsScreen s = model.Layout(size);
        EXPECT_EQ(s.Chart.Line, EChartLine::Tolerance);
        EXPECT_FALSE(Shows(s, "процент побед"));
        EXPECT_TRUE(Shows(s, "погрешность, пикс. (кубик 16–20 пикс.)"));
        ASSERT_EQ(s.Chart.Points.size(), 2u);
        EXPECT_EQ(s.Chart.Bars[1].Precision, (TPrecision{2, 7, 16, 20}));
        // The list and the legend stay inside the window and apart.
        EXPECT_LE(s.LineList.Right(), size.Width);
        for (const TScreenText& t : s.Texts) {
            EXPECT_LE(t.Box.Right(), size.Width);
            if (t.Box.Top < s.LineList.Bottom() && t.Box.Bottom() > s.LineList.Top) {
                EXPECT_LE(t.Box.Right(), s.LineList.Left) << Utf8FromCp1251(t.Text);
            }
        }
    }
    // The player's own days only: Маша plays 20-pixel cells alone on day 1.
    model.ChooseSpan(0);
    EXPECT_EQ(model.Layout(TStatsWindowModel::kInitialSize).Chart.Bars[0].Precision, (TPrecision{1, 4, 20, 20}));
}

TEST_F(StatsWindow, AnUnknownCurrentPlayerShowsNoRoundsAndAMissingHistorySaysSo) {
    fs.dirs[dir][W("Нет.txt")] = "";
    fs.held.insert(dir + "/" + W("Нет.txt"));
    TStatsWindowModel model(files, {history, dir + "/" + W("Нет.txt")}, {}, W("Новичок"), clock);
    model.Start();
    while (model.Step()) {
    }
    EXPECT_EQ(Utf8FromCp1251(model.PlayerItems()[0]), "Новичок");
    const TStatsScreen s = model.Layout(TStatsWindowModel::kInitialSize);
    EXPECT_TRUE(Shows(s, "Сыгранных партий нет."));
    EXPECT_TRUE(Shows(s, "Не удалось прочитать историю: /g/Нет.txt"));
}

TEST_F(StatsWindow, ALongReadingShowsItsProgressAfterAMomentAndCanBeCancelled) {
    std::string big;
    while (big.size() < 5 * THistoryPass::kPiece * TStatsWindowModel::kPiecesPerStep) big += W("   Победа!\r\n");
    fs.dirs[dir][W("История.txt")] = big;
    TStatsWindowModel model(files, {history}, {}, W("Маша"), clock);
    model.Start();
    ASSERT_TRUE(model.Step());
    EXPECT_TRUE(model.Layout(TStatsWindowModel::kInitialSize).Reading);
    EXPECT_FALSE(model.Layout(TStatsWindowModel::kInitialSize).ShowProgress);
    clock.now += 0.31 * OneSecond;
    ASSERT_TRUE(model.Step());
    const TStatsScreen s = model.Layout(TStatsWindowModel::kInitialSize);
    EXPECT_TRUE(s.ShowProgress);
    EXPECT_GT(s.ProgressPermille, 0);
    EXPECT_LT(s.ProgressPermille, 1000);
    EXPECT_TRUE(Shows(s, "Чтение истории..."));
    model.Cancel();
    EXPECT_TRUE(model.Cancelled());
    EXPECT_FALSE(model.Step());
    EXPECT_EQ(fs.Bytes(history), big);
}

TEST_F(StatsWindow, SavingWritesTheChosenPlayersRounds) {
    TStatsWindowModel model(files, {history}, {}, W("Маша"), clock);
    model.Start();
    while (model.Step()) {
    }
    EXPECT_EQ(Utf8FromCp1251(model.SuggestedFileName()), "Статистика.csv");
    ASSERT_TRUE(model.SaveCsv("/g/m.csv"));
    EXPECT_EQ(fs.Bytes("/g/m.csv"), "\xEF\xBB\xBFИгрок;Дата;Время прихода;dlinax;dlinay;delta;zazor;count;Результат;Настройки\r\n"
                                    "Маша;02.03.2024;10:00:00;;;;;;Поражение;\r\n"
                                    "Маша;02.03.2024;10:00:00;;;;;;Победа;\r\n");
    EXPECT_FALSE(model.SaveCsv("/nowhere/m.csv"));
    EXPECT_EQ(Utf8FromCp1251(model.ErrorText()), "Не удалось записать файл: /nowhere/m.csv (путь не найден)");
}

// The window's file says, as the window does, that a history with no
// parameters line was played at the settings file's settings.
TEST_F(StatsWindow, SavingSaysWhenTheSettingsAreTheSettingsFiles) {
    TStatsWindowModel model(files, {history}, {}, W("Маша"), clock, TRoundSettings{25, 20, 20, 3, 1});
    model.Start();
    while (model.Step()) {
    }
    ASSERT_TRUE(model.SaveCsv("/g/m.csv"));
    const std::string csv = fs.Bytes("/g/m.csv");
    EXPECT_EQ(csv.substr(csv.find("\r\n") + 2), "Маша;02.03.2024;10:00:00;25;20;20;3;1;Поражение;по файлу настроек\r\n"
                                                 "Маша;02.03.2024;10:00:00;25;20;20;3;1;Победа;по файлу настроек\r\n");
}

TEST_F(StatsWindow, SavingOverTheGamesOwnFilesIsRefusedWithItsOwnMessage) {
    const std::string settings = dir + "/" + W("Программа.ini");
    fs.dirs[dir][W("Программа.ini")] = "[x]\r\n";
    fs.dirs["/old"][W("Программа.ini")] = "[old]\r\n";
    const std::string before = fs.Bytes(history);
    TStatsWindowModel model(files, {history}, GameFiles(files, "/old/" + W("Программа.ini"), ""), W("Маша"), clock);
    model.Start();
    while (model.Step()) {
    }
    const struct {
        std::string path;
        const char* text; // UTF-8
    } rows[] = {
        {history, "Файл «/g/История.txt» — это файл истории игры; статистика в него не сохраняется."},
        // Another spelling of the name is the same file here.
        {dir + "/" + W("ИСТОРИЯ.TXT"), "Файл «/g/ИСТОРИЯ.TXT» — это файл истории игры; статистика в него не сохраняется."},
        {settings, "Файл «/g/Программа.ini» — это файл настроек игры; статистика в него не сохраняется."},
        {"/old/" + W("Программа.ini"),
         "Файл «/old/Программа.ini» — это файл настроек игры; статистика в него не сохраняется."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(Utf8FromCp1251(r.path));
        EXPECT_FALSE(model.SaveCsv(r.path));
        EXPECT_EQ(Utf8FromCp1251(model.ErrorText()), r.text);
    }
    EXPECT_EQ(fs.Bytes(history), before);
    EXPECT_EQ(fs.Bytes(settings), "[x]\r\n");
    EXPECT_EQ(fs.Bytes("/old/" + W("Программа.ini")), "[old]\r\n");
    // A settings file that is not there yet is not made by a save either.
    fs.dirs[dir].erase(W("Программа.ini"));
    EXPECT_FALSE(model.SaveCsv(settings));
    EXPECT_EQ(Utf8FromCp1251(model.ErrorText()),
              "Файл «/g/Программа.ini» — это файл настроек игры; статистика в него не сохраняется.");
}

TEST_F(StatsWindow, ASliceReadsUntilItsBudgetIsSpent) {
    fs.dirs[dir][W("История.txt")] = HistoryOfSteps(20);
    const struct {
        double secondsAStep;
        int steps; // in a slice of kSliceSeconds
    } rows[] = {{0.03, 1}, {0.01, 3}, {0.004, 7}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.secondsAStep);
        TSteppingClock stepping;
        TStatsWindowModel model(files, {history}, {}, W("Маша"), stepping);
        ASSERT_TRUE(model.Open()) << "a long history is read from the timer";
        EXPECT_TRUE(model.Reading());
        EXPECT_FALSE(model.ListsReady());
        stepping.step = r.secondsAStep;
        int permille = model.Layout(TStatsWindowModel::kInitialSize).ProgressPermille;
        for (int slice = 0; slice < 2; ++slice) {
            stepping.reads = 0;
            ASSERT_TRUE(model.ReadSlice());
            EXPECT_EQ(stepping.reads - 1, r.steps);
            const int now = model.Layout(TStatsWindowModel::kInitialSize).ProgressPermille;
            EXPECT_GT(now, permille);
            permille = now;
        }
        // Slices go on until the reading is over; then the lists are ready.
        int slices = 0;
        while (model.ReadSlice()) ++slices;
        EXPECT_LE(slices, 20 / r.steps + 1);
        EXPECT_FALSE(model.Reading());
        EXPECT_TRUE(model.ListsReady());
        EXPECT_EQ(Utf8(model.PlayerItems()), (std::vector<std::string>{"Маша", "Все игроки"}));
        EXPECT_FALSE(model.ReadSlice());
    }
    // A clock that stands still reads the rest in one slice.
    FakeClock still;
    TStatsWindowModel model(files, {history}, {}, W("Маша"), still);
    ASSERT_TRUE(model.Open());
    EXPECT_FALSE(model.ReadSlice());
    EXPECT_TRUE(model.ListsReady());
}

TEST_F(StatsWindow, AShortHistoryIsReadOnOpeningAndCancelOrCloseStopsALongOne) {
    TStatsWindowModel model(files, {history}, {}, W("Маша"), clock);
    EXPECT_FALSE(model.Open()) << "no timer for a short history";
    EXPECT_TRUE(model.ListsReady());
    EXPECT_EQ(Utf8(model.PlayerItems()), (std::vector<std::string>{"Маша", "Все игроки", "Аня", "Петя"}));
    model.Close();
    EXPECT_FALSE(model.Cancelled()) << "closing after the reading cancels nothing";
    EXPECT_TRUE(model.ListsReady());

    fs.dirs[dir][W("История.txt")] = HistoryOfSteps(4);
    const std::string big = fs.Bytes(history);
    for (const bool byCancel : {true, false}) {
        SCOPED_TRACE(byCancel);
        TSteppingClock stepping;
        stepping.step = 0.03;
        TStatsWindowModel reading(files, {history}, {}, W("Маша"), stepping);
        ASSERT_TRUE(reading.Open());
        ASSERT_TRUE(reading.ReadSlice());
        if (byCancel)
            reading.Cancel();
        else
            reading.Close();
        EXPECT_TRUE(reading.Cancelled());
        EXPECT_FALSE(reading.Reading());
        EXPECT_FALSE(reading.ListsReady()) << "the lists stay empty";
        EXPECT_FALSE(reading.ReadSlice()) << "the timer stops";
        EXPECT_TRUE(reading.PlayerItems().empty());
        // Opened again, it reads anew.
        EXPECT_TRUE(reading.Open());
        EXPECT_FALSE(reading.Cancelled());
    }
    EXPECT_EQ(fs.Bytes(history), big);
}

// The save dialog's name, in UTF-8: one the core's paths cannot hold is
// refused before anything is written.
TEST_F(StatsWindow, TheChosenPathIsCheckedBeforeTheSave) {
    TStatsWindowModel model(files, {history}, {}, W("Маша"), clock);
    model.Open();
    const struct {
        std::string utf8Path;
        bool saved;
        const char* error; // UTF-8
        std::string written; // the Windows-1251 path that must (not) exist
    } rows[] = {
        {"/g/Маша.csv", true, "", W("/g/Маша.csv")},
        {"/g/日本.csv", false, "Не удалось записать файл: /g/??.csv", "/g/??.csv"},
        {"/g/\xFF.csv", false, "Не удалось записать файл: /g/?.csv", "/g/?.csv"},
        {"/g/ма\xD1.csv", false, "Не удалось записать файл: /g/ма?.csv", W("/g/ма?.csv")},
        {"/g/История.txt", false, "Файл «/g/История.txt» — это файл истории игры; статистика в него не сохраняется.",
         ""},
    };
    const std::string before = fs.Bytes(history);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.utf8Path);
        EXPECT_EQ(model.SaveChosen(r.utf8Path), r.saved);
        EXPECT_EQ(Utf8FromCp1251(model.ErrorText()), r.error);
        if (!r.written.empty()) {
            std::vector<std::string> names;
            for (const auto& [name, bytes] : fs.dirs[dir]) names.push_back("/g/" + name);
            EXPECT_EQ(std::count(names.begin(), names.end(), r.written), r.saved ? 1 : 0);
        }
    }
    EXPECT_EQ(fs.Bytes(history), before);
}

// The window's side of the flow, recorded: what the model asked, in order.
class RecordingPort final : public TStatsWindowPort {
public:
    std::vector<std::string> calls;
    std::optional<std::string> chosen; // what the save dialog gives
    void SetTexts(const std::string& caption, const std::string& save, const std::string& close,
                  const std::string& cancel) override {
        calls.push_back("texts " + Utf8FromCp1251(caption + "|" + save + "|" + close + "|" + cancel));
    }
    void SizeClient(TSize client) override {
        calls.push_back("size " + std::to_string(client.Width) + "x" + std::to_string(client.Height));
    }
    void RunModal() override { calls.push_back("modal"); }
    void SetReadTimer(bool on) override { calls.push_back(on ? "timer on" : "timer off"); }
    void FillLists(const std::vector<std::string>& players, int player, const std::vector<std::string>& spans,
                   int span) override {
        calls.push_back("lists " + std::to_string(players.size()) + "/" + std::to_string(player) + " " +
                        std::to_string(spans.size()) + "/" + std::to_string(span));
    }
    void FillLineList(const std::vector<std::string>& items, int index) override {
        calls.push_back("line " + std::to_string(items.size()) + "/" + std::to_string(index));
    }
    void Relayout() override { calls.push_back("relayout"); }
    std::optional<std::string> ChooseSaveFile(const std::string& caption, const std::string& suggested) override {
        calls.push_back("choose " + Utf8FromCp1251(caption) + " " + Utf8FromCp1251(suggested));
        return chosen;
    }
    void ShowError(const std::string& text) override { calls.push_back("error " + Utf8FromCp1251(text)); }
    void EndModal() override { calls.push_back("end"); }
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

using Calls = std::vector<std::string>;

TEST_F(StatsWindow, TheFlowAsksTheWindowForItsTimerListsSaveDialogAndEnd) {
    RecordingPort port;
    {
        // A short history: read before the window shows, no timer.
        TStatsWindowModel model(files, {history}, {}, W("Маша"), clock);
        model.Opened(port);
        EXPECT_EQ(port.Take(), (Calls{"lists 4/0 4/0", "line 2/0", "relayout"}));
        model.SavePressed(); // the dialog cancelled
        EXPECT_EQ(port.Take(), (Calls{"choose Сохранить статистику в CSV Статистика.csv"}));
        port.chosen = "/g/日本.csv";
        model.SavePressed();
        EXPECT_EQ(port.Take(), (Calls{"choose Сохранить статистику в CSV Статистика.csv",
                                      "error Не удалось записать файл: /g/??.csv"}));
        port.chosen = "/g/Маша.csv";
        model.SavePressed();
        EXPECT_EQ(port.Take(), (Calls{"choose Сохранить статистику в CSV Статистика.csv"}));
        EXPECT_NE(fs.Bytes(W("/g/Маша.csv")), "");
        model.Closed();
        EXPECT_EQ(port.Take(), (Calls{"timer off"}));
        model.TimerTick(); // a tick that came after the window went does nothing
        model.SavePressed();
        EXPECT_TRUE(port.Take().empty());
    }
    fs.dirs[dir][W("История.txt")] = HistoryOfSteps(4);
    TSteppingClock stepping;
    stepping.step = 0.03; // a step a slice
    {
        // A long one: read from the timer until done, then the lists.
        TStatsWindowModel model(files, {history}, {}, W("Маша"), stepping);
        model.Opened(port);
        EXPECT_EQ(port.Take(), (Calls{"timer on", "relayout"}));
        model.TimerTick();
        EXPECT_EQ(port.Take(), (Calls{"relayout"}));
        int ticks = 1;
        while (model.Reading() && ticks < 20) {
            model.TimerTick();
            ++ticks;
        }
        EXPECT_FALSE(model.Reading());
        Calls calls = port.Take();
        ASSERT_GE(calls.size(), 4u);
        EXPECT_EQ(Calls(calls.end() - 4, calls.end()), (Calls{"timer off", "lists 2/0 4/0", "line 2/0", "relayout"}));
        model.Closed();
        EXPECT_EQ(port.Take(), (Calls{"timer off"}));
    }
    {
        // «Отмена» stops the reading and ends the window; the lists stay empty.
        TStatsWindowModel model(files, {history}, {}, W("Маша"), stepping);
        model.Opened(port);
        model.TimerTick();
        port.Take();
        model.CancelPressed();
        EXPECT_EQ(port.Take(), (Calls{"timer off", "end"}));
        EXPECT_TRUE(model.Cancelled());
        model.Closed();
        EXPECT_EQ(port.Take(), (Calls{"timer off"}));
        EXPECT_TRUE(model.PlayerItems().empty());
    }
    {
        // Closed while reading (Esc, the close box): the reading stops.
        TStatsWindowModel model(files, {history}, {}, W("Маша"), stepping);
        model.Opened(port);
        port.Take();
        model.Closed();
        EXPECT_EQ(port.Take(), (Calls{"timer off"}));
        EXPECT_TRUE(model.Cancelled());
        EXPECT_FALSE(model.Reading());
    }
}

// Маша's history of 50 settings, each a row of the table.
std::string FiftySettings() {
    std::string text = W("Маша :> 01.03.2024 10:00:00\r\n");
    for (int i = 0; i < 50; ++i)
        text += W("   Параметры: dlinax = ") + std::to_string(10 + i) + "; dlinay = 10; delta = 20; zazor = 3; " +
                "count = 1\r\n" + W("   Победа!\r\n");
    return text;
}

// The whole showing: the texts, the size it opens at on the screen, the
// lists of a short history, the modal showing, then the timer stopped.
TEST_F(StatsWindow, TheWindowShowsWithItsTextsAtItsOpeningSize) {
    RecordingPort port;
    TStatsWindowModel model(files, {history}, {}, W("Маша"), clock);
    model.Show(port, {1024, 600}, {10, 30});
    EXPECT_EQ(port.Take(), (Calls{"texts Статистика|Сохранить в CSV...|Закрыть|Отмена", "size 760x570",
                                  "lists 4/0 4/0", "line 2/0", "relayout", "modal", "timer off"}));
}

// A history of 50 settings, each a row of the table: the rows shown from the
// row scrolled to, the scroll bar beside them, every row reached by the bar,
// the keys and the wheel, and the row kept through a resize where it can be.
TEST_F(StatsWindow, TheTableScrollsToEveryRowAndKeepsItsRowThroughAResize) {
    fs.dirs[dir][W("История.txt")] = FiftySettings();
    TStatsWindowModel model(files, {history}, {}, W("Маша"), clock);
    model.Start();
    while (model.Step()) {
    }
    const std::vector<TSettingsCounts> table = model.Chosen().Table();
    ASSERT_EQ(table.size(), 50u);
    // The rows' field cells drawn in the rows' box, from the top down.
    const auto fields = [](const TStatsScreen& s) {
        std::vector<std::string> out;
        const int fieldRight = 8 + 76 + 102 + 110 + 70 - 6;
        for (const TScreenText& t : s.Texts)
            if (!t.Bold && t.Box.Right() == fieldRight && t.Box.Top >= s.Table.Top) out.push_back(t.Text);
        return out;
    };
    const auto expected = [&](int top, int rows) {
        std::vector<std::string> out;
        for (int i = top; i < top + rows; ++i) out.push_back(TableRow(table[i])[3]);
        return out;
    };

    const TSize size = TStatsWindowModel::kInitialSize;
    model.Resized(size);
    TStatsScreen s = model.Layout(size);
    const int page = s.TableRowsShown;
    ASSERT_GT(page, 1);
    ASSERT_LT(page, 50);
    const int last = 50 - page;
    EXPECT_EQ(fields(s), expected(0, page));
    EXPECT_FALSE(Shows(s, "и ещё строк: " + std::to_string(50 - page)));
    ASSERT_TRUE(s.TableScroll.Shown);
    EXPECT_EQ(s.TableScroll.Rows, 50);
    EXPECT_EQ(s.TableScroll.Page, page);
    EXPECT_EQ(s.TableScroll.Position, 0);
    // Beside the rows, inside the window, the rows' height.
    EXPECT_GE(s.TableScroll.Box.Left, 8 + 560);
    EXPECT_LE(s.TableScroll.Box.Right(), size.Width - 8);
    EXPECT_EQ(s.TableScroll.Box.Height, page * 18);

    const auto scroll = [&](ETableScroll a, int row = 0) { return [&model, a, row] { model.ScrollTable(a, row); }; };
    const auto key = [&](ETableKey k) { return [&model, k] { EXPECT_TRUE(model.TableKey(k)); }; };
    const TPoint overRows{20, s.TableScroll.Box.Top + 5}, overBar{s.TableScroll.Box.Left + 3, s.TableScroll.Box.Top + 5};
    const auto wheel = [&](TPoint at, int delta, bool ours = true) {
        return [&model, at, delta, ours] { EXPECT_EQ(model.TableWheel(at, delta), ours); };
    };
    const struct {
        const char* what;
        std::function<void()> act;
        int top;
    } steps[] = {
        {"line down", scroll(ETableScroll::LineDown), 1},
        {"line up", scroll(ETableScroll::LineUp), 0},
        {"line up at the top", scroll(ETableScroll::LineUp), 0},
        {"page down", scroll(ETableScroll::PageDown), page},
        {"page up", scroll(ETableScroll::PageUp), 0},
        {"bottom", scroll(ETableScroll::Bottom), last},
        {"line down at the bottom", scroll(ETableScroll::LineDown), last},
        {"page down at the bottom", scroll(ETableScroll::PageDown), last},
        {"top", scroll(ETableScroll::Top), 0},
        {"thumb to 25", scroll(ETableScroll::To, 25), 25},
        {"thumb past the end", scroll(ETableScroll::To, 999), last},
        {"thumb above the top", scroll(ETableScroll::To, -5), 0},
        {"End", key(ETableKey::End), last},
        {"Home", key(ETableKey::Home), 0},
        {"Down", key(ETableKey::Down), 1},
        {"Up", key(ETableKey::Up), 0},
        {"PageDown", key(ETableKey::PageDown), page},
        {"PageUp", key(ETableKey::PageUp), 0},
        {"a notch toward the player over the rows", wheel(overRows, -120), 3},
        {"a notch away over the bar", wheel(overBar, 120), 0},
        {"a third of a notch", wheel(overRows, -40), 0},
        {"two thirds", wheel(overRows, -40), 0},
        {"a whole notch", wheel(overRows, -40), 3},
        {"a notch over the chart is not the table's", wheel({s.Chart.Plot.Left + 5, s.Chart.Plot.Top + 5}, -120, false),
         3},
        {"ten notches", wheel(overRows, -1200), 33},
        {"twenty notches", wheel(overRows, -2400), last},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(model.TableTop(), step.top);
        s = model.Layout(size);
        EXPECT_EQ(s.TableTop, step.top);
        EXPECT_EQ(s.TableScroll.Position, step.top);
        EXPECT_EQ(fields(s), expected(step.top, std::min(page, 50 - step.top)));
    }
    // The last row is shown, last.
    EXPECT_EQ(fields(s).back(), TableRow(table.back())[3]);

    // Resized: the row scrolled to stays on top while it can; a window
    // too tall for it shows the last page, or every row without a bar, and
    // the row comes back on top when the window is smaller again.
    model.ScrollTable(ETableScroll::To, 20);
    const struct {
        TSize client;
        int top;
        bool bar;
    } sizes[] = {
        {{760, 1400}, 20, true},
        {{1000, 3000}, 0, false},
        {TStatsWindowModel::kLeastSize, 20, true},
        {{760, 2000}, -1, true}, // the last page: fewer rows below 20 than fit
        {size, 20, true},
    };
    for (const auto& row : sizes) {
        SCOPED_TRACE(std::to_string(row.client.Width) + "x" + std::to_string(row.client.Height));
        model.Resized(row.client);
        s = model.Layout(row.client);
        EXPECT_EQ(s.TableScroll.Shown, row.bar);
        const int top = row.top >= 0 ? row.top : 50 - s.TableRowsShown;
        if (row.top < 0) {
            EXPECT_LT(top, 20);
        }
        EXPECT_EQ(s.TableTop, top);
        EXPECT_EQ(model.TableTop(), top);
        EXPECT_EQ(fields(s), expected(top, s.TableRowsShown));
        EXPECT_EQ(top + s.TableRowsShown == 50, row.top < 0 || !row.bar);
        EXPECT_EQ(model.TableScrolls(), row.bar);
    }
    // With every row shown, the keys are not the table's.
    model.Resized({1000, 3000});
    EXPECT_FALSE(model.TableKey(ETableKey::End));
    // Another player's table starts at its first row.
    model.ScrollTable(ETableScroll::To, 10);
    model.ChoosePlayer(1);
    EXPECT_EQ(model.TableTop(), 0);
}

// The window's events as its system gives them: its codes looked up, the
// keys without Ctrl, Alt or Shift, the scroll bar put back once let go, the
// lists chosen from; each laying the window out again on the port.
TEST_F(StatsWindow, TheSystemsKeysScrollBarAndListsMoveTheModel) {
    constexpr TCode<ETableKey> keys[] = {{38, ETableKey::Up}, {35, ETableKey::End}};
    EXPECT_EQ(FromCode(keys, 35), ETableKey::End);
    EXPECT_EQ(FromCode(keys, 36), std::nullopt);

    fs.dirs[dir][W("История.txt")] = FiftySettings();
    TStatsWindowModel model(files, {history}, {}, W("Маша"), clock);
    RecordingPort port;
    model.Opened(port);
    ASSERT_FALSE(model.Reading());
    model.Resized(TStatsWindowModel::kInitialSize);
    const int last = 50 - model.Layout(TStatsWindowModel::kInitialSize).TableRowsShown;
    port.Take();
    const Calls relaid{"relayout"}, none{};
    const struct {
        const char* what;
        std::function<void()> act;
        int top;
        Calls calls;
    } steps[] = {
        {"a key not the table's", [&] { EXPECT_FALSE(model.KeyPressed(std::nullopt, false)); }, 0, none},
        {"End with Shift", [&] { EXPECT_FALSE(model.KeyPressed(ETableKey::End, true)); }, 0, none},
        {"End", [&] { EXPECT_TRUE(model.KeyPressed(ETableKey::End, false)); }, last, relaid},
        {"Home", [&] { EXPECT_TRUE(model.KeyPressed(ETableKey::Home, false)); }, 0, relaid},
        {"a request not the table's", [&] { model.ScrollBarMoved(std::nullopt, 9); }, 0, none},
        {"the thumb dragged", [&] { model.ScrollBarMoved(TScrollMove{ETableScroll::To, true}, 5); }, 5, relaid},
        {"held still", [&] { model.ScrollBarMoved(TScrollMove{ETableScroll::To, true}, 5); }, 5, none},
        {"let go", [&] { model.ScrollBarMoved(TScrollMove{ETableScroll::To, false}, 5); }, 5, relaid},
        {"dragged past the end", [&] { model.ScrollBarMoved(TScrollMove{ETableScroll::To, true}, 999); }, last, relaid},
        {"let go there", [&] { model.ScrollBarMoved(TScrollMove{ETableScroll::To, false}, 999); }, last, relaid},
        {"a line down at the end", [&] { model.ScrollBarMoved(TScrollMove{ETableScroll::LineDown}, 0); }, last, relaid},
        {"a span chosen", [&] { model.ListChosen(EStatsControl::SpanList, 1); }, last, relaid},
        {"the line chosen", [&] { model.ListChosen(EStatsControl::LineList, 1); }, last, relaid},
        {"not a list", [&] { model.ListChosen(EStatsControl::SaveButton, 0); }, last, none},
        {"another player", [&] { model.ListChosen(EStatsControl::PlayerList, 1); }, 0, relaid},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(model.TableTop(), step.top);
        EXPECT_EQ(port.Take(), step.calls);
    }
    EXPECT_EQ(model.SpanIndex(), 1);
    EXPECT_EQ(model.LineIndex(), 1);
    EXPECT_EQ(model.PlayerIndex(), 1);
    model.Closed();
}

// Which controls show: the lists and the save button once read, the
// progress and «Отмена» only after the first moment of reading, the scroll
// bar with the lists when the rows do not fit, the close button always.
TEST(StatsWindowControls, EachShownInItsStateAtItsPlace) {
    using C = EStatsControl;
    const struct {
        const char* what;
        bool reading, progress, bar;
        std::vector<C> shown;
    } states[] = {
        {"the first moment of reading, or a message", true, false, false, {C::CloseButton}},
        {"reading", true, true, false, {C::CloseButton, C::CancelButton, C::ProgressBar}},
        {"read", false, false, false, {C::PlayerList, C::SpanList, C::LineList, C::SaveButton, C::CloseButton}},
        {"read, the rows beyond the window",
         false,
         false,
         true,
         {C::PlayerList, C::SpanList, C::LineList, C::SaveButton, C::CloseButton, C::TableScroll}},
    };
    for (const auto& state : states) {
        SCOPED_TRACE(state.what);
        TStatsScreen s;
        s.Reading = state.reading;
        s.ShowProgress = state.progress;
        s.TableScroll.Shown = state.bar;
        TRect* boxes[] = {&s.PlayerList, &s.SpanList,     &s.LineList,    &s.SaveButton,
                          &s.CloseButton, &s.CancelButton, &s.ProgressBar, &s.TableScroll.Box};
        for (int i = 0; i < kStatsControls; ++i) *boxes[i] = {i, 2 * i, 10 + i, 20 + i};
        std::vector<C> shown;
        for (int i = 0; i < kStatsControls; ++i) {
            const TControlPlace place = s.Control(static_cast<C>(i));
            EXPECT_EQ(place.Box, *boxes[i]) << i;
            if (place.Shown) shown.push_back(static_cast<C>(i));
        }
        EXPECT_EQ(shown, state.shown);
    }
}

// The window opens at its designed size where the screen's work area has
// room for it and its frame, smaller where it has not, never below its least
// size.
TEST(StatsWindowSize, TheOpeningSizeFitsTheWorkAreaAboveTheLeastSize) {
    const TSize design = TStatsWindowModel::kInitialSize, least = TStatsWindowModel::kLeastSize;
    const struct {
        TSize work, frame, opening;
    } rows[] = {
        {{1920, 1040}, {16, 39}, design},
        {{design.Width + 16, design.Height + 39}, {16, 39}, design},
        {{800, 570}, {16, 40}, {760, 530}},   // a 1600x1200 screen at scale 2, a 30-pixel panel
        {{1024, 600}, {10, 30}, {760, 570}},  // wide enough, too short
        {{700, 1000}, {20, 30}, {680, 600}},  // too narrow
        {{640, 480}, {16, 40}, {624, least.Height}}, // too short for the least size and its frame
        {{300, 200}, {16, 40}, least},
    };
    for (const auto& row : rows) {
        const TSize got = TStatsWindowModel::OpeningSize(row.work, row.frame);
        EXPECT_EQ(got, row.opening) << row.work.Width << "x" << row.work.Height;
    }
}

} // namespace
} // namespace zk::test
