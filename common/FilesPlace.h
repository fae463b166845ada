#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

// What choosing the folder of the program's files needs to know of the
// system. Paths are Windows-1251, like every path in the core.
class TFolderAccess {
public:
    virtual ~TFolderAccess() = default;
    // The separator of the folders of a path.
    virtual char PathDelim() const = 0;
    // True when both paths name the same existing directory.
    virtual bool SameDir(std::string_view a, std::string_view b) = 0;
    // True when this process may create files in the directory.
    virtual bool CanCreateIn(std::string_view dir) = 0;
    // True when the file exists and this process may write it.
    virtual bool CanWriteFile(std::string_view path) = 0;
    // Creates the directory and any missing parents, each new one for this
    // user alone; true when the directory exists afterwards.
    virtual bool MakeDirs(std::string_view dir) = 0;
};

// Where the program's files are kept, chosen once at start.
struct TFilesPlace {
    // The folder that holds the program's files.
    std::string Dir;
    // The program's own folder when the files are kept in the data folder
    // only because that folder cannot be written (a read-only copy): the
    // files stored there are read, and never written. Empty otherwise.
    std::string StoredDir;

    // A stored file's full path in StoredDir (with the folders' separator),
    // or an empty text without one.
    std::string StoredFile(const TFolderAccess& folders, std::string_view name) const;
};

// The folder that holds the program's files (names), chosen once at start:
// - the player's data folder (dataDir, an absolute path) when the program
//   runs from its installed folder (installedDir; empty for a build that is
//   never installed), so that an installed program, root's run included,
//   never writes there, even when the data folder cannot be made (and an
//   empty text when the player has no data folder at all);
// - otherwise the program's own folder, where a copy carried anywhere keeps
//   its files beside itself: when it may create files there, or when every
//   one of the files is there already and may be written;
// - otherwise the data folder, so that a copy in a folder the player cannot
//   write keeps its settings and history all the same (with the program's
//   folder as StoredDir);
// - the program's folder as the last resort, when the data folder cannot be
//   made.
TFilesPlace ChooseFilesPlace(TFolderAccess& folders, std::string_view programDir, std::string_view installedDir,
                             std::string_view dataDir, const std::vector<std::string>& names);
// The same, with the data folder asked of dataDir only when the choice needs
// it (where finding it costs a library of its own to load).
TFilesPlace ChooseFilesPlace(TFolderAccess& folders, std::string_view programDir, std::string_view installedDir,
                             const std::function<std::string()>& dataDir, const std::vector<std::string>& names);

} // namespace zk
