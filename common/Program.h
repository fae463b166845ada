#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/CommandLine.h"
#include "common/FilesPlace.h"

namespace zk {

class TFileSystem;
class TRandom;

// What the program's start takes from the system it runs on; each entry
// file fills it from its platform.
struct TProgramSystem {
    TFileSystem& FileSystem;
    TFolderAccess& Folders;
    // The folder the installed program runs from ("" for a build that is
    // never installed), and the player's data folder, asked only when the
    // choice of the files' folder needs it.
    std::string InstalledDir;
    std::function<std::string()> DataDir;
    // A file named on the command line, named from the folder the command
    // was given in (the file routines move the current directory).
    std::function<std::string(const std::string&)> FullPath;
    // A text of the program's to the standard or the error output; true when
    // it was shown.
    std::function<bool(std::string_view text, bool toError)> Console;
    std::function<uint64_t()> ClockSeed;
    // The system's answer to a critical error of the common library's file
    // calls (FailCriticalErrors).
    void (*CriticalErrors)() = nullptr;
};

// The names of the program's two files.
const std::string& SettingsFileName();
const std::string& HistoryFileName();

// The folder of the two files, chosen once: the player's data folder for
// the installed program, the executable's own for a copy anywhere else (or
// the data folder when the copy's folder cannot be written).
TFilesPlace ProgramFilesPlace(TProgramSystem& system);

// The start before any window: the help, the version and a faulty command
// line are shown, and the statistics options read the history of the folder
// the game would use, with no window. The exit code when the program ends
// there; nothing when the game is to start. The program's title is set
// first, whatever follows.
std::optional<int> RunWithoutWindows(const TStartCommand& command, TProgramSystem& system, TRandom& random);

} // namespace zk
