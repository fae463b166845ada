/*
 * XORs wall time, monotonic time and the process id into one 64-bit seed.
 */
#include "platform/ClockSeed.h"

#include <time.h>
#include <unistd.h>

namespace zk {

uint64_t ClockSeed() {
    timespec wall{}, mono{};
    clock_gettime(CLOCK_REALTIME, &wall);
    clock_gettime(CLOCK_MONOTONIC, &mono);
    uint64_t seed = static_cast<uint64_t>(wall.tv_sec) * 1000000007ull;
    seed ^= static_cast<uint64_t>(wall.tv_nsec) << 20;
    seed ^= static_cast<uint64_t>(mono.tv_nsec);
    // With equal clock readings, two processes still get different seeds.
    seed ^= static_cast<uint64_t>(getpid()) << 40;
    return seed;
}

} // namespace zk
