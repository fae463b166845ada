// The Windows services beside the file system: the monotonic clock, the
// local clock's dates and the critical-error mode of the start-up.
#include <gtest/gtest.h>
#include <windows.h>

#include "common/TextHelpers.h"
#include "platform/ErrorMode.h"
#include "platform/win32/Win32Clock.h"

using namespace zk;

TEST(Win32Services, ThePerformanceCounterClockCountsDaysAndNeverGoesBack) {
    TPerformanceCounterClock clock;
    TDateTime last = clock.Now();
    for (int i = 0; i < 100000; ++i) {
        const TDateTime now = clock.Now();
        ASSERT_GE(now, last);
        last = now;
    }
    const TDateTime before = clock.Now();
    Sleep(50);
    // Sleep may end up to one tick of the system's timer early.
    EXPECT_GE((clock.Now() - before) / OneSecond, 0.030);
}

TEST(Win32Services, SystemTimesBecomeDaysSince1899) {
    struct Row {
        SYSTEMTIME t; // year, month, day of week, day, hour, minute, second, ms
        const char* stamp;
        double days;
    } rows[] = {
        {{1899, 12, 6, 30, 0, 0, 0, 0}, "30.12.1899 00:00:00", 0.0},
        {{1900, 1, 1, 1, 12, 0, 0, 0}, "01.01.1900 12:00:00", 2.5},
        {{2014, 3, 3, 5, 9, 7, 2, 500}, "05.03.2014 09:07:02", 41703.379890046},
        {{2000, 2, 2, 29, 23, 59, 59, 999}, "29.02.2000 23:59:59", 36585.999999988},
    };
    for (const auto& r : rows) {
        const TDateTime t = DateTimeFromSystemTime(r.t);
        EXPECT_NEAR(t, r.days, 1e-9) << r.stamp;
        EXPECT_EQ(FormatStamp(t), r.stamp);
    }
}

TEST(Win32Services, CriticalErrorsAndMissingFilesShowNoBoxOfTheSystem) {
    SetErrorMode(0);
    FailCriticalErrors();
    const UINT mode = GetErrorMode();
    EXPECT_EQ(mode & (SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX),
              static_cast<UINT>(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX));
}
