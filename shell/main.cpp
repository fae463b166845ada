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

namespace {

// The game's windows on Qt: the splash's timeline, the folder as the
// about window shows it, the event loop and the message box.
struct TQtFront {
    using Splash = zk::TForm1;
    using Game = zk::TForm2;
    using Params = zk::TForm3;
    using Help = zk::TForm4;
    using Stats = zk::TStatsForm;
    using About = zk::TAboutWindow;
    zk::TApplication& app;
    void StartSplash(zk::TForm1& splash) { splash.EnableTimer1(); }
    QString SystemDir(const std::string& dir) const {
        return QFile::decodeName(QByteArray::fromStdString(zk::SystemPath(dir)));
    }
    void Show(zk::TForm1& splash) { splash.show(); }
    int RunLoop() { return app.exec(); }
    void Tell(const std::string& text) { zk::ShowMessageBox(zk::ApplicationTitle(), text); }
};

} // namespace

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

    // The program's title, set by the start before any window. Only the
    // application name: a display name would be appended to every
    // window caption by the window system integration.
    QCoreApplication::setApplicationName(ToQ(ApplicationTitle()));

    const TFilesPlace place = ProgramFilesPlace(system);
    TTextFiles files(fileSystem, random, place.Dir, fileSystem.PrivateFolder());

    TQtFront front{app};
    return RunGameWindows(front, files, place.StoredFile(folders, SettingsFileName()),
                          place.StoredFile(folders, HistoryFileName()), clock, localClock, random);
}
