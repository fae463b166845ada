#include "platform/win32/Win32Clock.h"

#include "common/TextHelpers.h"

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
    return DateTimeOf(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
}

TDateTime TWin32LocalClock::LocalNow() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return DateTimeFromSystemTime(t);
}

} // namespace zk
