#include "common/TextFiles.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>

#include "common/Cp1251.h"
#include "tests/platform/file_test_support.h"
#include "tests/common/line_list_support.h"

using namespace zk;
using namespace zk::test;
using namespace std::string_literals;
using Lines = std::vector<std::string>;

namespace {

std::string Cwd() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}

TLineList Of(const Lines& lines) { return ListOf(lines); }

// A child process that holds an exclusive lock on a file until the returned
// pipe is closed.
struct TLockHolder {
    pid_t pid = -1;
    int release = -1;
    explicit TLockHolder(const std::string& sysPath) {
        int ready[2], done[2];
        if (pipe(ready) != 0 || pipe(done) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(done[1]);
            close(ready[0]);
            const int fd = open(sysPath.c_str(), O_RDONLY);
            char c = flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
            if (write(ready[1], &c, 1) != 1) _exit(1);
            if (read(done[0], &c, 1) < 0) _exit(1);
            _exit(0);
        }
        close(ready[1]);
        close(done[0]);
        release = done[1];
        char c = 0;
        if (read(ready[0], &c, 1) != 1 || c != 'y') pid = -1;
        close(ready[0]);
    }
    ~TLockHolder() {
        close(release);
        if (pid > 0) waitpid(pid, nullptr, 0);
    }
};

} // namespace

class TextFiles : public ::testing::Test {
protected:
    TTempDir dir;
    TCountingFiles files;
    TCountingFileSystem& fs = files.fs;
    std::string File(const std::string& utf8Name) const { return dir.Path(utf8Name); }
};

TEST_F(TextFiles, LoadLinesSplitsTheFileAndStopsAtNul) {
    struct Row {
        std::optional<std::string> bytes; // nothing: no file
        bool result;
        Lines lines;
    } rows[] = {
        {std::nullopt, false, {}},
        {"", true, {}},
        {"a\r\nb", true, {"a", "b"}},
        {"a\rb\nc\r\n", true, {"a", "b", "c"}},
        {"ab\0cd\r\nef"s, true, {"ab"}},
        {"\n\n", true, {"", ""}},
    };
    for (const auto& r : rows) {
        const std::string name = "f.txt";
        std::filesystem::remove(dir.Sys(name));
        if (r.bytes) WriteBytes(dir.Sys(name), *r.bytes);
        TLineList list = Of({"old"});
        EXPECT_EQ(files.LoadLines(list, File(name)), r.result) << r.bytes.value_or("<none>");
        EXPECT_EQ(LinesOf(list), r.lines) << r.bytes.value_or("<none>");
    }
}

TEST_F(TextFiles, SaveLinesWritesCrLfAfterEveryLineAndEndsAtNul) {
    struct Row {
        Lines lines;
        std::string bytes;
    } rows[] = {
        {{}, ""},
        {{"x", ""}, "x\r\n\r\n"},
        {{"a", "b\0c"s, "d"}, "a\r\nb"},
        {{W("Победа")}, W("Победа") + "\r\n"},
    };
    for (const auto& r : rows) {
        WriteBytes(dir.Sys("f.txt"), "old content that is longer\r\n");
        EXPECT_TRUE(files.SaveLines(Of(r.lines), File("f.txt")));
        EXPECT_EQ(ReadBytes(dir.Sys("f.txt")), r.bytes);
    }
    EXPECT_EQ(fs.opens, 4);
    EXPECT_TRUE(TemporaryFilesIn(dir.Sys()).empty());
}

TEST_F(TextFiles, LinesAcrossThePieceBoundaryComeOutWhole) {
    // The first read ends inside "bcdef" and, in the second file, between CR and LF.
    for (size_t pad : {61440u - 3u, 61440u - 1u}) {
        const std::string first(pad, 'a');
        WriteBytes(dir.Sys("big.txt"), first + "bcdef\r\nz\r\n");
        TLineList list;
        ASSERT_TRUE(files.LoadLines(list, File("big.txt")));
        EXPECT_EQ(LinesOf(list), (Lines{first + "bcdef", "z"}));
    }
    // Three and a half pieces written and read back byte for byte.
    Lines many;
    for (int i = 0; i < 9000; ++i) many.push_back("line " + std::to_string(i) + " of the list");
    const TLineList list = Of(many);
    ASSERT_TRUE(files.SaveLines(list, File("big.txt")));
    EXPECT_EQ(ReadBytes(dir.Sys("big.txt")), list.Text());
    TLineList back;
    ASSERT_TRUE(files.LoadLines(back, File("big.txt")));
    EXPECT_EQ(LinesOf(back), many);
}

