/*
 * Replaces the process's whole error mode, which child processes inherit by default.
 */
#include "platform/ErrorMode.h"

#include <windows.h>

namespace zk {

void FailCriticalErrors() { SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX); }

} // namespace zk
