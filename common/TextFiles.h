#pragma once
#include <string>
#include <string_view>

#include "common/FileSystem.h"
#include "common/LineList.h"

namespace zk {

class TRandom;

// The platform's path separator.
char PathDelim();

// The program's text files: reading, writing and appending whole files of
// lines through the file system, with up to 300 attempts to open and a wait
// drawn from the generator after each failure. Paths are Windows-1251 byte
// strings; the file system turns them into the system's own names. The
// program's own files lie in the directory it is given (the executable's).
class TTextFiles {
public:
    TTextFiles(TFileSystem& fs, TRandom& random, std::string programDir);

    // The running executable's full path, as the file system reports it.
    std::string ProgramPath() const;
    // The directory of the program's files, without a trailing separator.
    const std::string& ProgramDir() const { return programDir_; }
    // ProgramDir, the separator and the name.
    std::string ProgramFile(std::string_view name) const;
    // ProgramDir with "История.txt".
    std::string HistoryPath() const;

    bool FileExistsExact(std::string_view path);
    bool LoadLines(TLineList& list, std::string_view path);
    bool SaveLines(const TLineList& list, std::string_view path);
    void AppendLine(std::string_view path, std::string_view line);
    // Creates an empty file when no entry of that name exists; never empties
    // or replaces an existing one.
    void CreateFileIfMissing(std::string_view path);
    // True when the directory holds an entry of that name of any kind (file,
    // directory, FIFO...), whether or not FileExistsExact accepts it.
    bool NameTaken(std::string_view path);

private:
    template <class Test>
    bool FindEntry(std::string_view path, Test test);
    template <class Open>
    TFileSystem::THandle OpenWithRetry(Open open);

    TFileSystem& fs_;
    TRandom& random_;
    std::string programDir_;
};

// The directory of the running executable, as the file system reports it.
std::string ExeDir(TFileSystem& fs);

} // namespace zk
