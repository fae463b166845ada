#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "stats/Stats.h"

namespace zk {

// The texts of the statistics, in Windows-1251, as the window and the
// command line show them.

// "Все игроки".
const std::string& AllPlayersName();
// The totals: rounds, wins and rate; the streaks; the first and last day;
// the hardest settings won at; the least tolerance won at, when any.
std::vector<std::string> TotalsLines(const TPlayerStats& stats);
// The table by settings: its header and a row of each combination.
constexpr size_t kTableColumns = 7;
using TTableRow = std::array<std::string, kTableColumns>;
const TTableRow& TableHeader();
TTableRow TableRow(const TSettingsCounts& row);
// What a row says of where its settings come from: «по файлу настроек» for
// settings taken from the settings file, else nothing.
std::string TableRowNote(const TSettingsCounts& row);
// The line that counts the unread lines; empty when there are none.
std::string UnreadLinesText(int64_t unread);
// The line naming a history file that could not be read.
std::string NotReadText(const std::string& path);

} // namespace zk
