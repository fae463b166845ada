#include "common/LibraryInit.h"

#include "common/Random.h"
#include "ui/qt/Application.h"
#include "ui/qt/AuthorWindow.h"
#include "ui/qt/KeyState.h"

namespace zk {

tFotoAutor* InitCommonLibrary(TRandom& random, uint64_t seed, void (*failCriticalErrors)()) {
    // Hints stay up for a long time; the application object shows every
    // widget's tool tip for this long.
    SetHintHidePause(ProgramHintHidePause);
    random.Seed(seed);
    // Critical errors reach the program as failed calls, not as a system box
    // or the end of the process: a write beyond the file-size limit fails.
    failCriticalErrors();
    TKeyState::Instance(); // records the keys from now on
    return tFotoAutor::CreateWatcher();
}

} // namespace zk