TEST_F(TextFiles, AppendLineAddsTheLineAndKeepsEverythingTheFileHeld) {
    struct Row {
        std::optional<std::string> before;
        std::string after;
        std::string line = "new";
    } rows[] = {
        {std::nullopt, "new\r\n"},
        {"", "new\r\n"},
        {"x\r\n", "x\r\nnew\r\n"},
        {"a", "a\r\nnew\r\n"},
        {"a\rb\nc", "a\r\nb\r\nc\r\nnew\r\n"},
        {"a\r\n\r", "a\r\n\r\nnew\r\n"},
        // A NUL would end the line list there: the whole content stays.
        {"ab\0cd\r\nef"s, "ab\0cd\r\nef\r\nnew\r\n"s},
        {"ab\0\r\n"s, "ab\0\r\nnew\r\n"s},
        // A NUL in the line ends the writing, before the line's CR LF.
        {"x\r\n", "x\r\nab", "ab\0cd"s},
        {"a\rb", "a\r\nb\r\n", "\0"s},
    };
    for (const auto& r : rows) {
        std::filesystem::remove(dir.Sys("h.txt"));
        if (r.before) WriteBytes(dir.Sys("h.txt"), *r.before);
        files.AppendLine(File("h.txt"), r.line);
        EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), r.after) << r.before.value_or("<none>");
    }
}

TEST_F(TextFiles, FileExistsExactComparesWholeNamesLetterCaseAside) {
    WriteBytes(dir.Sys("Memo.txt"), "m");
    WriteBytes(dir.Sys("Программа.ini"), "p");
    WriteBytes(dir.Sys("Ёлка.txt"), "e");
    WriteBytes(dir.Sys("ro.txt"), "r");
    chmod(dir.Sys("ro.txt").c_str(), 0444);
    WriteBytes(dir.Sys(".hidden.txt"), "h");
    std::filesystem::create_directory(dir.Sys("sub"));
    mkfifo(dir.Sys("pipe").c_str(), 0666);
    symlink("Memo.txt", dir.Sys("link.txt").c_str());
    symlink("nowhere", dir.Sys("dangling.txt").c_str());
    struct Row {
        const char* name;
        bool exists;
    } rows[] = {
        {"Memo.txt", true},
        {"mEMO.TXT", true},
        {"ПРОГРАММА.INI", true},
        {"программа.ini", true},
        {"ЁЛКА.txt", true},
        {"ёлка.txt", false},
        {"ro.txt", true},
        {".hidden.txt", true},
        {"link.txt", true},
        {"sub", false},
        {"pipe", false},
        {"dangling.txt", false},
        {"M*.txt", false},
        {"Memo.tx?", false},
        {"*", false},
        {"Memo", false},
        {"emo.txt", false},
        {"missing.txt", false},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(files.FileExistsExact(File(r.name)), r.exists) << r.name;
        EXPECT_EQ(Cwd(), dir.Sys()) << r.name;
    }
    // A path that ends in the separator names nothing.
    EXPECT_FALSE(files.FileExistsExact(dir.Path() + "/"));
    EXPECT_EQ(Cwd(), dir.Sys());
    // A directory that does not exist leaves the current directory alone.
    EXPECT_FALSE(files.FileExistsExact(dir.Path("nosuchdir") + "/Memo.txt"));
    EXPECT_EQ(Cwd(), dir.Sys());
    // A bare name looks in the root directory and leaves the process there.
    EXPECT_FALSE(files.FileExistsExact("zk-no-such-file.txt"));
    EXPECT_EQ(Cwd(), "/");
}

TEST_F(TextFiles, NameTakenSeesEntriesOfEveryKind) {
    std::filesystem::create_directory(dir.Sys("sub"));
    mkfifo(dir.Sys("pipe").c_str(), 0666);
    WriteBytes(dir.Sys("Файл.txt"), "");
    for (const char* name : {"sub", "pipe", "ФАЙЛ.txt"}) EXPECT_TRUE(files.NameTaken(File(name))) << name;
    for (const char* name : {"other", "su*"}) EXPECT_FALSE(files.NameTaken(File(name))) << name;
    EXPECT_FALSE(files.NameTaken(dir.Path() + "/"));
}

