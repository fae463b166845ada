#pragma once
#include <cstdint>

namespace zk {

// A seed for the program's generator, taken from the system's clock at
// start-up. Each platform gives it.
uint64_t ClockSeed();

} // namespace zk
