#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "common/FileSystem.h"

namespace zk {

class TTextFiles;

// The game's own files, which nothing the player asks for from the game
// (an export, an option) ever writes over: the settings and the history of
// the folder it writes, and those of a read-only copy's stored folder that
// it reads.
enum class EGameFile { kSettings, kHistory };
struct TGameFile {
    std::string Path;
    EGameFile Kind = EGameFile::kHistory;
};

// The settings and history in the files' folder, then the stored ones
// (each left out when its path is empty).
std::vector<TGameFile> GameFiles(const TTextFiles& files, std::string_view storedSettings,
                                 std::string_view storedHistory);

// Which of the files the path names, compared by identity, so that a link,
// a hard link or another spelling of the name is caught as well; nullptr
// when it is none of them, or when nothing is there.
const TGameFile* GameFileAt(TFileSystem& fs, std::string_view path, const std::vector<TGameFile>& files);

// The same for a file held open through the handle. cannotTell is set when
// the held file's identity, or that of one of the files that is there,
// cannot be read: then nothing proves that the held file is not that one.
const TGameFile* GameFileHeld(TFileSystem& fs, TFileSystem::THandle h, const std::vector<TGameFile>& files,
                              bool& cannotTell);

// What the file is to the player, for messages: «файл истории игры».
std::string GameFileName(EGameFile kind);
// The reason of a failure as a phrase that follows a colon: «нет места на
// диске».
std::string FailureText(EFileFailure failure);

} // namespace zk
