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
    // False, the list keeping its lines, when the file was not read whole
    // (a read failed part-way, or there was no memory for it).
    bool LoadLines(TLineList& list, std::string_view path);
    bool SaveLines(const TLineList& list, std::string_view path);
    // Adds the line at the end of the file, after the lines kept from calls
    // that could not write theirs, in their order. A file already in the
    // form that the line list's rewrite gives grows in place; any other is
    // rewritten whole, lone CR and LF breaks becoming CR LF. A line that
    // cannot be written now is kept for the next call and for WritePending.
    void AppendLine(std::string_view path, std::string_view line);
    // Looks through the file once (one attempt to open it, for reading), so
    // that the next append finds it known and need not, as after an append
    // in place; a file that another program or copy touches in between is
    // looked through again by that append. Start-up learns the history this
    // way while the splash stands still, so that the arrival line costs no
    // more than any later one.
    void LearnFile(std::string_view path);
    // How long after the splash is shown start-up learns the history: after
    // its first frame, well before the game window.
    static constexpr int kLearnHistoryAfterMs = 1000;
    // Writes the kept lines (one more try of each file, as the program
    // closes); false when some are still kept.
    bool WritePending();
    // Lines still waiting to be written.
    size_t PendingLines() const { return pending_.size(); }
    // The file's lines handed over one by one, each in parts, as LoadLines
    // would split them, without the whole text in memory. True when the
    // file was read whole.
    using TLinePart = std::function<void(std::string_view part)>;
    using TLineEnd = std::function<void()>;
    bool ReadLines(std::string_view path, const TLinePart& part, const TLineEnd& end);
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
    // Writes the kept lines of that path; false when they stay kept.
    bool WritePendingOf(const std::string& path);
    bool AppendText(THeld& held, const std::string& target, const std::vector<std::string_view>& lines);
    // The form of the held file: what the last append left when nothing has
    // touched the file since, or else what a pass over all of it shows;
    // nothing when a read fails.
    std::optional<TTextShape> ShapeOf(TFileSystem::THandle h, const std::string& target);

    TFileSystem& fs_;
    TRandom& random_;
    std::string programDir_;
    std::vector<std::pair<std::string, std::string>> pending_; // path, line
    // What the last append in place left: the entry it went to, the file's
    // stamp right after it, and the form of everything the file then held.
    struct TKnownFile {
        std::string target;
        TFileStamp stamp;
        TTextShape shape;
    };
    std::optional<TKnownFile> known_;
};

// The directory of the running executable, as the file system reports it.
std::string ExeDir(TFileSystem& fs);

} // namespace zk
