// The program entry on Windows and its one composition root: the system's
// services (file system, clock, random source), the text files bound to the
// program's directory, the settings file and the four windows, each handed
// what it needs; then the message loop with the splash on the screen.

#include <windows.h>
#include <commctrl.h>

#include <shellapi.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/App.h"
#include "common/Clock.h"
#include "common/Cp1251.h"
#include "common/FilesPlace.h"
#include "common/Random.h"
#include "common/TextFiles.h"
#include "game/GameWindow.h"
#include "platform/win32/ClockSeed.h"
#include "platform/win32/ErrorMode.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32FolderAccess.h"
#include "settings/ParamsDialog.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "stats/StatsCommand.h"
#include "ui/win32/AuthorWindow.h"
#include "ui/win32/LibraryInit.h"
#include "ui/win32/StatsWindow.h"
#include "ui/win32/Unit1.h"
#include "ui/win32/Unit2.h"
#include "ui/win32/Unit3.h"
#include "ui/win32/Unit4.h"
#include "ui/win32/Window.h"

namespace {

// The text files of the run, for the timers that learn the history: one
// that waits for the splash to stand, then one step each time the next one
// fires until all is known.
zk::TTextFiles* historyFiles = nullptr;

void CALLBACK LearnHistoryStep(HWND, UINT, UINT_PTR id, DWORD) {
    if (!historyFiles->LearnFile(historyFiles->HistoryPath())) KillTimer(nullptr, id);
}

void CALLBACK LearnHistory(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    SetTimer(nullptr, 0, USER_TIMER_MINIMUM, LearnHistoryStep);
}

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring Wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

// The arguments after the program's name, in UTF-8.
std::vector<std::string> Arguments() {
    std::vector<std::string> args;
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr) return args;
    for (int i = 1; i < argc; ++i) args.push_back(Utf8(argv[i]));
    LocalFree(argv);
    return args;
}

// The output of a program without a console of its own: the handle it was
// given (a file or a pipe), or else the console of the program that
// started it, when there is one.
HANDLE Output(DWORD which, bool& attached) {
    HANDLE h = GetStdHandle(which);
    if (h != nullptr && h != INVALID_HANDLE_VALUE) return h;
    if (!attached) attached = AttachConsole(ATTACH_PARENT_PROCESS) != FALSE;
    if (!attached) return nullptr;
    h = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    return h == INVALID_HANDLE_VALUE ? nullptr : h;
}

// UTF-8 text to a console as its characters, to a file or a pipe as bytes.
void Write(HANDLE h, const std::string& utf8) {
    if (h == nullptr || utf8.empty()) return;
    DWORD mode = 0;
    if (GetConsoleMode(h, &mode)) {
        const std::wstring text = Wide(utf8);
        DWORD written = 0;
        WriteConsoleW(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    size_t at = 0;
    while (at < utf8.size()) {
        DWORD written = 0;
        const DWORD n = static_cast<DWORD>(std::min<size_t>(utf8.size() - at, 1u << 20));
        if (!WriteFile(h, utf8.data() + at, n, &written, nullptr) || written == 0) return;
        at += written;
    }
}

// The folder of the two files, chosen once: the executable's own, where a
// copy carried anywhere keeps its files beside itself; the player's data
// folder when the player can write neither the folder nor the files in it
// (a copy in a shared or protected folder).
std::string FilesDir(zk::TFileSystem& fileSystem) {
    using namespace zk;
    TWin32FolderAccess folders;
    return ChooseFilesDir(folders, ExeDir(fileSystem), "", UserDataDir(W("Зоркубик")),
                          {W("Программа.ini"), W("История.txt")});
}

// `--stats [NAME]` and `--csv FILE` run without any window and write to
// the console the program was started from; nothing when the arguments ask
// for neither.
std::optional<int> RunCommandLine(const std::vector<std::string>& args) {
    using namespace zk;
    std::ostringstream out, err;
    std::optional<int> code;
    if (const std::string error = StatsOptionError(args); !error.empty()) {
        err << error << '\n';
        code = 2;
    } else if (const std::optional<TStatsOption> option = FindStatsOption(args)) {
        TWin32FileSystem fileSystem;
        TRandom random;
        random.Seed(ClockSeed());
        TTextFiles files(fileSystem, random, FilesDir(fileSystem));
        const std::vector<std::string> histories{files.HistoryPath()};
        if (option->Kind == TStatsOption::Stats) {
            code = RunStatsCommand(files, histories, option->Argument, out, err);
        } else {
            // The file is named from the folder the command was given in: the
            // file routines move the current directory to the program's files.
            const std::wstring given = Wide(*option->Argument);
            std::wstring full(32768, L'\0');
            const DWORD n = GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
            full.resize(n > 0 && n < full.size() ? n : 0);
            code = RunCsvCommand(files, histories, full.empty() ? *option->Argument : Utf8(full), out, err);
        }
    }
    if (!code) return std::nullopt;
    bool attached = false;
    Write(Output(STD_OUTPUT_HANDLE, attached), out.str());
    Write(Output(STD_ERROR_HANDLE, attached), err.str());
    return code;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    using namespace zk;
    if (const std::optional<int> code = RunCommandLine(Arguments())) return *code;
    // Beyond the two statistics options the program takes no command line.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    RegisterWindowClasses();

    TWin32FileSystem fileSystem;
    TPerformanceCounterClock clock;
    TWin32LocalClock localClock;
    TRandom random;
    const std::unique_ptr<tFotoAutor> watcher(InitCommonLibrary(random, ClockSeed(), FailCriticalErrors));

    SetApplicationTitle(W("Зоркубик"));
    TTextFiles files(fileSystem, random, FilesDir(fileSystem));

    // Each form's creation handler shows its own errors in the error box and
    // start-up goes on. The game window's creation begins with the settings
    // file's rewrite.
    TGameSettings settings;
    TForm1 form1;
    TSettingsFile settingsFile(files, settings);
    TForm2 form2(settings);
    TGameWindowModel game(form2, files, settingsFile, settings, clock, localClock, random);
    form2.Attach(game);
    form1.SetGameWindow(&form2);
    form1.StartTimeline();
    TParamsDialog parameters(settingsFile, files, settings);
    TForm3 form3(parameters);
    TForm4 form4;
    form2.SetParametersDialog(&form3);
    form2.SetHelpWindow(&form4);
    TStatsForm statsForm;
    form2.SetStatsWindow(&statsForm);

    form1.Show();
    // The history is looked through in steps while the splash stands still,
    // so that the arrival line need not.
    historyFiles = &files;
    SetTimer(nullptr, 0, TTextFiles::kLearnHistoryAfterMs, LearnHistory);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // History lines that could not be written yet get one more try.
    files.WritePending();
    return 0;
}
