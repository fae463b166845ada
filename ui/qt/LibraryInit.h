#pragma once

namespace zk {

class tFotoAutor;

// The common library's start-up, run once the application object exists and
// before the windows are created: the hint pause, the random seed, the
// critical-error mode and, last, the watcher of the hidden key sequence,
// whose timer runs until the program ends. Gives the watcher, which the
// program keeps.
tFotoAutor* InitCommonLibrary();

// How long a hint stays on the screen for the whole program, in ms.
constexpr int ProgramHintHidePause = 1000000;

} // namespace zk