TEST_F(TextFiles, CreateFileIfMissingNeverEmptiesAnything) {
    files.CreateFileIfMissing(File("История.txt"));
    EXPECT_EQ(ReadBytes(dir.Sys("История.txt")), "");
    WriteBytes(dir.Sys("История.txt"), "kept\r\n");
    files.CreateFileIfMissing(File("История.txt"));
    files.CreateFileIfMissing(File("ИСТОРИЯ.TXT")); // the same file, letter case aside
    EXPECT_EQ(ReadBytes(dir.Sys("История.txt")), "kept\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.Sys("ИСТОРИЯ.TXT")));
    std::filesystem::create_directory(dir.Sys("sub"));
    files.CreateFileIfMissing(File("sub"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Sys("sub")));
}

TEST_F(TextFiles, ALockedFileMakesExactly300AttemptsWithAWaitAfterEach) {
    fs.realWaits = true;
    TCountingFileSystem& waiting = fs;
    WriteBytes(dir.Sys("h.txt"), "a\r\n");
    {
        TLockHolder holder(dir.Sys("h.txt"));
        ASSERT_GT(holder.pid, 0);
        TLineList list = Of({"before"});
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(files.LoadLines(list, File("h.txt")));
        const auto spent = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(LinesOf(list), Lines{"before"});
        EXPECT_EQ(waiting.opens, 300);
        EXPECT_TRUE(waiting.WaitedAfterEveryAttempt());
        int total = 0;
        for (int ms : waiting.waits) total += ms;
        EXPECT_GE(spent, std::chrono::milliseconds(total));

        waiting.opens = 0;
        waiting.waits.clear();
        EXPECT_FALSE(files.SaveLines(Of({"x"}), File("h.txt")));
        files.AppendLine(File("h.txt"), "y");
        EXPECT_EQ(waiting.opens, 600);
        EXPECT_TRUE(waiting.WaitedAfterEveryAttempt());
        EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), "a\r\n");
    }
    TLineList list;
    EXPECT_TRUE(files.LoadLines(list, File("h.txt")));
    EXPECT_EQ(LinesOf(list), Lines{"a"});
}

TEST_F(TextFiles, ReadOnlyAndHiddenFilesAreReadButNeverReplaced) {
    for (const char* name : {"ro.txt", ".hidden.txt"}) {
        WriteBytes(dir.Sys(name), "a\rb\r\n");
        if (name[0] != '.') chmod(dir.Sys(name).c_str(), 0444);
        fs.opens = 0;
        fs.waits.clear();
        EXPECT_FALSE(files.SaveLines(Of({"x"}), File(name))) << name;
        files.AppendLine(File(name), "y");
        EXPECT_EQ(fs.opens, 600) << name;
        EXPECT_TRUE(fs.WaitedAfterEveryAttempt()) << name;
        EXPECT_EQ(ReadBytes(dir.Sys(name)), "a\rb\r\n") << name;
        TLineList list;
        EXPECT_TRUE(files.LoadLines(list, File(name))) << name;
        EXPECT_EQ(LinesOf(list), (Lines{"a", "b"})) << name;
        EXPECT_TRUE(TemporaryFilesIn(dir.Sys()).empty());
    }
}

TEST_F(TextFiles, DirectoriesAndFifosNamedLikeTheFileAreLeftAloneWithoutBlocking) {
    alarm(30); // an open that blocked on the FIFO would hang here
    std::filesystem::create_directory(dir.Sys("sub"));
    mkfifo(dir.Sys("pipe").c_str(), 0666);
    for (const char* name : {"sub", "pipe"}) {
        TLineList list = Of({"old"});
        EXPECT_FALSE(files.LoadLines(list, File(name))) << name;
        EXPECT_EQ(list.Count(), 0);
        EXPECT_FALSE(files.SaveLines(Of({"x"}), File(name))) << name;
        files.AppendLine(File(name), "y");
        files.CreateFileIfMissing(File(name));
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.Sys("sub")));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Sys("sub")));
    EXPECT_TRUE(std::filesystem::is_fifo(dir.Sys("pipe")));
    alarm(0);
}

TEST_F(TextFiles, ALinkStandsForItsTargetAndStays) {
    WriteBytes(dir.Sys("real.txt"), "a\r\n");
    symlink("real.txt", dir.Sys("h.txt").c_str());
    chmod(dir.Sys("real.txt").c_str(), 0640);
    files.AppendLine(File("h.txt"), "b");
    EXPECT_TRUE(files.SaveLines(Of({"c"}), File("h.txt"))) ;
    files.AppendLine(File("h.txt"), "d");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Sys("h.txt")));
    EXPECT_EQ(ReadBytes(dir.Sys("real.txt")), "c\r\nd\r\n");
    EXPECT_EQ(std::filesystem::status(dir.Sys("real.txt")).permissions(),
              std::filesystem::perms(0640));
    // A link that leads nowhere is not followed into creating its target.
    symlink("gone.txt", dir.Sys("dangling.txt").c_str());
    EXPECT_FALSE(files.SaveLines(Of({"x"}), File("dangling.txt")));
    files.AppendLine(File("dangling.txt"), "x");
    EXPECT_FALSE(std::filesystem::exists(dir.Sys("gone.txt")));
}

