#pragma once
#include <string>

#include "common/LineList.h"

namespace zk {

std::string& SettingsPath();
TLineList& SettingsList();
std::string HistoryPath(); // ProgramDir with "История.txt"

void RewriteSettingsFile();
void ReadSettings(); // may throw EConvertError
void SaveSettings();

} // namespace zk
