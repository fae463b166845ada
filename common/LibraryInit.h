#pragma once
#include <cstdint>

namespace zk {

class TRandom;
class tFotoAutor;

// The common library's start-up, run once the application object exists and
// before the windows are created: the hint pause, the random seed, the
// critical-error mode (the platform's, handed in) and, last, the watcher of
// the hidden key sequence, whose timer runs until the program ends. Gives
// the watcher, which the program keeps. Each front-end defines it, with its
// own watcher window.
tFotoAutor* InitCommonLibrary(TRandom& random, uint64_t seed, void (*failCriticalErrors)());

// How long a hint stays on the screen for the whole program, in ms.
constexpr int ProgramHintHidePause = 1000000;

} // namespace zk
