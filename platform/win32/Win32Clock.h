#pragma once
#include <windows.h>

#include "common/Clock.h"

namespace zk {

// The monotonic clock on Windows: the performance counter, which no change
// of the wall clock moves, in days.
class TPerformanceCounterClock final : public TClock {
public:
    TPerformanceCounterClock();
    TDateTime Now() override;

private:
    long long frequency_;
};

// The local wall clock as Windows keeps it (GetLocalTime), for time stamps.
// Unlike the C library's local time it does not depend on a TZ variable in
// the environment, which the C library reads in a form of its own and
// otherwise takes for UTC.
class TWin32LocalClock final : public TLocalClock {
public:
    TDateTime LocalNow() override;
};
// A date and time of the system as days since 30.12.1899.
TDateTime DateTimeFromSystemTime(const SYSTEMTIME& t);

} // namespace zk
