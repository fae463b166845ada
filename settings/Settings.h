#pragma once
#include <cstdint>

namespace zk {

// The five game settings. One instance for the whole program, made by the
// start-up and handed by reference to whatever reads or changes it; the game
// reads it at every use, so a change made by the parameters dialog takes
// effect at its next use. All zero until the settings file has been read.
struct TGameSettings {
    int32_t dlinax = 0; // field width in cells
    int32_t dlinay = 0; // field height in cells
    int32_t delta = 0;  // cell and cube size in pixels
    int32_t zazor = 0;  // tolerance in pixels
    int32_t count = 0;  // cubes per round
};

} // namespace zk
