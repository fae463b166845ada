#include "platform/posix/LocalClock.h"

#include <chrono>
#include <ctime>

#include "common/TextHelpers.h"

namespace zk {

TDateTime TPosixLocalClock::LocalNow() {
    using namespace std::chrono;
    const int64_t ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    // Whole seconds towards minus infinity, so that the milliseconds stay 0..999.
    const int64_t secs = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    const std::time_t tt = static_cast<std::time_t>(secs);
    std::tm tm{};
    if (localtime_r(&tt, &tm) == nullptr) return 0;
    // tm_sec may be 60 for a leap second; keep it inside the day.
    return DateTimeOf(tm.tm_year + int64_t{1900}, static_cast<unsigned>(tm.tm_mon + 1),
                      static_cast<unsigned>(tm.tm_mday), tm.tm_hour, tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec,
                      static_cast<int>(ms - secs * 1000));
}

} // namespace zk
