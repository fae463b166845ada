// The program entry on Windows and its one composition root: the system's
// services (file system, clock, random source), the text files bound to the
// program's directory, the settings file and the four windows, each handed
// what it needs; then the message loop with the splash on the screen.

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "common/AboutModel.h"
#include "common/App.h"
#include "common/Clock.h"
#include "common/CommandLine.h"
#include "common/Cp1251.h"
#include "common/FilesPlace.h"
#include "common/Program.h"
#include "common/Random.h"
#include "common/TextFiles.h"
#include "game/GameParts.h"
#include "platform/ClockSeed.h"
#include "platform/win32/Companion.h"
#include "platform/win32/Console.h"
#include "platform/ErrorMode.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/PathCodec.h"
#include "platform/FolderAccess.h"
#include "settings/ParamsDialog.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "ui/win32/AboutWindow.h"
#include "ui/win32/AuthorWindow.h"
#include "ui/win32/InputDialog.h"
#include "common/LibraryInit.h"
#include "ui/win32/StatsWindow.h"
#include "ui/win32/Unit1.h"
#include "ui/win32/Unit2.h"
#include "ui/win32/Unit3.h"
#include "ui/win32/Unit4.h"
#include "ui/win32/Window.h"

namespace {

// The game's windows on Win32: the splash's timeline, the folder as the
// about window shows it, the message loop and the message box.
struct TWin32Front {
    using Splash = zk::TForm1;
    using Game = zk::TForm2;
    using Params = zk::TForm3;
    using Help = zk::TForm4;
    using Stats = zk::TStatsForm;
    using About = zk::TAboutWindow;
    void StartSplash(zk::TForm1& splash) { splash.StartTimeline(); }
    std::wstring SystemDir(const std::string& dir) const { return zk::SystemPath(dir); }
    void Show(zk::TForm1& splash) { splash.Show(); }
    int RunLoop() {
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        return 0;
    }
    void Tell(const std::string& text) { zk::ShowMessageBox(zk::ApplicationTitle(), text); }
};

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    using namespace zk;
    // The command line comes first, before any window or file: help, the
    // version and a faulty line are shown and end here.
    const TStartCommand command = StartCommand(CommandLineArguments(), "zorkubik");
    TSystemFileSystem fileSystem;
    TRandom random;
    TSystemFolderAccess folders;
    // The executable's own folder, where a copy carried anywhere keeps its
    // files beside itself; the player's data folder, asked of the shell only
    // when the player can write neither the folder nor the files in it.
    TProgramSystem system{fileSystem,
                          folders,
                          "",
                          [] { return UserDataDir(W("Зоркубик")); },
                          [](const std::string& name) {
                              const std::wstring given = SystemPath(name);
                              std::wstring full(32768, L'\0');
                              const DWORD n = GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()),
                                                               full.data(), nullptr);
                              return n > 0 && n < full.size() ? PathFromSystem(std::wstring_view(full.data(), n))
                                                              : name;
                          },
                          WriteToConsole,
                          ClockSeed};
    // The options write to the console the program was started from.
    if (const std::optional<int> exitCode = RunWithoutWindows(command, system, random)) return *exitCode;

#ifdef ZK_CONSOLE_COMPANION
    // zorkubik.com, the console program that a command prompt finds before
    // zorkubik.exe: it prints what the options print and waits for them, and
    // hands a command line that starts the game on to zorkubik.exe beside
    // it, without waiting for the game.
    std::wstring gamePath;
    unsigned long error = 0;
    if (StartProgramBeside(L"zorkubik.exe", gamePath, error)) return 0;
    WriteToConsole(GameNotStartedText("zorkubik", PathFromSystem(gamePath), error), true);
    return 1;
#else
    RegisterWindowClasses();

    TPerformanceCounterClock clock;
    TWin32LocalClock localClock;
    const std::unique_ptr<tFotoAutor> watcher(InitCommonLibrary(random, ClockSeed(), FailCriticalErrors));

    const TFilesPlace place = ProgramFilesPlace(system);
    TTextFiles files(fileSystem, random, place.Dir, fileSystem.PrivateFolder());

    TWin32Front front;
    return RunGameWindows(front, files, place.StoredFile(folders, SettingsFileName()),
                          place.StoredFile(folders, HistoryFileName()), clock, localClock, random);
#endif
}
