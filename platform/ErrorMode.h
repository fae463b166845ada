#pragma once

namespace zk {

// Makes conditions that the system would otherwise handle on its own reach
// the program as failed calls; called once at start-up. On POSIX that is a
// write beyond the file-size limit: its signal (SIGXFSZ) would end the
// process, so it is ignored, and the write fails with EFBIG, which the file
// routines report like any other failed write. On Windows it is the
// system's own boxes for critical errors (a drive without a medium) and for
// a file it cannot find when loading.
void FailCriticalErrors();

} // namespace zk
