#pragma once
#include <string>
#include <string_view>

#include "common/FilesPlace.h"

namespace zk {

// The folder checks on POSIX, for the process's effective user: root may
// create files in any folder it can reach, a read-only file system refuses
// everyone.
class TPosixFolderAccess : public TFolderAccess {
public:
    char PathDelim() const override { return '/'; }
    bool SameDir(std::string_view a, std::string_view b) override;
    bool CanCreateIn(std::string_view dir) override;
    bool CanWriteFile(std::string_view path) override;
    bool MakeDirs(std::string_view dir) override;
};

// The player's data folder for the program (Windows-1251): name under
// $XDG_DATA_HOME when that is an absolute path, otherwise under
// ~/.local/share, the home folder being $HOME when that is an absolute path
// and the user's own entry in the password database otherwise.
std::string UserDataDir(std::string_view name);

} // namespace zk
