#pragma once
#include <cstdint>

namespace zk {

// A seed for the program's generator, taken from the clock at start-up.
uint64_t ClockSeed();

} // namespace zk
