#pragma once
#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace zk {

// The path calls of the POSIX file layer for paths of any length. A path
// shorter than PATH_MAX goes to the system's call of that name as it is; a
// longer one is entered
// through folder descriptors, a piece at a time, each piece shorter than
// PATH_MAX and ending at a "/", so that the system follows its links and
// ".." parts as it would for a short one. Each gives what the call it is
// named after gives, errno included.
int OpenPath(const std::string& path, int flags, mode_t mode = 0);
int LstatPath(const std::string& path, struct stat* st);
int StatPath(const std::string& path, struct stat* st);
ssize_t ReadlinkPath(const std::string& path, char* buffer, size_t size);
int UnlinkPath(const std::string& path);
int RenamePath(const std::string& from, const std::string& to);
int MkdirPath(const std::string& path, mode_t mode);
int AccessPath(const std::string& path, int mode);
int ChdirPath(const std::string& path);
DIR* OpenDirPath(const std::string& path);

// A new file of mode 0600 made with O_EXCL under the name, its run of six
// "X" before the last suffixLength characters replaced by letters and
// digits drawn anew until the name is free; the name then holds them.
int CreateUnique(std::string& name, size_t suffixLength);

} // namespace zk
