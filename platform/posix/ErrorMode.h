#pragma once

namespace zk {

// Makes conditions that the system would otherwise handle on its own reach
// the program as failed calls. On POSIX that is a write beyond the file-size
// limit: its signal (SIGXFSZ) would end the process, so it is ignored, and
// the write fails with EFBIG, which the file routines report like any other
// failed write. Called once at start-up.
void FailCriticalErrors();

} // namespace zk
