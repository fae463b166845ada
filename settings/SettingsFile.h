#pragma once
#include <string>

#include "common/LineList.h"

namespace zk {

class TTextFiles;
struct TGameSettings;

// The settings file, "Программа.ini" in the program's directory, and its
// lines as kept in memory for the whole run. Making it rewrites the file
// into its layout (RewriteSettingsFile), so that the path and the lines are
// in place before anything can read or save them.
class TSettingsFile {
public:
    TSettingsFile(TTextFiles& files, TGameSettings& settings);
    TSettingsFile(const TSettingsFile&) = delete;
    TSettingsFile& operator=(const TSettingsFile&) = delete;

    // Fills the settings from the lines; may throw EConvertError.
    void ReadSettings();
    // Writes the settings into the lines and saves the file.
    void SaveSettings();

    const std::string& SettingsPath() const { return path_; }
    const TLineList& SettingsList() const { return list_; }

private:
    void RewriteSettingsFile();

    TTextFiles& files_;
    TGameSettings& settings_;
    std::string path_;
    TLineList list_;
};

} // namespace zk
