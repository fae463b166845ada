#pragma once
#include <windows.h>

#include <string>

#include "platform/SystemFiles.h"

namespace zk {

// The file system on Windows, through the wide-character calls.
//
// Attribute word: the entry's own, as the directory search reports it. A
// reparse point (a link) carries its bit, which no accepted word has.
//
// Sharing: reading opens with FILE_SHARE_READ | FILE_SHARE_WRITE; creating
// holds the target (read and write access, which a read-only file refuses)
// shared with nobody, so that no other reader or writer can open it
// meanwhile. Another handle on the file, of this program or another,
// makes the open fail and the caller's retry loop run.
//
// Replacing: the first Write makes a temporary file of a unique name beside
// the target ("~<name>.<16 hex digits>.tmp"), held open (shared for
// deletion alone, which the move needs) until it has taken the target's
// place. Commit flushes it with FlushFileBuffers, lets go of
// the target (Windows moves nothing over a file that is open) and moves it
// over the target with MoveFileExW (MOVEFILE_REPLACE_EXISTING |
// MOVEFILE_WRITE_THROUGH), so the target is always either the old or the new
// content. A writer that takes the target while another one's temporary
// file is still open gives way, as if the target were held. Temporary files
// of that pattern that a killed writer of the same user left are removed by
// the next writer; nothing else is touched. A missing target is created
// empty first, to have a file to hold; it is deleted again when the
// replacement is abandoned.
//
// In place: where no temporary file can be made beside the target (a folder
// the player may not add files to) or the target has more than one name
// (hard links, which a move would part), the new content is written in
// place through a journal (see TFileProtocol) kept in "Зоркубик" in the
// user's local application data folder (%LOCALAPPDATA%), which the system's
// storage cleaning leaves alone, and which must be a real folder of the
// player's own; one left in "zorkubik-journal" of the folder for temporary
// files is still finished. The first of those folders is also the private
// folder of lines that wait for a later run. Append writes at the end of the
// target itself.
//
// Links: a reparse point (a symbolic link or a junction) is followed, for
// reading and for replacing, only when it is the player's own, to the file
// the system resolves it to, which must be no reparse point itself; another
// user's, or one whose owner cannot be read, is refused, as a link is on
// Linux. A link that the system does not mark (a Unix one under Wine) is
// refused outright. A name like "CON" that opens a device, or a directory,
// is refused.

// What a failure of a call with that error means to the player.
EFileFailure FailureOfError(DWORD error);

} // namespace zk
