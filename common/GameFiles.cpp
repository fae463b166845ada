/*
 * Lists the settings and history files, tests a path or an open handle against that list, and
 * words the messages about them. Both tests compare volume and file number, not path text. They
 * return a pointer into the caller's vector, which must outlive that pointer and stay unchanged
 * meanwhile.
 */
#include "common/GameFiles.h"

#include "common/Cp1251.h"
#include "common/TextFiles.h"

namespace zk {

std::vector<TGameFile> GameFiles(const TTextFiles& files, std::string_view storedSettings,
                                 std::string_view storedHistory) {
    std::vector<TGameFile> found{{files.ProgramFile(W("Программа.ini")), EGameFile::kSettings},
                                 {files.HistoryPath(), EGameFile::kHistory}};
    if (!storedSettings.empty()) found.push_back({std::string(storedSettings), EGameFile::kSettings});
    if (!storedHistory.empty()) found.push_back({std::string(storedHistory), EGameFile::kHistory});
    return found;
}

const TGameFile* GameFileAt(TFileSystem& fs, std::string_view path, const std::vector<TGameFile>& files) {
    TFileIdentity target;
    if (!fs.Identify(path, target)) return nullptr;
    for (const TGameFile& file : files) {
        TFileIdentity own;
        // A listed file that cannot be identified is passed over here; GameFileHeld is the one
        // that reports such a case.
        if (fs.Identify(file.Path, own) && own == target) return &file;
    }
    return nullptr;
}

const TGameFile* GameFileHeld(TFileSystem& fs, TFileSystem::THandle h, const std::vector<TGameFile>& files,
                              bool& cannotTell) {
    cannotTell = false;
    TFileStamp held;
    if (!fs.Stamp(h, held)) {
        cannotTell = true;
        return nullptr;
    }
    // Taken from the handle, so it stands for the file really opened, even if the path it was
    // opened by now names another.
    const TFileIdentity target{held.Volume, held.File};
    for (const TGameFile& file : files) {
        TFileIdentity own;
        if (fs.Identify(file.Path, own)) {
            if (own == target) return &file;
        } else if (fs.NameExists(file.Path)) {
            // The loop goes on, as a later file may still match; the flag can then be true beside
            // a found file. A listed file that is simply absent does not set it.
            cannotTell = true;
        }
    }
    return nullptr;
}

std::string GameFileName(EGameFile kind) {
    return kind == EGameFile::kSettings ? W("файл настроек игры") : W("файл истории игры");
}

std::string FailureText(EFileFailure failure) {
    switch (failure) {
    case EFileFailure::kNoSpace:
        return W("нет места на диске");
    case EFileFailure::kNoAccess:
        return W("нет доступа");
    case EFileFailure::kIsFolder:
        return W("это папка");
    case EFileFailure::kNotFound:
        return W("путь не найден");
    case EFileFailure::kBusy:
        return W("файл занят другой программой");
    case EFileFailure::kReadOnly:
        return W("только для чтения");
    case EFileFailure::kHidden:
        return W("скрытый файл");
    case EFileFailure::kNotAFile:
        return W("это не обычный файл");
    case EFileFailure::kNone:
    case EFileFailure::kOther:
        break;
    }
    return W("ошибка системы");
}

} // namespace zk
