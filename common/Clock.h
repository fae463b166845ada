#pragma once

namespace zk {

// A date-time counted in days, as the game's times are. One second is 1/86400.
using TDateTime = double;
constexpr double OneSecond = 1.0 / 86400.0;

// Days on a monotonic clock, with an arbitrary origin. Moving the wall clock
// (a daylight-saving change, a manual correction) never moves it.
TDateTime MonotonicNow();

// Where the game takes the time from.
class TClock {
public:
    virtual ~TClock() = default;
    virtual TDateTime Now() = 0;
};

// The local wall clock, for time stamps: the date and time of day the
// system shows the player. Each platform gives its own.
class TLocalClock {
public:
    virtual ~TLocalClock() = default;
    virtual TDateTime LocalNow() = 0;
};

// The program's clock: MonotonicNow.
class TMonotonicClock final : public TClock {
public:
    TDateTime Now() override { return MonotonicNow(); }
};

} // namespace zk
