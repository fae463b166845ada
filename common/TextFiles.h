#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/FileSystem.h"
#include "common/LineList.h"

namespace zk {

class TRandom;
class THeld;

// The program's text files: reading, writing and appending whole files of
// lines through the file system, with up to 300 attempts to open and a wait
// drawn from the generator after each failure. Paths are Windows-1251 byte
// strings; the file system turns them into the system's own names. The
// program's own files lie in the directory it is given (the executable's).
class TTextFiles {
public:
    // Lines that cannot be written yet are kept in waitingDir, a folder of
    // the player's own that outlasts the program (empty: kept in memory).
    TTextFiles(TFileSystem& fs, TRandom& random, std::string programDir, std::string waitingDir = {});

    // The running executable's full path, as the file system reports it.
    std::string ProgramPath() const;
    // The directory of the program's files, without a trailing separator.
    const std::string& ProgramDir() const { return programDir_; }
    // The platform's path separator.
    char PathDelim() const { return fs_.PathDelim(); }
    // ProgramDir, the separator and the name.
    std::string ProgramFile(std::string_view name) const;
    // ProgramDir with "История.txt".
    std::string HistoryPath() const;

    bool FileExistsExact(std::string_view path);
    // False, the list keeping its lines, when the file was not read whole
    // (a read failed part-way, or there was no memory for it).
    bool LoadLines(TLineList& list, std::string_view path);
    bool SaveLines(const TLineList& list, std::string_view path);
    // Adds the line at the end of the file, after the lines still waiting
    // for that file, in their order: one write in the system's append mode,
    // flushed, so that another program's lines, written before or during it,
    // stay as they are. The file is never rewritten: its old breaks stay as
    // they are, and a last line without a break gets CR LF first. A line
    // that cannot be written now waits, kept in the waiting folder when
    // there is one (it outlives the program, and the next append of any run
    // writes it first), else in memory until WritePending.
    void AppendLine(std::string_view path, std::string_view line);
    // One more try of each file that has lines waiting (as the program
    // closes); false when some still wait.
    bool WritePending();
    // Lines that this run could not write, kept or not.
    size_t PendingLines() const;
    // What the player is told as the program closes with lines still
    // waiting, one paragraph per file; empty when none wait.
    std::string PendingNotice() const;
    // The file's lines handed over one by one, each in parts, as LoadLines
    // would split them, without the whole text in memory. True when the
    // file was read whole.
    using TLinePart = std::function<void(std::string_view part)>;
    using TLineEnd = std::function<void()>;
    bool ReadLines(std::string_view path, const TLinePart& part, const TLineEnd& end);
    // The file opened for reading, shared with other readers and writers,
    // with the same attempts as LoadLines; kNoHandle when it cannot be. The
    // caller reads it through Storage() and closes it.
    TFileSystem::THandle OpenForReading(std::string_view path);
    TFileSystem& Storage() { return fs_; }
    // Creates an empty file when no entry of that name exists; never empties
    // or replaces an existing one.
    void CreateFileIfMissing(std::string_view path);
    // True when the directory holds an entry of that name of any kind (file,
    // directory, FIFO...), whether or not FileExistsExact accepts it, and
    // when a folder that cannot be listed holds that exact name.
    bool NameTaken(std::string_view path);

private:
    // The path of the entry that the directory search finds for the path
    // (letter case aside) with an attribute word that passes the test: the
    // one of exactly that name when there is one.
    template <class Test>
    std::optional<std::string> FindEntry(std::string_view path, Test test);
    template <class Open>
    TFileSystem::THandle OpenWithRetry(Open open);
    // Writes the lines waiting for that path, the kept ones first, then the
    // ones in memory; false when they wait still.
    bool WritePendingOf(const std::string& path);
    // The lines at the end of the history, in one append; false when the
    // file cannot be held or written.
    bool AppendToHistory(const std::string& path, const std::vector<std::string>& lines);
    // The waiting file of that history in the waiting folder; empty without
    // a folder.
    std::string WaitingFileOf(const std::string& path) const;

    TFileSystem& fs_;
    TRandom& random_;
    std::string programDir_;
    std::string waitingDir_;
    // Lines not yet in their file nor in its waiting file: path, line.
    std::vector<std::pair<std::string, std::string>> pending_;
    // Files whose lines this run left in their waiting file, with how many.
    std::vector<std::pair<std::string, size_t>> kept_;
};

// The directory of the running executable, as the file system reports it.
std::string ExeDir(TFileSystem& fs);

} // namespace zk
