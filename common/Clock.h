#pragma once

namespace zk {

// A date-time counted in days, as the game's times are. One second is 1/86400.
using TDateTime = double;
constexpr double OneSecond = 1.0 / 86400.0;

// Days on a monotonic clock, with an arbitrary origin. Moving the wall clock
// (a daylight-saving change, a manual correction) never moves it.
TDateTime MonotonicNow();

} // namespace zk
