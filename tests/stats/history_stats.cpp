// The history read back: lines of every kind against the statistics they
// give, the streaming reader across pieces and files, the CSV bytes and the
// command line's text.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "common/CommandLine.h"
#include "common/Cp1251.h"
#include "common/Random.h"
#include "common/TextFiles.h"
#include "stats/Csv.h"
#include "stats/HistoryPass.h"
#include "stats/NameOrder.h"
#include "stats/Report.h"
#include "stats/Stats.h"
#include "stats/StatsCommand.h"
#include "tests/core/memory_file_system.h"

namespace zk::test {
namespace {

const std::string kWon = W("   Победа!");
const std::string kLost = W("   Поражение!");
std::string Params(int x, int y, int d, int z, int c) {
    return W("   Параметры: dlinax = ") + std::to_string(x) + "; dlinay = " + std::to_string(y) +
           "; delta = " + std::to_string(d) + "; zazor = " + std::to_string(z) + "; count = " + std::to_string(c);
}
std::string Arrive(const std::string& utf8Name, const std::string& stamp) { return W(utf8Name) + " :> " + stamp; }

std::string Join(const std::vector<std::string>& lines, const std::string& brk = "\r\n") {
    std::string text;
    for (const std::string& line : lines) text += line + brk;
    return text;
}

// A player's statistics in one line: name rounds/wins streak/longest
// first..last, in UTF-8.
std::string Summary(const TPlayerStats& s) {
    std::string text = Utf8FromCp1251(s.Name) + " " + std::to_string(s.Total.Rounds) + "/" +
                       std::to_string(s.Total.Wins) + " " + std::to_string(s.Streak) + "/" +
                       std::to_string(s.Longest);
    if (s.FirstDay() != kNoDay) text += " " + FormatDay(s.FirstDay()) + ".." + FormatDay(s.LastDay());
    return text;
}

struct TRead {
    std::vector<std::string> players; // every player's summary, in order met
    std::string all;
    int64_t unread = 0;
};

TRead Scan(const std::vector<std::string>& pieces) {
    TStatsBuilder stats;
    THistoryScanner scanner(stats);
    for (const std::string& piece : pieces) scanner.Feed(piece.data(), piece.size());
    scanner.FinishFile();
    TRead read;
    for (const TPlayerStats& p : stats.Players()) read.players.push_back(Summary(p));
    read.all = Summary(stats.All());
    read.unread = stats.UnreadLines();
    return read;
}

struct TCase {
    const char* what;
    std::string text;
    std::vector<std::string> players;
    std::string all;
    int64_t unread;
};

TEST(HistoryStats, LinesOfEveryKindGiveTheirStatistics) {
    const std::string a1 = Arrive("Маша", "01.03.2024 10:00:00");
    const std::string b1 = Arrive("Петя", "01.03.2024 11:00:00");
    const std::string a2 = Arrive("Маша", "03.03.2024 09:00:00");
    const std::vector<TCase> cases = {
        {"streaks run across days and past other players' rounds",
         Join({a1, kWon, kWon, kLost, kWon, b1, kWon, kLost, a2, kWon, kWon}),
         {"Маша 6/5 3/3 01.03.2024..03.03.2024", "Петя 2/1 0/1 01.03.2024..01.03.2024"},
         "Все игроки 8/6 2/2 01.03.2024..03.03.2024",
         0},
        {"results before any arrival belong to the unknown player",
         Join({kWon, kLost, kWon, a1, kWon}),
         {"Неизвестный игрок 3/2 1/1", "Маша 1/1 1/1 01.03.2024..01.03.2024"},
         "Все игроки 4/3 2/2 01.03.2024..01.03.2024",
         0},
        {"a name holding \" :> \" is split at the stamp",
         Join({Arrive("Я :> ты", "29.02.2024 23:59:59"), kWon}),
         {"Я :> ты 1/1 1/1 29.02.2024..29.02.2024"},
         "Все игроки 1/1 1/1 29.02.2024..29.02.2024",
         0},
        {"an arrival without a name is the unknown player's sitting, on its day",
         Join({a1, kWon, " :> 02.03.2024 10:00:00", kLost, kLost, kWon, b1, kWon, " :> 03.03.2024 10:00:00", kWon}),
         {"Маша 1/1 1/1 01.03.2024..01.03.2024", "Неизвестный игрок 4/2 2/2 02.03.2024..03.03.2024",
          "Петя 1/1 1/1 01.03.2024..01.03.2024"},
         "Все игроки 6/4 3/3 01.03.2024..03.03.2024",
         0},
        {"hostile lines are counted and skipped",
         Join({a1, kWon + " ", W("   победа!"), "   Победа!" /* UTF-8, not the history's bytes */,
               std::string("   \0Победа!", 11), Arrive("Маша", "31.04.2024 10:00:00"),
               Arrive("Маша", "01.03.2024 24:00:00"), Arrive("Маша", "1.03.2024 10:00:00"),
               Arrive("Маша", "01.03.2024 10:00:00 :> x"), Params(1, 2, 3, 4, 5) + ";",
               W("   Параметры: dlinax = 99999999999; dlinay = 1; delta = 1; zazor = 1; count = 1"),
               "", "\xff\xfe\x98", std::string(3000000, 'x'), kLost}),
         {"Маша 1/0 0/0 01.03.2024..01.03.2024"},
         "Все игроки 1/0 0/0 01.03.2024..01.03.2024",
         13},
    };
    for (const TCase& c : cases) {
        const TRead read = Scan({c.text});
        EXPECT_EQ(read.players, c.players) << c.what;
        EXPECT_EQ(read.all, c.all) << c.what;
        EXPECT_EQ(read.unread, c.unread) << c.what;
    }
}

// The win rate is rounded to the nearest per cent, but never to 100 % while
// a round was lost, nor to 0 % while one was won.
TEST(HistoryStats, NamesGoInRussianOrder) {
    const struct {
        const char *a, *b; // a before b
    } rows[] = {
        {"А", "Ёлка"},   {"Елена", "ёлка"}, {"Еж", "Ёж"},   {"Ёж", "еж2"},  {"ежи", "Ёжик"}, {"Ёлка", "Жора"},
        {"Ё", "Ж"},      {"Е", "Ё"},        {"Аня", "аня"}, {"Аня", "анЯ"}, {"Zoe", "Аня"},  {"alex", "Bob"},
        {"Ann", "ann"},  {"9", "A"},        {"Ян", "Яна"},  {"", "А"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.a) + " < " + row.b);
        EXPECT_TRUE(NameBefore(W(row.a), W(row.b)));
        EXPECT_FALSE(NameBefore(W(row.b), W(row.a)));
        EXPECT_FALSE(NameBefore(W(row.a), W(row.a)));
    }
}

TEST(HistoryStats, TheWinRateNeverRoundsToAllOrNothing) {
    const struct {
        int64_t rounds, wins;
        int percent;
    } rows[] = {{0, 0, 0},      {1, 0, 0},      {1, 1, 100},   {200, 199, 99}, {200, 1, 1},
                {1000, 1, 1},   {1000, 999, 99}, {3, 2, 67},    {8, 1, 13},     {2, 1, 50},
                {int64_t{1} << 40, (int64_t{1} << 40) - 1, 99}};
    for (const auto& r : rows) {
        TCounts c;
        c.Rounds = r.rounds;
        c.Wins = r.wins;
        EXPECT_EQ(WinPercent(c), r.percent) << r.wins << " of " << r.rounds;
    }
}

TEST(HistoryStats, AnArrivalWithoutANameIsTheUnknownPlayers) {
    const TParsedLine none = ParseHistoryLine(" :> 01.02.2024 10:00:00");
    EXPECT_EQ(none.Kind, THistoryLine::Arrival);
    EXPECT_FALSE(none.Known);
    EXPECT_EQ(none.Player, UnknownPlayerName());
    EXPECT_EQ(none.Day, DayNumber(2024, 2, 1));
    EXPECT_EQ(none.Time, 36000);
    const std::string line = W("Маша :> 01.02.2024 10:00:00");
    const TParsedLine named = ParseHistoryLine(line);
    EXPECT_TRUE(named.Known);
    EXPECT_EQ(named.Player, W("Маша"));
    // The unknown player's rounds stand apart from a player of that name.
    TStatsBuilder stats;
    THistoryScanner scanner(stats);
    const std::string text = Join({Arrive("Неизвестный игрок", "01.02.2024 09:00:00"), kWon,
                                   " :> 01.02.2024 10:00:00", kLost, kLost});
    scanner.Feed(text.data(), text.size());
    scanner.FinishFile();
    ASSERT_EQ(stats.Players().size(), 2u);
    EXPECT_TRUE(stats.Players()[0].Known);
    EXPECT_EQ(stats.Players()[0].Total, (TCounts{1, 1}));
    EXPECT_FALSE(stats.Players()[1].Known);
    EXPECT_EQ(stats.Players()[1].Total, (TCounts{2, 0}));
}

TEST(HistoryStats, EveryLineBreakAndEveryCutBetweenPiecesReadAlike) {
    const std::vector<std::string> lines = {kLost, Arrive("Оля", "31.12.2023 23:00:00"), Params(50, 45, 10, 1, 4),
                                            kWon,  kWon, std::string(5000, 'z'), Arrive("Оля", "01.01.2024 08:00:00"),
                                            kLost, kWon};
    const TRead expected = Scan({Join(lines)});
    EXPECT_EQ(expected.players,
              (std::vector<std::string>{"Неизвестный игрок 1/0 0/0", "Оля 4/3 1/2 31.12.2023..01.01.2024"}));
    EXPECT_EQ(expected.unread, 1);
    for (const std::string brk : {"\n", "\r", "\r\n"}) {
        const std::string text = Join(lines, brk);
        EXPECT_EQ(Scan({text}).players, expected.players) << int(brk.size());
        // Cut after every byte: a break, a CR LF or a line split between two
        // pieces is read as in one.
        std::vector<std::string> bytes;
        for (const char ch : text) bytes.emplace_back(1, ch);
        const TRead cut = Scan(bytes);
        EXPECT_EQ(cut.players, expected.players);
        EXPECT_EQ(cut.unread, expected.unread);
    }
    // Mixed breaks, and no break after the last line.
    EXPECT_EQ(Scan({kLost + "\r" + Arrive("Оля", "31.12.2023 23:00:00") + "\n" + kWon + "\r\n" + kWon}).players,
              (std::vector<std::string>{"Неизвестный игрок 1/0 0/0", "Оля 2/2 2/2 31.12.2023..31.12.2023"}));
}

// Long runs of results are taken several lines at a time; a line that
// differs from a result by one byte, or by its break, must stop that at
// exactly its place, wherever it falls among the bytes. Each text is read
// whole and byte by byte (which takes every line alone), and the two must
// agree.
TEST(HistoryStats, LongRunsReadWholeAgreeWithLineByLine) {
    const std::vector<std::string> nearMisses = {
        kWon + "!", std::string("   \xcf\xee\xe1\xe5\xe4\xe1!"), kLost.substr(0, kLost.size() - 1),
        kWon + "\n", // the line breaks at its CR, and an empty line follows
        std::string(12, ' '), "", std::string(70, 'x'),
    };
    for (const std::string& odd : nearMisses) {
        for (int at = 0; at < 24; ++at) {
            std::string text = Arrive("Маша", "01.03.2024 10:00:00") + "\r\n";
            for (int i = 0; i < 40; ++i) {
                if (i == at) text += odd + "\r\n";
                text += ((i * 7) % 3 == 0 ? kLost : kWon) + "\r\n";
            }
            std::vector<std::string> bytes;
            for (const char ch : text) bytes.emplace_back(1, ch);
            const TRead whole = Scan({text}), alone = Scan(bytes);
            EXPECT_EQ(whole.players, alone.players) << Utf8FromCp1251(odd) << " at " << at;
            EXPECT_EQ(whole.unread, alone.unread) << Utf8FromCp1251(odd) << " at " << at;
        }
    }
    // And the counts themselves: 40 results, every third lost, the last too.
    std::string text = Arrive("Маша", "01.03.2024 10:00:00") + "\r\n";
    for (int i = 0; i < 40; ++i) text += ((i * 7) % 3 == 0 ? kLost : kWon) + "\r\n";
    EXPECT_EQ(Scan({text}).players, (std::vector<std::string>{"Маша 40/26 0/2 01.03.2024..01.03.2024"}));
    // Runs of hundreds of results are added in groups of bits: streaks that
    // start, end or lie whole inside a group or span several, in sittings
    // of every length (each its own player, so that each longest streak
    // shows), against the results taken one at a time.
    text.clear();
    uint32_t draw = 7;
    for (int sitting = 0; sitting < 24; ++sitting) {
        text += Arrive("Игрок " + std::to_string(sitting), "01.03.2024 10:00:00") + "\r\n";
        for (int i = 0; i < sitting * 19 + 1; ++i) {
            draw = draw * 1103515245u + 12345u;
            // Long streaks of wins, now and then a loss or two.
            text += ((draw >> 16) % (sitting % 4 == 1 ? 3 : 90) == 0 ? kLost : kWon) + "\r\n";
        }
    }
    std::vector<std::string> bytes;
    for (const char ch : text) bytes.emplace_back(1, ch);
    const TRead whole = Scan({text}), alone = Scan(bytes);
    EXPECT_EQ(whole.players, alone.players);
    EXPECT_EQ(whole.all, alone.all);

}

TEST(HistoryStats, SettingsHoldAcrossSittingsUntilTheNextParametersLine) {
    TStatsBuilder stats;
    THistoryScanner scanner(stats);
    const std::string text = Join({Arrive("Маша", "01.03.2024 10:00:00"), kWon, Params(50, 45, 10, 1, 4), kWon,
                                   Arrive("Петя", "01.03.2024 11:00:00"), kLost, Params(100, 100, 5, 0, 10), kWon,
                                   Arrive("Маша", "02.03.2024 10:00:00"), kLost, kWon});
    scanner.Feed(text.data(), text.size());
    scanner.FinishFile();
    const TPlayerStats* masha = stats.Find(W("Маша"));
    ASSERT_NE(masha, nullptr);
    std::vector<std::string> rows;
    for (const TSettingsCounts& row : masha->Table()) {
        const TTableRow cells = TableRow(row);
        std::string line;
        for (const std::string& cell : cells) line += Utf8FromCp1251(cell) + "|";
        rows.push_back(line);
    }
    // The hardest first; the unrecorded settings last.
    EXPECT_EQ(rows, (std::vector<std::string>{"10|0|5|100x100|2|1|50%|", "4|1|10|50x45|1|1|100%|",
                                              "не записаны||||1|1|100%|"}));
    ASSERT_TRUE(masha->Hardest());
    EXPECT_EQ(*masha->Hardest(), (TRoundSettings{100, 100, 5, 0, 10}));
    const TPlayerStats* petya = stats.Find(W("Петя"));
    ASSERT_NE(petya, nullptr);
    EXPECT_EQ(petya->Table().size(), 2u);
    // Petya lost at 4 cubes and won at 10.
    EXPECT_EQ(petya->Hardest()->count, 10);
}

// A player's days as "dd.mm:rounds/wins" and settings rows as
// "dlinax:rounds/wins" in the order met ("-" for unrecorded settings).
std::string DaysAndRows(const TPlayerStats& s) {
    std::string text;
    for (const TDayCounts& d : s.Days)
        text += FormatDayShort(d.Day, false) + ":" + std::to_string(d.Counts.Rounds) + "/" +
                std::to_string(d.Counts.Wins) + " ";
    text += "|";
    for (const TSettingsCounts& row : s.Settings)
        text += " " + (row.Settings ? std::to_string(row.Settings->dlinax) : std::string("-")) + ":" +
                std::to_string(row.Counts.Rounds) + "/" + std::to_string(row.Counts.Wins);
    return text;
}

// A history that records no settings at all was played at the settings
// file's; one that records them leaves the rounds before its first line
// unrecorded, even when that line comes last or only after the figures
// were first looked at.
TEST(HistoryStats, RoundsWithNoParametersLineCountUnderTheSettingsFileOnlyInAHistoryWithoutOne) {
    const TRoundSettings file{25, 20, 20, 3, 1};
    const std::string masha = Arrive("Маша", "01.03.2024 10:00:00");
    struct Row {
        const char* what;
        std::vector<std::string> before, after; // fed before and after the first look
        std::optional<TRoundSettings> fileSettings;
        std::vector<std::string> rows;
        std::string hardest;
    } rows[] = {
        {"no parameters line", {masha, kWon, kWon, kLost}, {}, file,
         {"1|3|20|25x20|3|2|67%|по файлу настроек"},
         "Самые трудные настройки с победой: кубиков на раунд 1, погрешность 3 пикс., размер кубика 20 пикс., поле 25x20 (по файлу настроек)"},
        {"no settings file to go by", {masha, kWon, kLost}, {}, std::nullopt, {"не записаны||||2|1|50%|"},
         "Побед при записанных настройках нет."},
        {"a parameters line later", {masha, kWon, Params(30, 30, 10, 2, 4), kLost}, {}, file,
         {"4|2|10|30x30|1|0|0%|", "не записаны||||1|1|100%|"}, "Побед при записанных настройках нет."},
        {"a parameters line last", {masha, kWon, kLost, Params(30, 30, 10, 2, 4)}, {}, file,
         {"не записаны||||2|1|50%|"}, "Побед при записанных настройках нет."},
        {"a parameters line after the first look", {masha, kWon, kLost}, {Params(30, 30, 10, 2, 4), kWon}, file,
         {"4|2|10|30x30|1|1|100%|", "не записаны||||2|1|50%|"},
         "Самые трудные настройки с победой: кубиков на раунд 4, погрешность 2 пикс., размер кубика 10 пикс., поле 30x30"},
        {"more rounds after the first look", {masha, kWon}, {kLost, Arrive("Петя", "02.03.2024 10:00:00"), kWon},
         file, {"1|3|20|25x20|3|2|67%|по файлу настроек"},
         "Самые трудные настройки с победой: кубиков на раунд 1, погрешность 3 пикс., размер кубика 20 пикс., поле 25x20 (по файлу настроек)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TStatsBuilder stats(row.fileSettings);
        THistoryScanner scanner(stats);
        const std::string before = Join(row.before), after = Join(row.after);
        scanner.Feed(before.data(), before.size());
        if (!row.after.empty()) {
            (void)stats.All().Table();
            scanner.Feed(after.data(), after.size());
        }
        scanner.FinishFile();
        std::vector<std::string> got;
        for (const TSettingsCounts& counts : stats.All().Table()) {
            std::string line;
            for (const std::string& cell : TableRow(counts)) line += Utf8FromCp1251(cell) + "|";
            got.push_back(line + Utf8FromCp1251(TableRowNote(counts)));
        }
        EXPECT_EQ(got, row.rows);
        std::string hardest;
        for (const std::string& line : TotalsLines(stats.All()))
            if (line.rfind(W("Самые трудные"), 0) == 0 || line.rfind(W("Побед при"), 0) == 0) hardest = line;
        EXPECT_EQ(Utf8FromCp1251(hardest), row.hardest);
    }
}

TEST(HistoryStats, DaysOutOfOrderAndSettingsMetAgainAddToTheirOwnRows) {
    // Days go back and on again among those skipped, settings come back,
    // and a player's days and rows are kept apart from the other's.
    const std::string text = Join({
        Arrive("Маша", "05.03.2024 10:00:00"), kWon, kWon,
        Arrive("Петя", "05.03.2024 11:00:00"), Params(10, 10, 5, 0, 1), kLost,
        Arrive("Маша", "01.03.2024 10:00:00"), kLost, Params(20, 10, 5, 0, 1), kWon,
        Arrive("Маша", "03.03.2024 10:00:00"), kWon, Params(10, 10, 5, 0, 1), kWon, kLost,
        Arrive("Маша", "05.03.2024 12:00:00"), kLost,
        Arrive("Петя", "02.03.2024 10:00:00"), kWon, Params(20, 10, 5, 0, 1), kWon,
        Arrive("Маша", "04.03.2024 10:00:00"), kWon,
    });
    const std::string masha = "01.03:2/1 03.03:3/2 04.03:1/1 05.03:3/2 | -:2/2 10:4/1 20:3/3";
    const std::string petya = "02.03:2/2 05.03:1/0 | 10:2/1 20:1/1";
    const std::string all = "01.03:2/1 02.03:2/2 03.03:3/2 04.03:1/1 05.03:4/2 | -:2/2 10:6/2 20:4/4";
    TStatsBuilder stats;
    THistoryScanner scanner(stats);
    scanner.Feed(text.data(), text.size());
    scanner.FinishFile();
    ASSERT_EQ(stats.Players().size(), 2u);
    EXPECT_EQ(DaysAndRows(stats.Players()[0]), masha);
    EXPECT_EQ(DaysAndRows(stats.Players()[1]), petya);
    EXPECT_EQ(DaysAndRows(stats.All()), all);

    // Looked at after every line, the statistics come out the same: results
    // after a look add to the rows and days already handed out.
    TStatsBuilder looked;
    THistoryScanner again(looked);
    for (size_t at = 0, next; at < text.size(); at = next) {
        next = text.find('\n', at) + 1;
        again.Feed(text.data() + at, next - at);
        EXPECT_LE(looked.All().Total.Rounds, stats.All().Total.Rounds);
        EXPECT_LE(looked.Players().size(), 2u);
    }
    again.FinishFile();
    EXPECT_EQ(DaysAndRows(looked.Players()[0]), masha);
    EXPECT_EQ(DaysAndRows(looked.Players()[1]), petya);
    EXPECT_EQ(DaysAndRows(looked.All()), all);
}

// Each day's tolerance played, in one line: day:rounds/sum/least-most cell.
std::string Precision(const TPlayerStats& s) {
    std::string text;
    for (const TDayCounts& d : s.Days) {
        const TPrecision& p = d.Precision;
        text += (text.empty() ? "" : " ") + FormatDayShort(d.Day, false) + ":" + std::to_string(p.Rounds) + "/" +
                std::to_string(p.ZazorSum) + "/" + std::to_string(p.LeastDelta) + "-" + std::to_string(p.MostDelta);
    }
    return text;
}

TEST(HistoryStats, TheTolerancePlayedByDayCountsOnlyRoundsWithRecordedSettings) {
    // Counted by hand: on 01.03 Маша plays two rounds before any parameters
    // line, three at zazor 3 and one at 5 (cells of 20 and 30); on 02.03 one
    // more at 5, then two at 2; Петя's loss on 02.03 is at 2 as well; on
    // 03.03 Маша wins at 2 with cells of 10, the least tolerance with the
    // smaller cells.
    const std::string text = Join({
        Arrive("Маша", "01.03.2024 10:00:00"), kWon, kLost,
        Params(25, 20, 20, 3, 1), kWon, kLost, kWon, Params(25, 20, 30, 5, 1), kWon,
        Arrive("Маша", "02.03.2024 10:00:00"), kLost, Params(25, 20, 20, 2, 1), kWon, kWon,
        Arrive("Петя", "02.03.2024 11:00:00"), kLost,
        Arrive("Маша", "03.03.2024 10:00:00"), Params(25, 20, 10, 2, 1), kWon,
    });
    const std::string masha = "01.03:4/14/20-30 02.03:3/9/20-30 03.03:1/2/10-10";
    const std::string petya = "02.03:1/2/20-20";
    const std::string all = "01.03:4/14/20-30 02.03:4/11/20-30 03.03:1/2/10-10";
    const auto check = [&](const TStatsBuilder& stats) {
        ASSERT_EQ(stats.Players().size(), 2u);
        EXPECT_EQ(Precision(stats.Players()[0]), masha);
        EXPECT_EQ(Precision(stats.Players()[1]), petya);
        EXPECT_EQ(Precision(stats.All()), all);
        EXPECT_EQ(stats.Players()[0].Days[0].Counts, (TCounts{6, 4}));
        EXPECT_EQ(stats.Players()[0].LeastToleranceWon(), (TRoundSettings{25, 20, 10, 2, 1}));
        EXPECT_EQ(stats.Players()[1].LeastToleranceWon(), std::nullopt);
    };
    TStatsBuilder whole;
    THistoryScanner scanner(whole);
    scanner.Feed(text.data(), text.size());
    scanner.FinishFile();
    check(whole);
    // Looked at after every line: the sums handed out go back and on.
    TStatsBuilder looked;
    THistoryScanner again(looked);
    for (size_t at = 0, next; at < text.size(); at = next) {
        next = text.find('\n', at) + 1;
        again.Feed(text.data() + at, next - at);
        looked.All();
    }
    again.FinishFile();
    check(looked);

    // The totals name the least tolerance won at, and say nothing of it
    // when no round with recorded settings was won.
    const auto lines = [](const TPlayerStats& s) {
        std::string joined;
        for (const std::string& line : TotalsLines(s)) joined += Utf8FromCp1251(line) + "\n";
        return joined;
    };
    EXPECT_NE(lines(whole.Players()[0]).find("Наименьшая погрешность с победой: 2 пикс. (кубик 10 пикс.)\n"),
              std::string::npos);
    EXPECT_EQ(lines(whole.Players()[1]).find("Наименьшая погрешность"), std::string::npos);
}

TEST(HistoryStats, TheTolerancePlayedOfAHandEditedHistoryStaysDefined) {
    // Tolerances far beyond the dialog's, over runs of rounds: the sum stops
    // at the end of its range instead of wrapping round.
    TPrecision p;
    p.Add(int64_t{1} << 40, TRoundSettings{25, 20, 20, INT32_MAX, 1});
    p.Add(int64_t{1} << 40, TRoundSettings{25, 20, 20, INT32_MAX, 1});
    EXPECT_EQ(p.ZazorSum, INT64_MAX);
    TPrecision q;
    q.Add(3, TRoundSettings{25, 20, 20, -4, 1});
    EXPECT_EQ(q.ZazorSum, -12);
    p.Add(q);
    EXPECT_EQ(p.Rounds, (int64_t{1} << 41) + 3);
}

TEST(HistoryStats, ThousandsOfDaysAndSettingsInAnyOrderAgreeWithACountByHand) {
    // 600 sittings of three players over 200 days visited in a scrambled
    // order, each at settings of its own among 150: the days and rows
    // against counts kept here with ordered maps.
    std::string text;
    std::map<std::pair<int, int32_t>, TCounts> days;
    std::map<std::pair<int, int>, TCounts> rows;
    std::vector<std::vector<int>> order(3);
    for (int i = 0; i < 600; ++i) {
        const int player = i % 3, day = (i * 37) % 200, combo = (i * 11) % 150;
        const bool won = (i * 7) % 5 < 2;
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%02d.%02d.2024 10:00:00", day % 28 + 1, day / 28 + 1);
        text += Join({Arrive("Игрок " + std::to_string(player), stamp), Params(10 + combo, 10, 5, 0, 1),
                      won ? kWon : kLost});
        TCounts& d = days[{player, DayNumber(2024, day / 28 + 1, day % 28 + 1)}];
        TCounts& r = rows[{player, combo}];
        if (r.Rounds == 0) order[player].push_back(combo);
        for (TCounts* c : {&d, &r}) {
            ++c->Rounds;
            c->Wins += won;
        }
    }
    TStatsBuilder stats;
    THistoryScanner scanner(stats);
    scanner.Feed(text.data(), text.size());
    scanner.FinishFile();
    ASSERT_EQ(stats.Players().size(), 3u);
    for (int player = 0; player < 3; ++player) {
        const TPlayerStats& p = stats.Players()[player];
        std::vector<std::pair<int32_t, TCounts>> expectDays, gotDays;
        for (const auto& [key, counts] : days)
            if (key.first == player) expectDays.push_back({key.second, counts});
        for (const TDayCounts& d : p.Days) gotDays.push_back({d.Day, d.Counts});
        EXPECT_EQ(gotDays, expectDays) << player;
        ASSERT_EQ(p.Settings.size(), order[player].size()) << player;
        for (size_t i = 0; i < order[player].size(); ++i) {
            EXPECT_EQ(p.Settings[i].Settings->dlinax, 10 + order[player][i]);
            EXPECT_EQ(p.Settings[i].Counts, (rows[{player, order[player][i]}]));
        }
    }
    EXPECT_EQ(stats.All().Days.size(), 200u);
    EXPECT_EQ(stats.All().Settings.size(), 150u);
}

// A history in memory, read through the program's file layer.
class HistoryFiles : public ::testing::Test {
protected:
    const std::string dir = W("/Игры/Зоркубик");
    TMemoryFileSystem fs{dir + "/zorkubik"};
    TRandom random;
    TTextFiles files{fs, random, dir};
    std::string Path(const std::string& utf8) const { return dir + "/" + W(utf8); }
    void Put(const std::string& utf8Name, const std::string& bytes) { fs.dirs[dir][W(utf8Name)] = bytes; }
};

TEST_F(HistoryFiles, FilesAreReadInTheirOrderEachFromNoSittingAndNeverWritten) {
    const std::string first = Join({Arrive("Маша", "01.03.2024 10:00:00"), Params(50, 45, 10, 1, 4), kWon});
    const std::string second = Join({kLost, Arrive("Маша", "02.03.2024 10:00:00"), kWon});
    Put("История.txt", first);
    Put("Копия.txt", second);
    Put("Занят.txt", first);
    fs.held.insert(Path("Занят.txt"));
    TStatsBuilder stats;
    // A history not made yet holds nothing; one held by another program is
    // not read.
    THistoryPass pass(files, {Path("История.txt"), Path("Нет.txt"), Path("Занят.txt"), Path("Копия.txt")}, stats);
    int steps = 0;
    while (pass.Step(1)) ++steps;
    EXPECT_GE(steps, 3);
    EXPECT_EQ(pass.Permille(), 1000);
    EXPECT_EQ(pass.NotRead(), std::vector<std::string>{Path("Занят.txt")});
    ASSERT_EQ(stats.Players().size(), 2u);
    EXPECT_EQ(Summary(stats.Players()[0]), "Маша 2/2 2/2 01.03.2024..02.03.2024");
    EXPECT_EQ(Summary(stats.Players()[1]), "Неизвестный игрок 1/0 0/0");
    // The second file's rounds have no settings: they were not recorded there.
    EXPECT_EQ(stats.Players()[0].Table().size(), 2u);
    EXPECT_EQ(fs.Bytes(Path("История.txt")), first);
    EXPECT_EQ(fs.Bytes(Path("Копия.txt")), second);
}

TEST_F(HistoryFiles, CsvOfASmallHistory) {
    Put("История.txt", Join({kWon, Arrive("Маша; \"М\"", "01.03.2024 10:00:00"), Params(50, 45, 10, 1, 4), kLost,
                             Arrive("=1+2", "02.03.2024 07:05:09"), kWon}));
    std::string csv;
    TCsvWriter writer([&](std::string_view bytes) { csv += bytes; return true; }, TPlayerChoice{});
    THistoryPass pass(files, {Path("История.txt")}, writer);
    pass.Run();
    ASSERT_TRUE(writer.Finish());
    EXPECT_EQ(csv, "\xEF\xBB\xBF"
                   "Игрок;Дата;Время прихода;dlinax;dlinay;delta;zazor;count;Результат;Настройки\r\n"
                   "Неизвестный игрок;;;;;;;;Победа;\r\n"
                   "\"Маша; \"\"М\"\"\";01.03.2024;10:00:00;50;45;10;1;4;Поражение;\r\n"
                   "'=1+2;02.03.2024;07:05:09;50;45;10;1;4;Победа;\r\n");
    // One player's rounds alone.
    std::string one;
    TCsvWriter mine([&](std::string_view bytes) { one += bytes; return true; },
                    TPlayerChoice{false, W("=1+2"), true});
    THistoryPass again(files, {Path("История.txt")}, mine);
    again.Run();
    ASSERT_TRUE(mine.Finish());
    EXPECT_EQ(one.substr(one.find("\r\n") + 2), "'=1+2;02.03.2024;07:05:09;50;45;10;1;4;Победа;\r\n");
}

TEST_F(HistoryFiles, CommandLinePrintsTheTotalsAndTableAndWritesTheCsv) {
    Put("История.txt", Join({Arrive("Маша", "01.03.2024 10:00:00"), Params(50, 45, 10, 1, 4), kWon, kWon, kLost,
                             Arrive("Петя", "02.03.2024 10:00:00"), kWon, "junk"}));
    std::ostringstream out, err;
    EXPECT_EQ(RunStatsCommand(files, {Path("История.txt")}, std::string("Маша"), out, err), 0);
    EXPECT_EQ(out.str(), "Игрок: Маша\n"
                         "Партий: 3, побед: 2 (67%)\n"
                         "Серия побед: текущая 0, самая длинная 2\n"
                         "Первый день: 01.03.2024, последний: 01.03.2024\n"
                         "Самые трудные настройки с победой: кубиков на раунд 4, погрешность 1 пикс., размер кубика 10 пикс., поле 50x45\n"
                         "Наименьшая погрешность с победой: 1 пикс. (кубик 10 пикс.)\n"
                         "По настройкам:\n"
                         "Кубиков на раунд  Погрешность, пикс.  Размер кубика, пикс.   Поле  Партий  Побед  Побед, %\n"
                         "4                                  1                    10  50x45       3      2       67%\n"
                         "Строк истории, которые не удалось прочитать: 1\n");
    EXPECT_EQ(err.str(), "");

    std::ostringstream all, none;
    EXPECT_EQ(RunStatsCommand(files, {Path("История.txt")}, std::nullopt, all, err), 0);
    EXPECT_NE(all.str().find("Игрок: Все игроки\nПартий: 4, побед: 3 (75%)\n"), std::string::npos) << all.str();
    EXPECT_NE(all.str().find("Игроки:\n  Маша: партий 3, побед 2 (67%)\n  Петя: партий 1, побед 1 (100%)\n"),
              std::string::npos);
    EXPECT_EQ(RunStatsCommand(files, {Path("История.txt")}, std::string("Оля"), none, err), 1);
    EXPECT_EQ(none.str(), "");
    EXPECT_EQ(err.str(), "zorkubik: в истории нет игрока «Оля»\n");

    std::ostringstream csvOut, csvErr;
    EXPECT_EQ(RunCsvCommand(files, {Path("История.txt")}, {}, "/Игры/Зоркубик/итог.csv", csvOut, csvErr), 0);
    const std::string csv = fs.Bytes(Path("итог.csv"));
    EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 5);
}

TEST_F(HistoryFiles, CommandLineListsThePlayersInRussianOrder) {
    std::vector<std::string> lines{kLost};
    for (const char* name : {"Ёлка", "Жора", "Zoe", "Елена", "Аня"}) {
        lines.push_back(Arrive(name, "01.03.2024 10:00:00"));
        lines.push_back(kWon);
    }
    Put("История.txt", Join(lines));
    std::ostringstream out, err;
    EXPECT_EQ(RunStatsCommand(files, {Path("История.txt")}, std::nullopt, out, err), 0);
    const std::string text = out.str();
    EXPECT_NE(text.find("Игроки:\n  Zoe: партий 1, побед 1 (100%)\n  Аня: партий 1, побед 1 (100%)\n"
                        "  Елена: партий 1, побед 1 (100%)\n  Ёлка: партий 1, побед 1 (100%)\n"
                        "  Жора: партий 1, побед 1 (100%)\n  Неизвестный игрок: партий 1, побед 0 (0%)\n"),
              std::string::npos)
        << text;
}

TEST_F(HistoryFiles, CommandLineSaysWhenTheSettingsAreTheSettingsFiles) {
    Put("История.txt", Join({Arrive("Маша", "01.03.2024 10:00:00"), kWon, kLost}));
    std::ostringstream out, err;
    EXPECT_EQ(RunStatsCommand(files, {Path("История.txt")}, std::string("Маша"), out, err,
                              TRoundSettings{25, 20, 20, 3, 1}),
              0);
    EXPECT_NE(out.str().find("Кубиков на раунд  Погрешность, пикс.  Размер кубика, пикс.   Поле  Партий  Побед  Побед, %\n"
                             "1                                  3                    20  25x20       2      1       50%"
                             "  по файлу настроек\n"),
              std::string::npos)
        << out.str();
    EXPECT_EQ(err.str(), "");
}

// The CSV's rows of a history that records no settings at all carry the
// settings file's and say so in the last column; once any history has a
// parameters line, rows before it have empty settings cells, as recorded.
TEST_F(HistoryFiles, CsvRowsSayWhenTheSettingsAreTheSettingsFiles) {
    const std::string header = "\xEF\xBB\xBFИгрок;Дата;Время прихода;dlinax;dlinay;delta;zazor;count;Результат;Настройки\r\n";
    const std::string masha = Arrive("Маша", "01.03.2024 10:00:00");
    const std::string petya = Arrive("Петя", "02.03.2024 11:00:00");
    const struct {
        const char* what;
        std::vector<std::string> first, second; // the histories' lines; no second file when empty
        bool withFile;                           // the settings file was read
        std::string rows;
    } cases[] = {
        {"no parameters line", {kWon, masha, kWon, kLost}, {}, true,
         "Неизвестный игрок;;;25;20;20;3;1;Победа;по файлу настроек\r\n"
         "Маша;01.03.2024;10:00:00;25;20;20;3;1;Победа;по файлу настроек\r\n"
         "Маша;01.03.2024;10:00:00;25;20;20;3;1;Поражение;по файлу настроек\r\n"},
        {"no settings file", {masha, kWon}, {}, false, "Маша;01.03.2024;10:00:00;;;;;;Победа;\r\n"},
        {"a parameters line after rounds", {masha, kWon, Params(25, 20, 20, 2, 1), kLost}, {}, true,
         "Маша;01.03.2024;10:00:00;;;;;;Победа;\r\n"
         "Маша;01.03.2024;10:00:00;25;20;20;2;1;Поражение;\r\n"},
        {"a parameters line in the second history only", {masha, kWon}, {petya, kLost, Params(10, 10, 30, 1, 1), kWon}, true,
         "Маша;01.03.2024;10:00:00;;;;;;Победа;\r\n"
         "Петя;02.03.2024;11:00:00;;;;;;Поражение;\r\n"
         "Петя;02.03.2024;11:00:00;10;10;30;1;1;Победа;\r\n"},
        {"no parameters line in either history", {masha, kWon}, {petya, kLost}, true,
         "Маша;01.03.2024;10:00:00;25;20;20;3;1;Победа;по файлу настроек\r\n"
         "Петя;02.03.2024;11:00:00;25;20;20;3;1;Поражение;по файлу настроек\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> paths{Path("История.txt")};
        Put("История.txt", Join(c.first));
        if (!c.second.empty()) {
            Put("Копия.txt", Join(c.second));
            paths.push_back(Path("Копия.txt"));
        }
        std::ostringstream out, err;
        EXPECT_EQ(RunCsvCommand(files, paths, {}, "/Игры/Зоркубик/итог.csv", out, err,
                                c.withFile ? std::optional(TRoundSettings{25, 20, 20, 3, 1}) : std::nullopt),
                  0);
        EXPECT_EQ(err.str(), "");
        EXPECT_EQ(fs.Bytes(Path("итог.csv")), header + c.rows);
    }
}

// Before the first round there is no history: no rounds, and a CSV of its
// header alone. A history that is there and cannot be read is an error.
TEST_F(HistoryFiles, AHistoryThatCannotBeReadIsAnErrorOnTheCommandLine) {
    std::ostringstream none, noErr;
    EXPECT_EQ(RunStatsCommand(files, {Path("История.txt")}, std::nullopt, none, noErr), 0);
    EXPECT_EQ(none.str(), "Сыгранных партий нет.\n");
    EXPECT_EQ(noErr.str(), "");
    EXPECT_EQ(RunCsvCommand(files, {Path("История.txt")}, {}, "/Игры/Зоркубик/пусто.csv", none, noErr), 0);
    EXPECT_EQ(fs.Bytes(Path("пусто.csv")),
              "\xEF\xBB\xBFИгрок;Дата;Время прихода;dlinax;dlinay;delta;zazor;count;Результат;Настройки\r\n");
    EXPECT_EQ(noErr.str(), "");

    Put("История.txt", Join({kWon}));
    fs.held.insert(Path("История.txt"));
    std::ostringstream out, err;
    EXPECT_EQ(RunStatsCommand(files, {Path("История.txt")}, std::nullopt, out, err), 1);
    EXPECT_EQ(err.str(), "Не удалось прочитать историю: /Игры/Зоркубик/История.txt\n");
    std::ostringstream csvErr;
    EXPECT_EQ(RunCsvCommand(files, {Path("История.txt")}, {}, "/Игры/Зоркубик/итог.csv", out, csvErr), 1);
    EXPECT_EQ(fs.Bytes(Path("итог.csv")), "<none>");
    fs.held.clear();
    // A file name the history's code page cannot hold is refused, not
    // written under another name.
    std::ostringstream badErr;
    EXPECT_EQ(RunCsvCommand(files, {Path("История.txt")}, {}, "/Игры/Зоркубик/\xe2\x98\x83.csv", out, badErr), 1);
    EXPECT_EQ(fs.dirs[dir].count("?.csv"), 0u);
}

TEST_F(HistoryFiles, StatisticsOptionsOfTheCommandLine) {
    Put("История.txt", Join({Arrive("Маша", "01.03.2024 10:00:00"), kWon}));
    const auto run = [&](std::vector<std::string> args) {
        for (std::string& a : args) a = W(a);
        const TStartCommand command = StartCommand(args, "zorkubik");
        EXPECT_TRUE(command.play);
        return RunStatsOptions(command.line, files, HistoriesToRead(files, ""), GameFiles(files, "", ""),
                               [](const std::string& name) { return W("/Игры/Зоркубик/") + name; });
    };
    EXPECT_FALSE(run({}));
    const std::optional<TStatsRun> one = run({"--stats", "Маша"});
    ASSERT_TRUE(one);
    EXPECT_EQ(one->ExitCode, 0);
    EXPECT_EQ(one->Out.rfind(W("Игрок: Маша\nПартий: 1, побед: 1 (100%)\n"), 0), 0u) << Utf8FromCp1251(one->Out);
    EXPECT_EQ(run({"--stats"})->Out.rfind(W("Игрок: Все игроки\n"), 0), 0u);
    EXPECT_EQ(run({"--stats", "Оля"})->ExitCode, 1);
    const std::optional<TStatsRun> csv = run({"--csv=итог.csv"});
    EXPECT_EQ(csv->ExitCode, 0);
    EXPECT_EQ(csv->Out, W("Записан файл /Игры/Зоркубик/итог.csv\n"));
    EXPECT_EQ(fs.Bytes(Path("итог.csv")).substr(0, 3), "\xEF\xBB\xBF");
    const std::optional<TStatsRun> both = run({"--stats", "--csv", "итог.csv"});
    EXPECT_EQ(both->ExitCode, 2);
    EXPECT_EQ(both->Err, W("zorkubik: параметры «--stats» и «--csv» не даются вместе\n"));
}

TEST_F(HistoryFiles, AReadOnlyCopysHistoryIsReadBeforeTheOneWritten) {
    Put("История.txt", Join({kWon}));
    EXPECT_EQ(HistoriesToRead(files, ""), std::vector<std::string>{Path("История.txt")});
    EXPECT_EQ(HistoriesToRead(files, Path("нет.txt")), std::vector<std::string>{Path("История.txt")});
    Put("Старая.txt", Join({kWon}));
    EXPECT_EQ(HistoriesToRead(files, Path("Старая.txt")),
              (std::vector<std::string>{Path("Старая.txt"), Path("История.txt")}));
}

} // namespace
} // namespace zk::test
