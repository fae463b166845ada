#pragma once
#include <string>
#include <string_view>

#include "common/FilesPlace.h"

namespace zk {

// The folder checks of the system the program runs on, for the user it runs
// as. On POSIX for the effective user: root may create files in any folder
// it can reach, a read-only file system refuses everyone. On Windows each
// one asks the system by doing what it asks about (opening, creating), so
// that access rights, the read-only attribute and a read-only medium all
// count.
class TSystemFolderAccess final : public TFolderAccess {
public:
    char PathDelim() const override;
    bool SameDir(std::string_view a, std::string_view b) override;
    bool CanCreateIn(std::string_view dir) override;
    bool CanWriteFile(std::string_view path) override;
    bool MakeDirs(std::string_view dir) override;
};

// The player's data folder for the program (Windows-1251), empty when the
// user has none. On POSIX: name under $XDG_DATA_HOME when that is an
// absolute path, otherwise under ~/.local/share, the home folder being $HOME
// when that is an absolute path and the user's own entry in the password
// database otherwise. On Windows: name in the user's roaming application
// data folder.
std::string UserDataDir(std::string_view name);

} // namespace zk
