#pragma once
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/GameFiles.h"
#include "stats/History.h"

namespace zk {

class TTextFiles;
struct TCommandLine;

// The statistics on the command line, without any window. Texts in and out
// are UTF-8; the histories are read in their order and never written.

// `--stats [NAME]`: the totals and the table of one player, or of all of
// them with a line for each player. 0, or 1 with a message on err when a
// history cannot be read or the player is not in it.
// fileSettings: the settings file's, for a history that records none.
int RunStatsCommand(TTextFiles& files, const std::vector<std::string>& historyPaths,
                    const std::optional<std::string>& player, std::ostream& out, std::ostream& err,
                    const std::optional<TRoundSettings>& fileSettings = std::nullopt);
// `--csv FILE`: every round as CSV into the file. 0, or 1 with a message,
// the file refused before anything is read when it is one of the game's
// files or of the histories. fileSettings: as for `--stats`.
int RunCsvCommand(TTextFiles& files, const std::vector<std::string>& historyPaths,
                  const std::vector<TGameFile>& gameFiles, const std::string& file, std::ostream& out,
                  std::ostream& err, const std::optional<TRoundSettings>& fileSettings = std::nullopt);

// The histories the statistics read, in order: a read-only copy's own
// (`storedHistory`, when it names a file that is there), then the one the
// program writes.
std::vector<std::string> HistoriesToRead(TTextFiles& files, const std::string& storedHistory);

// What `--stats` or `--csv` of a command line that starts no game gave:
// the exit code and the texts for the standard and the error output
// (Windows-1251, lines ending in LF).
struct TStatsRun {
    int ExitCode = 0;
    std::string Out;
    std::string Err;
};
// Runs the statistics option the command line asks for, if any; nothing
// when it asks for neither. `fullPath` names a file given on the command
// line from the folder the command was given in; gameFiles are those that
// `--csv` never writes over.
std::optional<TStatsRun> RunStatsOptions(const TCommandLine& line, TTextFiles& files,
                                         const std::vector<std::string>& historyPaths,
                                         const std::vector<TGameFile>& gameFiles,
                                         const std::function<std::string(const std::string&)>& fullPath,
                                         const std::optional<TRoundSettings>& fileSettings = std::nullopt);

} // namespace zk
