/*
 * Turns finished statistics into display lines and table cells. It sums up nothing itself:
 * TotalsLines asks TPlayerStats for its days and best settings, while TableRow formats one
 * settings row to stand under the headings of TableHeader. Russian literals go through W, and
 * numbers and ASCII signs are appended as they are.
 */
#include "stats/Report.h"

#include <algorithm>

#include "common/Cp1251.h"

namespace zk {

namespace {

std::string N(int64_t v) { return std::to_string(v); }

// The field with dlinax first: 30 and 20 read "30x20".
std::string Field(const TRoundSettings& s) { return N(s.dlinax) + "x" + N(s.dlinay); }

} // namespace

const std::string& AllPlayersName() {
    static const std::string name = W("Все игроки");
    return name;
}

std::vector<std::string> TotalsLines(const TPlayerStats& s) {
    std::vector<std::string> lines;
    // Without rounds the rate, streaks and days have nothing to show, so one line stands for the
    // whole report.
    if (s.Total.Rounds == 0) {
        lines.push_back(W("Сыгранных партий нет."));
        return lines;
    }
    lines.push_back(W("Партий: ") + N(s.Total.Rounds) + W(", побед: ") + N(s.Total.Wins) + " (" +
                    N(WinPercent(s.Total)) + "%)");
    lines.push_back(W("Серия побед: текущая ") + N(s.Streak) + W(", самая длинная ") + N(s.Longest));
    // Rounds met before any arrival carry no day, so there can be rounds and still no first day.
    if (s.FirstDay() != kNoDay)
        lines.push_back(W("Первый день: ") + FormatDay(s.FirstDay()) + W(", последний: ") + FormatDay(s.LastDay()));
    // Hardest() gives the settings without the row they came from, so the note depends on whether
    // any row is flagged FromFile.
    if (const std::optional<TRoundSettings> h = s.Hardest())
        lines.push_back(W("Самые трудные настройки с победой: кубиков на раунд ") + N(h->count) +
                        W(", погрешность ") + N(h->zazor) + W(" пикс., размер кубика ") + N(h->delta) +
                        W(" пикс., поле ") + Field(*h) +
                        (std::any_of(s.Settings.begin(), s.Settings.end(),
                                     [](const TSettingsCounts& row) { return row.FromFile; })
                             ? W(" (по файлу настроек)")
                             : std::string()));
    else
        lines.push_back(W("Побед при записанных настройках нет."));
    if (const std::optional<TRoundSettings> t = s.LeastToleranceWon())
        lines.push_back(W("Наименьшая погрешность с победой: ") + N(t->zazor) + W(" пикс. (кубик ") + N(t->delta) +
                        W(" пикс.)"));
    return lines;
}

const TTableRow& TableHeader() {
    // The order must match the cell numbers filled in TableRow.
    static const TTableRow header = {W("Кубиков на раунд"), W("Погрешность, пикс."), W("Размер кубика, пикс."),
                                     W("Поле"),             W("Партий"),             W("Побед"),
                                     W("Побед, %")};
    return header;
}

TTableRow TableRow(const TSettingsCounts& row) {
    TTableRow cells;
    // Without settings only the first of the four settings cells gets a text; the other three stay
    // empty and the counts keep their columns.
    if (row.Settings) {
        cells[0] = N(row.Settings->count);
        cells[1] = N(row.Settings->zazor);
        cells[2] = N(row.Settings->delta);
        cells[3] = Field(*row.Settings);
    } else {
        cells[0] = W("не записаны");
    }
    cells[4] = N(row.Counts.Rounds);
    cells[5] = N(row.Counts.Wins);
    cells[6] = N(WinPercent(row.Counts)) + "%";
    return cells;
}

std::string TableRowNote(const TSettingsCounts& row) { return row.FromFile ? W("по файлу настроек") : std::string(); }

std::string UnreadLinesText(int64_t unread) {
    if (unread <= 0) return {};
    return W("Строк истории, которые не удалось прочитать: ") + N(unread);
}

std::string NotReadText(const std::string& path) { return W("Не удалось прочитать историю: ") + path; }

} // namespace zk
