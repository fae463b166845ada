#pragma once
#include "common/Clock.h"

namespace zk {

// The local wall clock on POSIX: the system's time of day in the player's
// time zone, as localtime_r gives it, to the millisecond.
class TPosixLocalClock final : public TLocalClock {
public:
    TDateTime LocalNow() override;
};

} // namespace zk
