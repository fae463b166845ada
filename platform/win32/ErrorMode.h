#pragma once

namespace zk {

// Tells Windows not to show its own boxes for critical errors (a drive
// without a medium) or for a file it cannot find when loading, and to report
// them to the program as failed calls instead. Called once at start-up.
void FailCriticalErrors();

} // namespace zk
