#include "common/ui/LibraryInit.h"

#include "common/Random.h"
#include "common/ui/AuthorWindow.h"
#include "platform/posix/ClockSeed.h"
#include "platform/qt/Application.h"
#include "platform/qt/KeyState.h"

namespace zk {

tFotoAutor* InitCommonLibrary() {
    // Hints stay up for a long time; the application object shows every
    // widget's tool tip for this long.
    SetHintHidePause(ProgramHintHidePause);
    ProgramRandom().Seed(ClockSeed());
    // Critical errors (a drive without a medium, say): POSIX has no system
    // error box to suppress, such failures already reach the program as
    // failed calls, so there is nothing to switch here.
    TKeyState::Instance(); // records the keys from now on
    return tFotoAutor::CreateWatcher();
}

} // namespace zk
