// The program's entry on Linux: the platform's services and the Qt
// front-end, handed to the program's start.

#include <QFile>
#include <memory>
#include <string>
#include <vector>

#include "common/App.h"
#include "common/Clock.h"
#include "common/CommandLine.h"
#include "common/Random.h"
#include "game/GameParts.h"
#include "platform/ClockSeed.h"
#include "platform/ErrorMode.h"
#include "platform/FolderAccess.h"
#include "platform/posix/Console.h"
#include "platform/posix/LocalClock.h"
#include "platform/posix/PathCodec.h"
#include "platform/posix/PosixFileSystem.h"
#include "ui/qt/Front.h"

int main(int argc, char** argv) {
    using namespace zk;
    // The command line comes first, before the display, any window or file:
    // help, the version and a faulty line print and end there.
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(PathFromSystem(argv[i]));
    const TStartCommand command = StartCommand(args, "zorkubik");
    TSystemFileSystem fileSystem;
    TSystemFolderAccess folders;
    TProgramSystem system{fileSystem,  folders,        ZK_INSTALLED_BINDIR, [] { return UserDataDir("zorkubik"); },
                          FullPathOf,  WriteToConsole, ClockSeed,           FailCriticalErrors};
    TRandom random;
    TMonotonicClock clock;
    TPosixLocalClock localClock;
    return RunProgram(command, system, random, clock, localClock, [argv] {
        IgnoreMissingRuntimeDirWarning();
        return std::make_unique<TQtFront>(argv, [](const std::string& dir) {
            return QFile::decodeName(QByteArray::fromStdString(SystemPath(dir)));
        });
    });
}
