#include "common/LibraryInit.h"

#include "common/Random.h"
#include "ui/win32/AuthorWindow.h"
#include "ui/win32/Controls.h"

namespace zk {

tFotoAutor* InitCommonLibrary(TRandom& random, uint64_t seed, void (*failCriticalErrors)()) {
    SetHintHidePause(ProgramHintHidePause);
    random.Seed(seed);
    // Critical errors reach the program as failed calls, not as a system box.
    failCriticalErrors();
    return tFotoAutor::CreateWatcher();
}

} // namespace zk
