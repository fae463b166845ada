/*
 * Runs the statistics options of the command line and turns their results into text and an exit
 * code. The path for `--stats` is a builder fed by one pass over the histories, then the totals,
 * the settings table and the list of players; `--csv` hands the work to WriteCsvFile and words its
 * outcome. Names and texts are held and compared in Windows-1251 and become UTF-8 only as they
 * enter a stream. RunStatsOptions sits on top: it collects both streams in memory and converts
 * them back for the program.
 */
#include "stats/StatsCommand.h"

#include <algorithm>
#include <new>
#include <sstream>

#include "common/CommandLine.h"
#include "common/Cp1251.h"
#include "common/TextFiles.h"
#include "stats/HistoryPass.h"
#include "stats/NameOrder.h"
#include "stats/Report.h"
#include "stats/Stats.h"
#include "stats/StatsWindow.h"

namespace zk {

namespace {

// A path or name from the command line in Windows-1251, when every
// character has its byte there.
std::optional<std::string> ToCp1251(const std::string& utf8) {
    // The conversion is checked by its round trip: a character with no byte in Windows-1251 does
    // not come back the same, so the texts differ.
    std::string text = Cp1251FromUtf8(utf8);
    if (Utf8FromCp1251(text) != utf8) return std::nullopt;
    return text;
}

// True when there was nothing to report, so a caller can go on only on true.
bool ReportNotRead(const std::vector<std::string>& notRead, std::ostream& err) {
    for (const std::string& path : notRead) err << Utf8FromCp1251(NotReadText(path)) << '\n';
    return notRead.empty();
}

void PrintPlayer(const TPlayerStats& s, std::ostream& out) {
    out << Utf8FromCp1251(W("Игрок: ") + s.Name) << '\n';
    for (const std::string& line : TotalsLines(s)) out << Utf8FromCp1251(line) << '\n';
    const std::vector<TSettingsCounts> table = s.Table();
    if (table.empty()) return;
    out << Utf8FromCp1251(W("По настройкам:")) << '\n';
    // The rows are made twice, for the widths and for the lines, rather
    // than kept: the table of all the players may hold hundreds of
    // thousands.
    size_t widths[kTableColumns] = {};
    // Widths are counted on the Windows-1251 cells, before conversion; in UTF-8 a Cyrillic letter
    // takes two bytes and would count twice.
    const auto measure = [&](const TTableRow& row) {
        for (size_t i = 0; i < kTableColumns; ++i) widths[i] = std::max(widths[i], row[i].size());
    };
    // The header is measured too. Any row printed below must have been measured first, since the
    // padding is an unsigned difference that would wrap around for a cell wider than its column.
    measure(TableHeader());
    for (const TSettingsCounts& row : table) measure(TableRow(row));
    // One byte is one character in Windows-1251, so the columns line up.
    std::string line;
    const auto print = [&](const TTableRow& row, const std::string& note) {
        line.clear();
        // The first column is padded after its text and the others before it, so they align right.
        // With a width of 5, the cell "42" in a later column becomes two separating spaces, three
        // of padding, then "42".
        for (size_t i = 0; i < kTableColumns; ++i) {
            if (i > 0) line += "  ";
            if (i > 0) line.append(widths[i] - row[i].size(), ' ');
            line += row[i];
            if (i == 0) line.append(widths[i] - row[i].size(), ' ');
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        // The note goes on after the trimming and is not measured, so a long one widens no column.
        if (!note.empty()) line += "  " + note;
        out << Utf8FromCp1251(line) << '\n';
    };
    print(TableHeader(), {});
    for (const TSettingsCounts& row : table) print(TableRow(row), TableRowNote(row));
}

// The statistics of the command, out of memory left to the caller.
int StatsOf(TTextFiles& files, const std::vector<std::string>& historyPaths, const std::optional<std::string>& player,
            std::ostream& out, std::ostream& err, const std::optional<TRoundSettings>& fileSettings) {
    std::optional<std::string> name;
    if (player) {
        // Names in the history are Windows-1251, so one that does not convert cannot match any,
        // and the answer is given without reading a file. The message repeats the name as typed,
        // already in UTF-8.
        name = ToCp1251(*player);
        if (!name) {
            err << "zorkubik: " << Utf8FromCp1251(W("в истории нет игрока «")) << *player << "»\n";
            return 1;
        }
    }
    TStatsBuilder stats(fileSettings);
    THistoryPass pass(files, historyPaths, stats);
    pass.Run();
    // One unreadable history ends the command before anything is printed to out, so totals of only
    // a part of the rounds are never shown.
    if (!ReportNotRead(pass.NotRead(), err)) return 1;
    if (name) {
        // The unknown player's name skips Find and goes straight to the entry that is not Known.
        // The pointer leads into the builder's own list, so no more results may be added while it
        // is in use.
        const TPlayerStats* s = *name == UnknownPlayerName() ? nullptr : stats.Find(*name);
        if (s == nullptr) {
            // The results before any arrival go by the unknown player's name.
            const auto& players = stats.Players();
            const auto it = std::find_if(players.begin(), players.end(),
                                         [&](const TPlayerStats& p) { return !p.Known && p.Name == *name; });
            s = it == players.end() ? nullptr : &*it;
        }
        if (s == nullptr) {
            err << "zorkubik: " << Utf8FromCp1251(W("в истории нет игрока «") + *name + W("»")) << '\n';
            return 1;
        }
        PrintPlayer(*s, out);
    } else if (stats.All().Total.Rounds == 0 && stats.Players().empty()) {
        out << Utf8FromCp1251(W("Сыгранных партий нет.")) << '\n';
    } else {
        // A copy, because the builder gives out its totals as const and the heading needs a name
        // set.
        TPlayerStats all = stats.All();
        all.Name = AllPlayersName();
        PrintPlayer(all, out);
        if (!stats.Players().empty()) out << Utf8FromCp1251(W("Игроки:")) << '\n';
        // By name, the results before any arrival last.
        std::vector<const TPlayerStats*> players;
        for (const TPlayerStats& p : stats.Players()) players.push_back(&p);
        // Pointers are sorted, which leaves the entries in place; being stable, the sort keeps
        // names that NameBefore holds equal in the order of first appearance.
        std::stable_sort(players.begin(), players.end(), [](const TPlayerStats* a, const TPlayerStats* b) {
            if (a->Known != b->Known) return a->Known;
            return NameBefore(a->Name, b->Name);
        });
        // For 3 rounds with 2 wins the percentage is 66.67, shown as 67%.
        for (const TPlayerStats* p : players)
            out << Utf8FromCp1251("  " + p->Name + W(": партий ") + std::to_string(p->Total.Rounds) + W(", побед ") +
                                  std::to_string(p->Total.Wins) + " (" + std::to_string(WinPercent(p->Total)) + "%)")
                << '\n';
    }
    // Lines that could not be understood are mentioned after either kind of output and do not
    // change the exit code.
    if (const std::string unread = UnreadLinesText(stats.UnreadLines());
        !unread.empty())
      out << Utf8FromCp1251(unread) << '\n';
    return 0;
}

// What the commands say when the statistics need more memory than there is.
std::string OutOfMemoryText() {
    return "zorkubik: " + Utf8FromCp1251(W("недостаточно памяти, чтобы собрать статистику истории")) + "\n";
}

} // namespace

int RunStatsCommand(TTextFiles& files, const std::vector<std::string>& historyPaths,
                    const std::optional<std::string>& player, std::ostream& out, std::ostream& err,
                    const std::optional<TRoundSettings>& fileSettings) {
    // What StatsOf has already written to out stays there when memory runs out; only the message
    // and the exit code follow.
    try {
        return StatsOf(files, historyPaths, player, out, err, fileSettings);
    } catch (const std::bad_alloc&) {
        err << OutOfMemoryText();
        return 1;
    }
}

int RunCsvCommand(TTextFiles& files, const std::vector<std::string>& historyPaths,
                  const std::vector<TGameFile>& gameFiles, const std::string& file, std::ostream& out,
                  std::ostream& err, const std::optional<TRoundSettings>& fileSettings) {
    const std::optional<std::string> path = ToCp1251(file);
    // Has no line end, so that the reason for a failure can be added after it.
    const auto cannotWrite = [&] { return "zorkubik: " + Utf8FromCp1251(W("не удалось записать файл ")) + file; };
    if (!path) {
        err << cannotWrite() << '\n';
        return 1;
    }
    TCsvResult result;
    try {
        result = WriteCsvFile(files, *path, historyPaths, gameFiles, TPlayerChoice{}, fileSettings);
    } catch (const std::bad_alloc&) {
        err << OutOfMemoryText();
        return 1;
    }
    // Only kWritten returns from inside the switch; the other outcomes put their message on err
    // and fall to the common exit code 1.
    switch (result.Kind) {
    case TCsvResult::kWritten:
        out << Utf8FromCp1251(W("Записан файл ")) << file << '\n';
        return 0;
    case TCsvResult::kGameFile:
        err << "zorkubik: " << Utf8FromCp1251(W("«")) << file
            << Utf8FromCp1251(W("» — это ") + GameFileName(result.GameFile) + W("; CSV в него не записывается"))
            << '\n';
        break;
    case TCsvResult::kNotRead:
        ReportNotRead(result.NotRead, err);
        err << cannotWrite() << '\n';
        break;
    case TCsvResult::kFailed:
        ReportNotRead(result.NotRead, err);
        err << cannotWrite() << ": " << Utf8FromCp1251(FailureText(result.Failure)) << '\n';
        break;
    }
    return 1;
}

std::vector<std::string> HistoriesToRead(TTextFiles& files, const std::string& storedHistory) {
    std::vector<std::string> paths;
    // The second path is added without looking for the file, so the list is never empty.
    if (!storedHistory.empty() && files.FileExistsExact(storedHistory)) paths.push_back(storedHistory);
    paths.push_back(files.HistoryPath());
    return paths;
}

std::optional<TStatsRun> RunStatsOptions(const TCommandLine& line, TTextFiles& files,
                                         const std::vector<std::string>& historyPaths,
                                         const std::vector<TGameFile>& gameFiles,
                                         const std::function<std::string(const std::string&)>& fullPath,
                                         const std::optional<TRoundSettings>& fileSettings) {
    const bool stats = line.Has("stats");
    const bool csv = line.Has("csv");
    if (!stats && !csv) return std::nullopt;
    TStatsRun run;
    if (stats && csv) {
        run.ExitCode = kExitUsage;
        // Already Windows-1251, as run.Err must be, so it needs no conversion.
        run.Err = W("zorkubik: параметры «--stats» и «--csv» не даются вместе") + "\n";
        return run;
    }
    // The commands speak UTF-8; the program's texts are Windows-1251. Out of
    // memory, whatever was printed is dropped for the message alone.
    try {
        std::ostringstream out, err;
        if (stats) {
            const std::string name = line.Value("stats");
            // An empty value means all the players. StatsOf is called rather than RunStatsCommand
            // so that running out of memory reaches the catch below, where the partial output can
            // be dropped.
            run.ExitCode =
                StatsOf(files, historyPaths, name.empty() ? std::nullopt : std::optional(Utf8FromCp1251(name)), out, err,
                        fileSettings);
        } else {
            run.ExitCode =
                RunCsvCommand(files, historyPaths, gameFiles, Utf8FromCp1251(fullPath(line.Value("csv"))), out, err,
                              fileSettings);
        }
        std::string text = std::move(out).str();
        // A text that does not convert without loss is handed over whole in UTF-8.
        run.Out = ToCp1251(text).value_or(text);
        text = std::move(err).str();
        run.Err = ToCp1251(text).value_or(text);
    } catch (const std::bad_alloc&) {
        // Starts afresh, since Out may already be filled when converting the error text runs out
        // of memory.
        run = TStatsRun();
        run.ExitCode = 1;
        run.Err = Cp1251FromUtf8(OutOfMemoryText());
    }
    return run;
}

} // namespace zk
