#pragma once
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zk {

class TTextFiles;

// The statistics on the command line, without any window. Texts in and out
// are UTF-8; the histories are read in their order and never written.

// `--stats [NAME]`: the totals and the table of one player, or of all of
// them with a line for each player. 0, or 1 with a message on err when a
// history cannot be read or the player is not in it.
int RunStatsCommand(TTextFiles& files, const std::vector<std::string>& historyPaths,
                    const std::optional<std::string>& player, std::ostream& out, std::ostream& err);
// `--csv FILE`: every round as CSV into the file. 0, or 1 with a message.
int RunCsvCommand(TTextFiles& files, const std::vector<std::string>& historyPaths, const std::string& file,
                  std::ostream& out, std::ostream& err);

// The two options, when the arguments (UTF-8, the program's name left out)
// ask for one of them.
struct TStatsOption {
    enum { Stats, Csv } Kind = Stats;
    std::optional<std::string> Argument;
};
std::optional<TStatsOption> FindStatsOption(const std::vector<std::string>& args);
// The usage error of an option given wrongly, or empty.
std::string StatsOptionError(const std::vector<std::string>& args);

} // namespace zk
