// The program's entry on Windows: the system's services and the Win32
// front-end, handed to the program's start. Built as zorkubik.com, the
// console companion, it hands a command line that starts the game on to
// zorkubik.exe beside it instead.

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "common/App.h"
#include "common/CommandLine.h"
#include "common/Cp1251.h"
#include "common/Random.h"
#include "game/GameParts.h"
#include "platform/ClockSeed.h"
#include "platform/ErrorMode.h"
#include "platform/FolderAccess.h"
#include "platform/win32/Companion.h"
#include "platform/win32/Console.h"
#include "platform/win32/PathCodec.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32FileSystem.h"
#include "ui/win32/Front.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    using namespace zk;
    // The command line comes first, before any window or file; the options
    // write to the console the program was started from.
    const TStartCommand command = StartCommand(CommandLineArguments(), "zorkubik");
    TSystemFileSystem fileSystem;
    TSystemFolderAccess folders;
    // The executable's own folder, where a copy carried anywhere keeps its
    // files beside itself ("" as the installed folder); the player's data
    // folder, asked of the shell only when the player can write neither the
    // folder nor the files in it.
    TProgramSystem system{fileSystem, folders,        "",        [] { return UserDataDir(W("Зоркубик")); },
                          FullPathOf, WriteToConsole, ClockSeed, FailCriticalErrors};
    TRandom random;
#ifdef ZK_CONSOLE_COMPANION
    if (const std::optional<int> exitCode = RunWithoutWindows(command, system, random)) return *exitCode;
    return StartGameBeside();
#else
    TPerformanceCounterClock clock;
    TWin32LocalClock localClock;
    return RunProgram(command, system, random, clock, localClock, [] {
        return std::make_unique<TWin32Front>([](const std::string& dir) { return SystemPath(dir); });
    });
#endif
}
