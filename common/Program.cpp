#include "common/Program.h"

#include "common/App.h"
#include "common/Cp1251.h"
#include "common/GameFiles.h"
#include "common/Random.h"
#include "common/TextFiles.h"
#include "settings/SettingsFile.h"
#include "stats/StatsCommand.h"

namespace zk {

const std::string& SettingsFileName() {
    static const std::string name = W("Программа.ini");
    return name;
}

const std::string& HistoryFileName() {
    static const std::string name = W("История.txt");
    return name;
}

TFilesPlace ProgramFilesPlace(TProgramSystem& system) {
    return ChooseFilesPlace(system.Folders, ExeDir(system.FileSystem), system.InstalledDir, system.DataDir,
                            {SettingsFileName(), HistoryFileName()});
}

std::optional<int> RunWithoutWindows(const TStartCommand& command, TProgramSystem& system, TRandom& random) {
    // The program's title, set once for every path: a message box shown in
    // place of a console takes it, and so does every window of the game.
    SetApplicationTitle(W("Зоркубик"));
    if (!command.play) {
        const bool shown = system.Console(command.text, command.toError);
        return shown || command.exitCode != 0 ? command.exitCode : 1;
    }
    if (!command.line.Has("stats") && !command.line.Has("csv")) return std::nullopt;
    // A file named on the command line is made full now, from the folder the
    // command was given in, before any file routine moves the current one.
    const std::string csvName = command.line.Value("csv");
    const std::string csvFull = command.line.Has("csv") ? system.FullPath(csvName) : std::string();
    const auto fullPath = [&](const std::string& name) { return name == csvName ? csvFull : system.FullPath(name); };
    random.Seed(system.ClockSeed());
    const TFilesPlace place = ProgramFilesPlace(system);
    TTextFiles files(system.FileSystem, random, place.Dir);
    const std::string storedSettings = place.StoredFile(system.Folders, SettingsFileName());
    const std::string storedHistory = place.StoredFile(system.Folders, HistoryFileName());
    // The totals and the CSV show the settings file's settings for a history
    // that records none: they are read as a start would read them, never
    // rewritten.
    std::optional<TRoundSettings> fileSettings;
    if (const std::optional<TGameSettings> s = PeekSettings(files, storedSettings))
        fileSettings = TRoundSettings{s->dlinax, s->dlinay, s->delta, s->zazor, s->count};
    const std::optional<TStatsRun> run =
        RunStatsOptions(command.line, files, HistoriesToRead(files, storedHistory),
                        GameFiles(files, storedSettings, storedHistory), fullPath, fileSettings);
    if (!run->Out.empty()) system.Console(run->Out, false);
    if (!run->Err.empty()) system.Console(run->Err, true);
    return run->ExitCode;
}

} // namespace zk
