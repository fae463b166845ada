#pragma once
#include <optional>
#include <string>

#include "common/LineList.h"
#include "settings/Settings.h"

namespace zk {

class TTextFiles;

// The settings file, "Программа.ini" in the program's directory, and its
// lines as kept in memory for the whole run. Making it rewrites the file
// into its layout (RewriteSettingsFile), so that the path and the lines are
// in place before anything can read or save them.
//
// storedPath names the settings that a copy of the program carries beside
// itself in a folder it cannot write (empty when there are none to carry):
// while the program's own file does not exist yet, the rewrite starts from
// those, reading them and never writing there, so that the player's stored
// values come along into the data folder.
class TSettingsFile {
public:
    TSettingsFile(TTextFiles& files, TGameSettings& settings, std::string storedPath = {});
    TSettingsFile(const TSettingsFile&) = delete;
    TSettingsFile& operator=(const TSettingsFile&) = delete;

    // Fills the settings from the lines; may throw EConvertError.
    void ReadSettings();
    // Writes the settings into the lines and saves the file. While the file
    // that exists has not been read, it is read first; if it still cannot
    // be, it is left as it is.
    void SaveSettings();
    // When the file existed but could not be read at start, reads it now
    // and, if that succeeds, rewrites it into its layout and fills the
    // settings from it (ReadSettings, so it may throw EConvertError), so
    // that the parameters dialog shows and saves what is stored. True when
    // the settings were filled.
    bool ReloadIfUnread();
    // The file existed and has not been read yet.
    bool Unread() const { return unread_; }

    const std::string& SettingsPath() const { return path_; }
    // The stored settings that the rewrite may start from; empty for none.
    const std::string& StoredPath() const { return storedPath_; }
    const TLineList& SettingsList() const { return list_; }

private:
    void RewriteSettingsFile();
    // Reads the file's key lines into the layout; true when it was read.
    bool LoadLayout(const std::string& path);

    TTextFiles& files_;
    TGameSettings& settings_;
    std::string path_;
    std::string storedPath_;
    TLineList list_;
    bool unread_ = false;
};

// The settings a start would read from the files as they are now, writing
// nothing: the program's own file, or while there is none the stored one,
// a missing key or file giving the default. None when the file there cannot
// be read or holds a value that is not a number.
std::optional<TGameSettings> PeekSettings(TTextFiles& files, const std::string& storedPath);

} // namespace zk
