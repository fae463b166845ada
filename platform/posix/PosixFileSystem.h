#pragma once
#include <cstdint>
#include <string_view>

#include "platform/SystemFiles.h"

namespace zk {

// The file system on POSIX.
//
// Attribute word: a directory is 16; a regular file is 32, plus 1 when its
// mode has no write bit at all, plus 2 when its name begins with "."; a FIFO,
// socket or device is 64.
//
// Links: a symbolic link is followed only when the player (the effective
// user) owns it, link after link, the rule Linux applies to links in shared
// folders. A link of anyone else is a file (32) that no open accepts, so that
// whoever may add entries to the program's folder cannot aim its writes at
// another file; a link that leads nowhere, or in a circle, is 64. Once the
// path is decided every open is made with O_NOFOLLOW.
//
// Sharing: reading takes a shared flock, creating an exclusive one, both
// without waiting, so that another handle on the file makes the open fail and
// the caller's retry loop runs. After the lock is taken the path must still
// name the locked file (device and inode), since a rename may have replaced
// it meanwhile; otherwise the open starts again. Creating needs write access
// to the file itself, as on Windows.
//
// Replacing: the first Write makes a temporary file beside the target, of
// mode 0600 under a unique name (".<name>.XXXXXX.tmp", O_EXCL), given the
// target's owner, group and permission bits before anything is renamed.
// Commit flushes it, renames it over the target and flushes the directory,
// so the target is always either the old or the new content. Temporary files
// of that target left by a crash are removed then, when they are regular
// files of the player's; nothing else of that pattern is touched. The lock
// stays on the old file until Commit returns: readers and writers that
// opened the path before the rename fail on the lock and, once it is free,
// find that the path names a new file and open that one. A missing target is
// created empty first so that there is a file to lock; it is removed again
// when the replacement is abandoned.
//
// In place: where no temporary file can be made beside the target (a folder
// the player may not write), where the target has more than one hard link,
// or where its owner or group could not be given to the temporary file, the
// new content is written in place through a journal (see TFileProtocol),
// kept in the first of these folders that is the player's alone (mode 0700,
// made when missing): $XDG_STATE_HOME/zorkubik or ~/.local/state/zorkubik,
// then /var/tmp/zorkubik-<uid> and /tmp/zorkubik-<uid>. Append writes at the
// end of the target itself, in append mode. The first of those folders is
// also the private folder of lines that wait for a later run.

// What a failure of a system call with that errno means to the player.
EFileFailure FailureOfErrno(int error);

// The attribute word of a path in the system's own bytes.
uint32_t PosixAttributes(const char* systemPath);
// True for the name of a temporary file that stands beside the file named
// target while it is replaced.
bool IsReplacementName(std::string_view name, std::string_view target);

} // namespace zk
