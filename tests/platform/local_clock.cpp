#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "common/TextHelpers.h"
#include "platform/posix/LocalClock.h"

namespace zk {
namespace {

// The stamp of the system's local time, in the zone the player has set.
std::string SystemStamp(std::time_t tt) {
    std::tm tm{};
    localtime_r(&tt, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%d.%m.%Y %H:%M:%S", &tm);
    return buf;
}

TEST(PosixLocalClock, StampsTheSystemsLocalTime) {
    for (const char* zone : {"UTC0", "MSK-3", "EST5EDT,M3.2.0,M11.1.0"}) {
        setenv("TZ", zone, 1);
        tzset();
        TPosixLocalClock clock;
        const std::time_t before = std::time(nullptr);
        const std::string stamp = NowStamp(clock);
        const std::time_t after = std::time(nullptr);
        // The coarse second of time() may lag the clock's own reading by a
        // tick, so a second either side is allowed.
        bool found = false;
        for (std::time_t t = before - 1; t <= after + 1; ++t) found = found || stamp == SystemStamp(t);
        EXPECT_TRUE(found) << zone << ": " << stamp;
    }
    unsetenv("TZ");
    tzset();
}

} // namespace
} // namespace zk
