#pragma once
#include <string>
#include <string_view>

#include "common/FilesPlace.h"

namespace zk {

// The folder checks on Windows, for the running user: each one asks the
// system by doing what it asks about (opening, creating), so that access
// rights, the read-only attribute and a read-only medium all count.
class TWin32FolderAccess : public TFolderAccess {
public:
    char PathDelim() const override { return '\\'; }
    bool SameDir(std::string_view a, std::string_view b) override;
    bool CanCreateIn(std::string_view dir) override;
    bool CanWriteFile(std::string_view path) override;
    bool MakeDirs(std::string_view dir) override;
};

// The player's data folder for the program (Windows-1251): name in the
// user's roaming application data folder; empty when the user has none.
std::string UserDataDir(std::string_view name);

} // namespace zk
