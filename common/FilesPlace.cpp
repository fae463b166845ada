/*
 * Picks the folder for the program's files through a fixed order of tests that stops at the first
 * one that fits. The overload that takes a plain text wraps it in a function and calls the other,
 * so both choose alike. The folder is asked of that function only in the installed case and after
 * the program's own folder has failed.
 */
#include "common/FilesPlace.h"

namespace zk {

namespace {

std::string Join(const TFolderAccess& folders, std::string_view dir, std::string_view name) {
    std::string path(dir);
    path += folders.PathDelim();
    path += name;
    return path;
}

bool FilesWritableIn(TFolderAccess& folders, std::string_view dir, const std::vector<std::string>& names) {
    // The names matter only when nothing can be created here: then one missing or unwritable file
    // refuses the folder.
    if (folders.CanCreateIn(dir)) return true;
    for (const std::string& name : names)
        if (!folders.CanWriteFile(Join(folders, dir, name))) return false;
    return true;
}

} // namespace

std::string TFilesPlace::StoredFile(const TFolderAccess& folders, std::string_view name) const {
    return StoredDir.empty() ? std::string() : Join(folders, StoredDir, name);
}

TFilesPlace ChooseFilesPlace(TFolderAccess& folders, std::string_view programDir, std::string_view installedDir,
                             const std::function<std::string()>& dataDirOf, const std::vector<std::string>& names) {
    const bool installed = !installedDir.empty() && folders.SameDir(programDir, installedDir);
    if (installed) {
        const std::string dataDir = dataDirOf();
        if (!dataDir.empty()) folders.MakeDirs(dataDir);
        return {dataDir, ""};
    }
    if (FilesWritableIn(folders, programDir, names)) return {std::string(programDir), ""};
    const std::string dataDir = dataDirOf();
    if (folders.MakeDirs(dataDir)) return {dataDir, std::string(programDir)};
    return {std::string(programDir), ""};
}

TFilesPlace ChooseFilesPlace(TFolderAccess& folders, std::string_view programDir, std::string_view installedDir,
                             std::string_view dataDir, const std::vector<std::string>& names) {
    // The lambda holds a view, not a copy, which is enough because it is called before this call
    // returns.
    return ChooseFilesPlace(
        folders, programDir, installedDir, [dataDir] { return std::string(dataDir); }, names);
}

} // namespace zk
