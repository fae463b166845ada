/*
 * One sigaction call changes how the whole process, all its threads included, takes the signal.
 */
#include "platform/ErrorMode.h"

#include <csignal>

namespace zk {

void FailCriticalErrors() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
}

} // namespace zk
