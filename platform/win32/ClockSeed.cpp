#include "platform/ClockSeed.h"

#include <windows.h>

namespace zk {

uint64_t ClockSeed() {
    FILETIME wall;
    GetSystemTimeAsFileTime(&wall); // the precise form needs Windows 8; the counter below adds the rest
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    uint64_t seed = ((static_cast<uint64_t>(wall.dwHighDateTime) << 32) | wall.dwLowDateTime) * 1000000007ull;
    seed ^= static_cast<uint64_t>(counter.QuadPart) << 20;
    seed ^= static_cast<uint64_t>(GetCurrentProcessId()) << 40;
    return seed;
}

} // namespace zk
