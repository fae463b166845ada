// The program entry and its one composition root: the platform's services
// (file system, clock, random source), the text files bound to the program's
// directory, the settings file and the four windows, each handed what it
// needs; then the event loop with the splash on the screen.

#include <QFile>
#include <filesystem>
#include <memory>
#include <optional>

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
#include "platform/posix/Console.h"
#include "platform/ErrorMode.h"
#include "platform/posix/LocalClock.h"
#include "platform/FolderAccess.h"
#include "platform/posix/PathCodec.h"
#include "platform/posix/PosixFileSystem.h"
#include "settings/ParamsDialog.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "ui/qt/AboutWindow.h"
#include "ui/qt/Application.h"
#include "ui/qt/AuthorWindow.h"
#include "ui/qt/InputDialog.h"
#include "common/LibraryInit.h"
#include "ui/qt/StatsWindow.h"
#include "ui/qt/QtText.h"
#include "ui/qt/Unit1.h"
#include "ui/qt/Unit2.h"
#include "ui/qt/Unit3.h"
#include "ui/qt/Unit4.h"

int main(int argc, char** argv) {
    using namespace zk;
    // The command line comes first, before the display, any window or file:
    // help, the version and a faulty line print and end here.
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(PathFromSystem(argv[i]));
    const TStartCommand command = StartCommand(args, "zorkubik");
    TSystemFileSystem fileSystem;
    TRandom random;
    TSystemFolderAccess folders;
    TProgramSystem system{fileSystem,
                          folders,
                          ZK_INSTALLED_BINDIR,
                          [] { return UserDataDir("zorkubik"); },
                          [](const std::string& name) {
                              std::error_code ec;
                              const std::filesystem::path full = std::filesystem::absolute(SystemPath(name), ec);
                              return ec ? name : PathFromSystem(full.string());
                          },
                          WriteToConsole,
                          ClockSeed};
    if (const std::optional<int> exitCode = RunWithoutWindows(command, system, random)) return *exitCode;

    // Qt needs its application object before any timer or window, so it comes
    // first; the common library's start-up follows at once. Qt sees the
    // program's name alone, so no argument can change its platform, style or
    // layout.
    int qtArgc = 1;
    IgnoreMissingRuntimeDirWarning();
    TApplication app(qtArgc, argv);
    // The program ends when the fade is over, not when the game window, the
    // last window on the screen at that moment, closes.
    QApplication::setQuitOnLastWindowClosed(false);

    TMonotonicClock clock;
    TPosixLocalClock localClock;
    const std::unique_ptr<tFotoAutor> watcher(InitCommonLibrary(random, ClockSeed(), FailCriticalErrors));

    SetApplicationTitle(W("Зоркубик"));
    // Only the application name: a display name would be appended to every
    // window caption by the window system integration.
    QCoreApplication::setApplicationName(ToQ(ApplicationTitle()));

    const TFilesPlace place = ProgramFilesPlace(system);
    TTextFiles files(fileSystem, random, place.Dir, fileSystem.PrivateFolder());

    // Each form's creation handler shows its own errors in the error box and
    // start-up goes on. The game window's creation begins with the settings
    // file's rewrite.
    auto form1 = std::make_unique<TForm1>();
    // A read-only copy's stored settings come along while the data folder
    // has none of its own.
    TGameParts<TForm2> parts(files, place.StoredFile(folders, SettingsFileName()), clock, localClock, random);
    form1->SetGameWindow(&parts.Game());
    form1->EnableTimer1();
    // The parameters dialog, the help, statistics and about windows,
    // hidden until the game window opens them, are made once the splash's
    // first frame is on the screen: they showed nothing earlier and held that
    // frame up. The game window's showing makes them first if it ever came
    // sooner.
    TGameDialogs<TForm3, TForm4, TStatsForm, TAboutWindow> dialogs;
    // The about window names the folder as the system spells it.
    const QString systemDir = QFile::decodeName(QByteArray::fromStdString(SystemPath(files.ProgramDir())));
    const auto makeDialogs = [&] { dialogs.Make(parts, files.ProgramDir(), systemDir); };
    form1->FirstFrameShown = makeDialogs;
    form1->ShowGameModal = [&] {
        makeDialogs();
        parts.Game().ShowModal();
    };
    parts.Model().SetStoredHistory(place.StoredFile(folders, HistoryFileName()));

    form1->show();
    const int result = app.exec();
    // History lines that could not be written yet get one more try; the
    // player hears of any that still wait.
    if (!files.WritePending()) ShowMessageBox(ApplicationTitle(), files.PendingNotice());
    return result;
}
