#pragma once
#include <string>
#include <string_view>

#include "common/LineList.h"

namespace zk {

// Paths are Windows-1251 byte strings; the file-system layer turns them into
// the system's own names.
std::string ProgramPath();
std::string ProgramDir();
// The platform's path separator.
char PathDelim();
// ProgramDir, the separator and the name.
std::string ProgramFile(std::string_view name);

bool FileExistsExact(std::string_view path);
bool LoadLines(TLineList& list, std::string_view path);
bool SaveLines(const TLineList& list, std::string_view path);
void AppendLine(std::string_view path, std::string_view line);
// Creates an empty file when no entry of that name exists; never empties or
// replaces an existing one.
void CreateFileIfMissing(std::string_view path);
// True when the directory holds an entry of that name of any kind (file,
// directory, FIFO...), whether or not FileExistsExact accepts it.
bool NameTaken(std::string_view path);

// Tests point the program's directory at a temporary one; an empty text
// goes back to the executable's own directory.
void SetProgramDirForTests(std::string dir);

} // namespace zk