TEST_F(TextFiles, EntriesNamedLikeATemporaryFileNeitherStopSavesNorAreRemoved) {
    WriteBytes(dir.Sys("h.txt"), "a\r\n");
    std::filesystem::create_directory(dir.Sys(".h.txt.tmp"));
    WriteBytes(dir.Sys(".История.txt.tmp"), "someone's");
    WriteBytes(dir.Sys("История.txt"), "");
    EXPECT_TRUE(files.SaveLines(Of({"b"}), File("h.txt")));
    EXPECT_TRUE(files.SaveLines(Of({"c"}), File("История.txt")));
    EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), "b\r\n");
    EXPECT_EQ(ReadBytes(dir.Sys("История.txt")), "c\r\n");
    EXPECT_TRUE(std::filesystem::is_directory(dir.Sys(".h.txt.tmp")));
    EXPECT_EQ(ReadBytes(dir.Sys(".История.txt.tmp")), "someone's");
}

TEST(TextFilesPaths, ProgramPathAndDirComeFromTheExecutable) {
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe);
    ASSERT_GT(n, 0);
    const std::string sys(exe, static_cast<size_t>(n));
    TPlatformFiles files;
    EXPECT_EQ(files.ProgramPath(), PathFromSystem(sys));
    EXPECT_EQ(files.ProgramDir(), PathFromSystem(sys.substr(0, sys.rfind('/'))));
    EXPECT_EQ(PathDelim(), '/');
    EXPECT_EQ(files.ProgramFile("a.ini"), files.ProgramDir() + "/a.ini");
    EXPECT_EQ(files.HistoryPath(), files.ProgramDir() + "/" + W("История.txt"));
}

TEST(TextFilesPaths, AProgramDirectoryOutsideTheCodePageWorks) {
    TTempDir dir("/tmp", "日本 игра");
    TCountingFiles files(dir.Path());
    const std::string history = files.ProgramFile(W("История.txt"));
    files.AppendLine(history, W("Иван :> 05.03.2014 09:07:02"));
    files.AppendLine(history, W("   Победа!"));
    EXPECT_TRUE(files.FileExistsExact(history));
    EXPECT_EQ(ReadBytes(dir.Sys("История.txt")), W("Иван :> 05.03.2014 09:07:02\r\n   Победа!\r\n"));
    EXPECT_EQ(Cwd(), dir.Sys());
    TLineList list;
    EXPECT_TRUE(files.LoadLines(list, history));
    EXPECT_EQ(list.Count(), 2);
}

namespace {

// A directory that holds one entry, "f.txt", with a chosen attribute word.
class TOneEntry final : public TFileSystem {
public:
    uint32_t attr = 0;
    std::string ExePath() override { return "/p/zk"; }
    bool SetCurrentDir(std::string_view) override { return true; }
    std::vector<TDirEntry> FindEntries(std::string_view name) override {
        if (name != "f.txt") return {};
        return {{"F.txt", attr}};
    }
    bool NameExists(std::string_view) override { return false; }
    THandle OpenRead(std::string_view) override { return kNoHandle; }
    THandle Create(std::string_view) override { return kNoHandle; }
    bool CreateNew(std::string_view) override { return false; }
    int64_t Read(THandle, char*, size_t) override { return -1; }
    int64_t ReadAt(THandle, int64_t, char*, size_t) override { return -1; }
    int64_t Size(THandle) override { return -1; }
    bool Write(THandle, const char*, size_t) override { return false; }
    bool Commit(THandle) override { return false; }
    bool Append(THandle, const char*, size_t) override { return false; }
    void Close(THandle) override {}
    void Sleep(int) override {}
};

} // namespace

TEST(TextFilesAttributes, Exactly38AttributeWordsCountAsAFile) {
    // Read-only 1, hidden 2, system 4, archive 32, temporary 256,
    // compressed 2048, not content indexed 8192.
    const auto counts = [](uint32_t a) {
        const uint32_t rhs = a & 7, rest = a & ~7u;
        return (rest == 0 && rhs != 0) || rest == 32 || a == 128 || (rest == 288 && rhs <= 2) ||
               a == 2048 || (rest == 2080 && rhs != 7) || a == 8198 || (rest == 8224 && rhs != 7) ||
               (rest == 10272 && rhs <= 2);
    };
    TOneEntry fs;
    TRandom random;
    TTextFiles files(fs, random, ExeDir(fs));
    int accepted = 0;
    for (uint32_t a = 0; a < 65536; ++a) {
        fs.attr = a;
        const bool found = files.FileExistsExact("/d/f.TXT");
        ASSERT_EQ(found, counts(a)) << a;
        accepted += found;
    }
    EXPECT_EQ(accepted, 38);
    EXPECT_FALSE(files.NameTaken("/d/g.txt"));
    fs.attr = 16;
    EXPECT_TRUE(files.NameTaken("/d/f.txt"));
    EXPECT_EQ(files.ProgramDir(), "/p");
}
