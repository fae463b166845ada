/*
 * Turns the steady clock's nanoseconds into days: 86400e9 of them make 1.0.
 */
#include "common/Clock.h"

#include <chrono>

namespace zk {

TDateTime MonotonicNow() {
    using namespace std::chrono;
    const auto ns = duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<double>(ns) / 86400e9;
}

} // namespace zk
