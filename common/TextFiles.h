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
    TTextFiles(TFileSystem& fs, TRandom& random, std::string programDir);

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
    // Adds the line at the end of the file, after the lines kept from calls
    // that could not write theirs, in their order. A file already in the
    // form that the line list's rewrite gives grows in place; any other is
    // rewritten whole, lone CR and LF breaks becoming CR LF. A line that
    // cannot be written now is kept for the next call and for WritePending.
    void AppendLine(std::string_view path, std::string_view line);
    // Looks through the next part of the file, at most that many bytes of
    // it (one attempt to open it, for reading), so that once all of it is
    // known the next append need not, as after an append in place; true
    // while there is more to look through. What was looked through counts
    // only while nothing touches the file: a file that another program or
    // copy touches in between ends the learning, and the next append looks
    // through all of it. An append made before the learning ends looks
    // through only what is not known yet. Start-up learns the history this
    // way in steps while the splash stands still, so that the arrival line
    // costs no more than any later one and no step holds the window up.
    bool LearnFile(std::string_view path, int64_t most = kLearnPiece);
    // The bytes of one step of that learning: a few milliseconds' work.
    static constexpr int64_t kLearnPiece = int64_t{16} << 20;
    // How long after the splash is shown start-up begins to learn the
    // history: after its first frame, well before the game window.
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
    // Writes the kept lines of that path; false when they stay kept.
    bool WritePendingOf(const std::string& path);
    bool AppendText(THeld& held, const std::string& target, const std::vector<std::string_view>& lines);
    // The form of the held file: what is known of it when nothing has
    // touched the file since, with the bytes after that looked through, or
    // else what a pass over all of it shows; nothing when a read fails.
    std::optional<TTextShape> ShapeOf(TFileSystem::THandle h, const std::string& target);
    // Feeds the held file's bytes from the position on to the form, at most
    // that many, up to its end or its first NUL byte; false when a read
    // fails.
    bool Feed(TFileSystem::THandle h, TTextShape& shape, int64_t& at, int64_t most);

    TFileSystem& fs_;
    TRandom& random_;
    std::string programDir_;
    std::vector<std::pair<std::string, std::string>> pending_; // path, line
    // What is known of one file: the entry, its stamp when it was last
    // looked at or appended to, and the form of its first bytes (all of them
    // after an append in place, those looked through so far while learning).
    struct TKnownFile {
        std::string target;
        TFileStamp stamp;
        TTextShape shape;
        int64_t length = 0;
    };
    std::optional<TKnownFile> known_;
};

// The directory of the running executable, as the file system reports it.
std::string ExeDir(TFileSystem& fs);

} // namespace zk
