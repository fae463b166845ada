#include "platform/win32/Win32Clock.h"

#include <chrono>

namespace zk {

TPerformanceCounterClock::TPerformanceCounterClock() {
    LARGE_INTEGER frequency;
    // Never fails since Windows XP; 1 keeps the division possible.
    frequency_ = QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0 ? frequency.QuadPart : 1;
}

TDateTime TPerformanceCounterClock::Now() {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    // Whole seconds and the rest apart, so that no product overflows.
    const long long seconds = counter.QuadPart / frequency_;
    const long long rest = counter.QuadPart % frequency_;
    return (static_cast<double>(seconds) + static_cast<double>(rest) / static_cast<double>(frequency_)) * OneSecond;
}

TDateTime DateTimeFromSystemTime(const SYSTEMTIME& t) {
    using namespace std::chrono;
    // 25569 days lie between 30.12.1899 and 01.01.1970.
    const year_month_day date{year{t.wYear}, month{t.wMonth}, day{t.wDay}};
    const double days = static_cast<double>(sys_days{date}.time_since_epoch().count()) + 25569;
    const double ms = ((t.wHour * 60.0 + t.wMinute) * 60.0 + t.wSecond) * 1000.0 + t.wMilliseconds;
    return days + ms / 86400000.0;
}

TDateTime LocalClockNow() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return DateTimeFromSystemTime(t);
}

} // namespace zk
