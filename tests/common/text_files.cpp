#include "common/TextFiles.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "common/Cp1251.h"
#include "common/Random.h"
#include "tests/common/line_list_support.h"
#include "tests/platform/file_holder.h"
#include "tests/platform/file_test_support.h"

using namespace zk;
using namespace zk::test;
using namespace std::string_literals;
using Lines = std::vector<std::string>;

namespace {

std::filesystem::path Cwd() { return CurrentDir(); }

TLineList Of(const Lines& lines) { return ListOf(lines); }

} // namespace

// The fixture gives each test a new directory and new counters, because gtest builds a fresh
// fixture object for every test.
class TextFiles : public ::testing::Test {
protected:
    TTempDir dir;
    TCountingFiles files;
    // Refers into files and is therefore declared after it, as members are initialized in the
    // order of their declaration.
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
        // Clears what the row before left behind; for a row without bytes this is what makes the
        // file missing.
        std::filesystem::remove(dir.Sys(name));
        if (r.bytes) WriteBytes(dir.Sys(name), *r.bytes);
        // The old line shows that loading a missing file returns false and still empties the list,
        // while a locked file, tested further down, leaves the list as it was.
        TLineList list = Of({"old"});
        EXPECT_EQ(files.LoadLines(list, File(name)), r.result) << r.bytes.value_or("<none>");
        EXPECT_EQ(LinesOf(list), r.lines) << r.bytes.value_or("<none>");
    }
}

TEST_F(TextFiles, SaveLinesWritesCrLfAfterEveryLineAndEndsAtNul) {
    // A NUL ends the whole output, not just its line: from {"a", "b\0c", "d"} the file gets
    // "a\r\nb", with neither the break after b nor the line d.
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
        // The old content is longer than the new in each row, so a save that merely wrote over the
        // beginning would leave a visible tail.
        WriteBytes(dir.Sys("f.txt"), "old content that is longer\r\n");
        EXPECT_TRUE(files.SaveLines(Of(r.lines), File("f.txt")));
        EXPECT_EQ(ReadBytes(dir.Sys("f.txt")), r.bytes);
    }
    // Four rows with one open each: a save that succeeds does not try again.
    EXPECT_EQ(fs.opens, 4);
    EXPECT_TRUE(TemporaryFilesIn(dir.Sys()).empty());
}

TEST_F(TextFiles, LinesAcrossThePieceBoundaryComeOutWhole) {
    // The first read ends inside "bcdef" and, in the second file, between CR and LF.
    for (size_t pad : {61440u - 3u, 61440u - 1u}) {
        // With 61437 letters in front, the first 61440 bytes end after "bcd", and "ef" has to be
        // joined on from the next read.
        const std::string first(pad, 'a');
        WriteBytes(dir.Sys("big.txt"), first + "bcdef\r\nz\r\n");
        TLineList list;
        ASSERT_TRUE(files.LoadLines(list, File("big.txt")));
        EXPECT_EQ(LinesOf(list), (Lines{first + "bcdef", "z"}));
    }
    // Three and a half pieces written and read back byte for byte.
    Lines many;
    // Together with their breaks these lines take 205890 bytes, so they pass the 61440-byte piece
    // size three times.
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
        // Lone CR and LF breaks stay as they are; a CR at the end is one.
        {"a\rb\nc", "a\rb\nc\r\nnew\r\n"},
        {"a\r\n\r", "a\r\n\rnew\r\n"},
        // A NUL would end the line list there: the whole content stays.
        {"ab\0cd\r\nef"s, "ab\0cd\r\nef\r\nnew\r\n"s},
        {"ab\0\r\n"s, "ab\0\r\nnew\r\n"s},
        // A NUL in the line ends the writing, before the line's CR LF.
        {"x\r\n", "x\r\nab", "ab\0cd"s},
        {"a\rb", "a\rb", "\0"s},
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
    MakeReadOnly(dir.Sys("ro.txt"));
    WriteBytes(dir.Sys(".hidden.txt"), "h");
    MakeHidden(dir.Sys(".hidden.txt"));
    std::filesystem::create_directory(dir.Sys("sub"));
#ifndef _WIN32
    mkfifo(dir.Sys("pipe").c_str(), 0666);
    ASSERT_EQ(symlink("Memo.txt", dir.Sys("link.txt").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", dir.Sys("dangling.txt").c_str()), 0);
#endif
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
#ifndef _WIN32
        {"link.txt", true},
        {"pipe", false},
        {"dangling.txt", false},
#endif
        {"sub", false},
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
    // A bare name looks in the root directory (of the current drive, on
    // Windows) and leaves the process there.
    const std::filesystem::path root = Cwd().root_path();
    EXPECT_FALSE(files.FileExistsExact("zk-no-such-file.txt"));
    EXPECT_EQ(Cwd(), root);
}

TEST_F(TextFiles, NameTakenSeesEntriesOfEveryKind) {
    std::filesystem::create_directory(dir.Sys("sub"));
    WriteBytes(dir.Sys("Файл.txt"), "");
#ifdef _WIN32
    WriteBytes(dir.Sys("pipe"), "");
    SetFileAttributesW(dir.Sys("pipe").c_str(), FILE_ATTRIBUTE_TEMPORARY); // a word not accepted
#else
    mkfifo(dir.Sys("pipe").c_str(), 0666);
#endif
    // A directory and a FIFO count here although FileExistsExact turns both down, since either
    // would stand in the way of a new file with that name.
    for (const char* name : {"sub", "pipe", "ФАЙЛ.txt"}) EXPECT_TRUE(files.NameTaken(File(name))) << name;
    for (const char* name : {"other", "su*"}) EXPECT_FALSE(files.NameTaken(File(name))) << name;
    // An empty name after the separator is not taken, even though the directory itself exists.
    EXPECT_FALSE(files.NameTaken(dir.Path() + "/"));
}

TEST_F(TextFiles, CreateFileIfMissingNeverEmptiesAnything) {
    files.CreateFileIfMissing(File("История.txt"));
    EXPECT_EQ(ReadBytes(dir.Sys("История.txt")), "");
    WriteBytes(dir.Sys("История.txt"), "kept\r\n");
    files.CreateFileIfMissing(File("История.txt"));
    files.CreateFileIfMissing(File("ИСТОРИЯ.TXT")); // the same file, letter case aside
    EXPECT_EQ(ReadBytes(dir.Sys("История.txt")), "kept\r\n");
    // One entry under its first spelling shows that asking in capitals did not create a second
    // file.
    EXPECT_EQ(NamesIn(dir.Sys()), Lines{"История.txt"});
    std::filesystem::create_directory(dir.Sys("sub"));
    // A directory that already has the name counts as present and is not disturbed.
    files.CreateFileIfMissing(File("sub"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Sys("sub")));
}

TEST_F(TextFiles, ALockedFileMakesExactly300AttemptsWithAWaitAfterEach) {
    // The waits must really pass here, because the time spent is compared with their sum below.
    fs.realWaits = true;
    TCountingFileSystem& waiting = fs;
    WriteBytes(dir.Sys("h.txt"), "a\r\n");
    {
        // Holds the file until the end of the block, which is why the load after the block
        // succeeds.
        TFileHolder holder(dir.Sys("h.txt"));
        ASSERT_TRUE(holder.Held());
        TLineList list = Of({"before"});
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(files.LoadLines(list, File("h.txt")));
        const auto spent = std::chrono::steady_clock::now() - start;
        // The failure leaves the list alone, so a caller keeps its earlier lines when the file is
        // merely busy.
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
        // The save and the append make 300 attempts each, counted from the reset above.
        EXPECT_EQ(waiting.opens, 600);
        EXPECT_TRUE(waiting.WaitedAfterEveryAttempt());
    }
    EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), "a\r\n");
    TLineList list;
    // Loading does not write the waiting line "y": the file still gives the single line a.
    EXPECT_TRUE(files.LoadLines(list, File("h.txt")));
    EXPECT_EQ(LinesOf(list), Lines{"a"});
}

TEST_F(TextFiles, ReadOnlyAndHiddenFilesAreReadButNeverReplaced) {
    for (const char* name : {"ro.txt", ".hidden.txt"}) {
        WriteBytes(dir.Sys(name), "a\rb\r\n");
        if (name[0] == '.')
            MakeHidden(dir.Sys(name));
        else
            MakeReadOnly(dir.Sys(name));
        // Both names share one counting file system, so the counts of the first must be cleared
        // before the second.
        fs.opens = 0;
        fs.waits.clear();
        EXPECT_FALSE(files.SaveLines(Of({"x"}), File(name))) << name;
        files.AppendLine(File(name), "y");
        // A protected file is treated like a locked one: 300 attempts for the save and 300 for the
        // append, with a wait after each, before giving up.
        EXPECT_EQ(fs.opens, 600) << name;
        EXPECT_TRUE(fs.WaitedAfterEveryAttempt()) << name;
        EXPECT_EQ(ReadBytes(dir.Sys(name)), "a\rb\r\n") << name;
        TLineList list;
        // The same protection does not hinder reading, and the lone CR is split as usual.
        EXPECT_TRUE(files.LoadLines(list, File(name))) << name;
        EXPECT_EQ(LinesOf(list), (Lines{"a", "b"})) << name;
        EXPECT_TRUE(TemporaryFilesIn(dir.Sys()).empty());
    }
}

TEST_F(TextFiles, DirectoriesAndFifosNamedLikeTheFileAreLeftAloneWithoutBlocking) {
    std::filesystem::create_directory(dir.Sys("sub"));
#ifdef _WIN32
    const char* names[] = {"sub"};
#else
    alarm(30); // an open that blocked on the FIFO would hang here
    mkfifo(dir.Sys("pipe").c_str(), 0666);
    const char* names[] = {"sub", "pipe"};
#endif
    for (const char* name : names) {
        TLineList list = Of({"old"});
        EXPECT_FALSE(files.LoadLines(list, File(name))) << name;
        EXPECT_EQ(list.Count(), 0);
        EXPECT_FALSE(files.SaveLines(Of({"x"}), File(name))) << name;
        files.AppendLine(File(name), "y");
        files.CreateFileIfMissing(File(name));
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.Sys("sub")));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Sys("sub")));
#ifndef _WIN32
    EXPECT_TRUE(std::filesystem::is_fifo(dir.Sys("pipe")));
    alarm(0);
#endif
}

#ifndef _WIN32
TEST_F(TextFiles, ALinkStandsForItsTargetAndStays) {
    WriteBytes(dir.Sys("real.txt"), "a\r\n");
    ASSERT_EQ(symlink("real.txt", dir.Sys("h.txt").c_str()), 0);
    chmod(dir.Sys("real.txt").c_str(), 0640);
    files.AppendLine(File("h.txt"), "b");
    EXPECT_TRUE(files.SaveLines(Of({"c"}), File("h.txt"))) ;
    files.AppendLine(File("h.txt"), "d");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Sys("h.txt")));
    EXPECT_EQ(ReadBytes(dir.Sys("real.txt")), "c\r\nd\r\n");
    EXPECT_EQ(std::filesystem::status(dir.Sys("real.txt")).permissions(),
              std::filesystem::perms(0640));
    // A link that leads nowhere is not followed into creating its target.
    ASSERT_EQ(symlink("gone.txt", dir.Sys("dangling.txt").c_str()), 0);
    EXPECT_FALSE(files.SaveLines(Of({"x"}), File("dangling.txt")));
    files.AppendLine(File("dangling.txt"), "x");
    EXPECT_FALSE(std::filesystem::exists(dir.Sys("gone.txt")));
}
#endif

TEST_F(TextFiles, EntriesNamedLikeATemporaryFileNeitherStopSavesNorAreRemoved) {
    WriteBytes(dir.Sys("h.txt"), "a\r\n");
    // Occupies a name of the kind a save uses for its temporary file, here with a directory and on
    // the next line with somebody's file. The save has to succeed with another name and leave both
    // entries untouched.
    std::filesystem::create_directory(dir.Sys(TempLikeName("h.txt")));
    WriteBytes(dir.Sys(TempLikeName("История.txt")), "someone's");
    WriteBytes(dir.Sys("История.txt"), "");
    EXPECT_TRUE(files.SaveLines(Of({"b"}), File("h.txt")));
    EXPECT_TRUE(files.SaveLines(Of({"c"}), File("История.txt")));
    EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), "b\r\n");
    EXPECT_EQ(ReadBytes(dir.Sys("История.txt")), "c\r\n");
    EXPECT_TRUE(std::filesystem::is_directory(dir.Sys(TempLikeName("h.txt"))));
    EXPECT_EQ(ReadBytes(dir.Sys(TempLikeName("История.txt"))), "someone's");
}

// The history only ever grows in place: the same file, one write at its
// end, whatever breaks it holds, with a CR LF first where its last line has
// no break.
TEST_F(TextFiles, AHistoryAlwaysGrowsInPlaceKeepingItsBreaks) {
    struct Row {
        std::string before;
        std::string after;
    } rows[] = {
        {"", "new\r\n"},
        {"x\r\ny\r\n", "x\r\ny\r\nnew\r\n"},
        {"x\r\ny", "x\r\ny\r\nnew\r\n"},
        {"x\r", "x\rnew\r\n"},
        {"\r\n\r\n", "\r\n\r\nnew\r\n"},
        {"a\rb\nc\0d"s, "a\rb\nc\0d\r\nnew\r\n"s},
        {"x\r\ny\nz\r\n", "x\r\ny\nz\r\nnew\r\n"},
        {"x\ry", "x\ry\r\nnew\r\n"},
        {"\n", "\nnew\r\n"},
        {"x\r\r\n", "x\r\r\nnew\r\n"},
    };
    for (const auto& r : rows) {
        WriteBytes(dir.Sys("h.txt"), r.before);
        const uint64_t before = FileIdentity(dir.Sys("h.txt"));
        files.AppendLine(File("h.txt"), "new");
        EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), r.after) << r.before;
        EXPECT_EQ(FileIdentity(dir.Sys("h.txt")), before) << r.before;
    }
    EXPECT_TRUE(TemporaryFilesIn(dir.Sys()).empty());
    // A file of many pieces: nothing of it is read but its last byte.
    const std::string big = std::string(61439, 'a') + "\r\n" + std::string(100000, 'b') + "\n" + "last";
    WriteBytes(dir.Sys("h.txt"), big);
    files.AppendLine(File("h.txt"), "new");
    EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), big + "\r\nnew\r\n");
}

// Lines appended while another program holds the history are kept, in their
// order, and go in with the first line after it lets go, or as the program
// closes.
TEST_F(TextFiles, LinesThatCannotBeWrittenWaitAndGoInFirst) {
    WriteBytes(dir.Sys("h.txt"), "before\r\n");
    fs.realWaits = true;
    std::string expected = "before\r\n";
    int appended = 0;
    {
        const TFileHolder holder(dir.Sys("h.txt"), 3000);
        ASSERT_TRUE(holder.Held());
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
            const std::string line = "line " + std::to_string(appended++);
            files.AppendLine(File("h.txt"), line);
            // Counted whether or not the append got through at once, since either way the line
            // must end up in the file at this place in the order.
            expected += line + "\r\n";
        }
    }
    // At least two lines have to be waiting, or their order would not be tested.
    EXPECT_GE(appended, 2);
    files.AppendLine(File("h.txt"), "after");
    EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), expected + "after\r\n");
    EXPECT_EQ(files.PendingLines(), 0u);

    // Held until the program closes: the closing try writes them.
    fs.realWaits = false;
    {
        TFileHolder holding(dir.Sys("h.txt"));
        ASSERT_TRUE(holding.Held());
        files.AppendLine(File("h.txt"), "last");
        files.AppendLine(File("h.txt"), "very last");
        EXPECT_EQ(files.PendingLines(), 2u);
        // A failed try keeps the lines, and the next one can still write them.
        EXPECT_FALSE(files.WritePending());
    }
    // The holder has let go at the end of the block, so the same call now succeeds and writes both
    // lines in the order they came.
    EXPECT_TRUE(files.WritePending());
    EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), expected + "after\r\nlast\r\nvery last\r\n");
}

// Lines that the history does not take before the program ends (another
// program holds it from start to exit) are kept in the waiting folder, and
// the next run writes them first, in their order, odd bytes and all; the
// player is told at exit where they are. Without a waiting folder the notice
// says they could not be kept.
TEST(TextFilesWaiting, LinesOfAHeldSittingGoInFirstAtTheNextRun) {
    TTempDir dir;
    std::filesystem::create_directory(dir.Sys("waiting"));
    WriteBytes(dir.Sys("h.txt"), "before\r\n");
    const std::string history = dir.Path("h.txt");
    const std::string odd = "odd \\ name\rwith\nbreaks"s;
    TCountingFileSystem fs;
    TRandom random;
    {
        const TFileHolder holder(dir.Sys("h.txt"));
        ASSERT_TRUE(holder.Held());
        TTextFiles sitting(fs, random, dir.Path(), dir.Path("waiting"));
        sitting.AppendLine(history, "arrival 1");
        sitting.AppendLine(history, odd);
        EXPECT_FALSE(sitting.WritePending());
        EXPECT_EQ(sitting.PendingLines(), 2u);
        const std::string notice = sitting.PendingNotice();
        EXPECT_NE(notice.find(history), std::string::npos) << notice;
        EXPECT_NE(notice.find(W("при следующем запуске")), std::string::npos) << notice;

        TTextFiles alone(fs, random, dir.Path());
        alone.AppendLine(history, "lost");
        EXPECT_NE(alone.PendingNotice().find(W("тоже не удалось")), std::string::npos);
    }
    EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), "before\r\n");
    {
        TTextFiles next(fs, random, dir.Path(), dir.Path("waiting"));
        next.AppendLine(history, "arrival 2");
        EXPECT_EQ(next.PendingLines(), 0u);
        EXPECT_TRUE(next.PendingNotice().empty());
    }
    TTextFiles third(fs, random, dir.Path(), dir.Path("waiting"));
    third.AppendLine(history, "arrival 3");
    EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), "before\r\narrival 1\r\n" + odd + "\r\narrival 2\r\narrival 3\r\n");
}

// A history that stays held through many lines, and one whose waiting file
// is itself held by a second copy: nothing is written out of order, nothing
// twice.
TEST(TextFilesWaiting, AHeldWaitingFileHoldsTheLinesBack) {
    TTempDir dir;
    std::filesystem::create_directory(dir.Sys("waiting"));
    WriteBytes(dir.Sys("h.txt"), "");
    const std::string history = dir.Path("h.txt");
    TCountingFileSystem fs;
    TRandom random;
    TTextFiles files(fs, random, dir.Path(), dir.Path("waiting"));
    {
        const TFileHolder holder(dir.Sys("h.txt"));
        for (int i = 0; i < 5; ++i) files.AppendLine(history, "held " + std::to_string(i));
    }
    EXPECT_EQ(files.PendingLines(), 5u);
    std::vector<std::filesystem::path> waiting;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Sys("waiting"))) waiting.push_back(entry.path());
    ASSERT_EQ(waiting.size(), 1u);
    {
        const TFileHolder holder(waiting[0]);
        ASSERT_TRUE(holder.Held());
        files.AppendLine(history, "while its waiting file is held");
        EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), "");
    }
    EXPECT_TRUE(files.WritePending());
    EXPECT_EQ(ReadBytes(dir.Sys("h.txt")),
              "held 0\r\nheld 1\r\nheld 2\r\nheld 3\r\nheld 4\r\nwhile its waiting file is held\r\n");
}

#ifndef _WIN32
// Another program appending lines without a lock while the game appends
// its own to a history of lone LF breaks: every line of both is there,
// once, each writer's in its order.
TEST(TextFilesWaiting, ASecondWriterLosesNoLine) {
    TTempDir dir;
    WriteBytes(dir.Sys("h.txt"), "lone\n");
    TPlatformFiles files(dir.Path());
    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    std::thread other([&] {
        for (int i = 0; !stop || i < 300; ++i) {
            const int fd = open(dir.Sys("h.txt").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
            const std::string line = "other " + std::to_string(i) + "\n";
            if (fd < 0 || write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) break;
            close(fd);
            written = i + 1;
            usleep(100);
        }
    });
    for (int i = 0; i < 300; ++i) files.AppendLine(dir.Path("h.txt"), "ours " + std::to_string(i));
    stop = true;
    other.join();
    TLineList list;
    ASSERT_TRUE(files.LoadLines(list, dir.Path("h.txt")));
    int ours = 0, theirs = 0;
    const Lines lines = LinesOf(list);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "lone");
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line == "ours " + std::to_string(ours)) ++ours;
        else if (line == "other " + std::to_string(theirs)) ++theirs;
        else ADD_FAILURE() << "out of order or torn: \"" << line << "\" after \"" << lines[i - 1] << "\"";
    }
    EXPECT_EQ(ours, 300);
    EXPECT_EQ(theirs, written.load());
    EXPECT_EQ(files.PendingLines(), 0u);
}
#endif

// The entry the directory search finds is the one read and written, in
// whatever letter case the folder holds it.
TEST_F(TextFiles, AFileNamedInAnotherLetterCaseIsTheOneOpened) {
    WriteBytes(dir.Sys("история.txt"), "a\r\n");
    WriteBytes(dir.Sys("программа.ini"), "dlinax=1\r\n");
    files.AppendLine(File("История.txt"), "b");
    EXPECT_EQ(ReadBytes(dir.Sys("история.txt")), "a\r\nb\r\n");
    TLineList list;
    EXPECT_TRUE(files.LoadLines(list, File("Программа.ini")));
    EXPECT_EQ(LinesOf(list), Lines{"dlinax=1"});
    EXPECT_TRUE(files.SaveLines(Of({"dlinax=2"}), File("Программа.ini")));
    EXPECT_EQ(ReadBytes(dir.Sys("программа.ini")), "dlinax=2\r\n");
    // Saving under another spelling keeps the name the folder already had and adds no second
    // entry.
    EXPECT_EQ(NamesIn(dir.Sys()), (Lines{"история.txt", "программа.ini"}));
#ifndef _WIN32
    // Where both spellings are there (a file system that keeps letter case
    // apart), the exact one is taken.
    WriteBytes(dir.Sys("Программа.ini"), "exact\r\n");
    EXPECT_TRUE(files.LoadLines(list, File("Программа.ini")));
    EXPECT_EQ(LinesOf(list), Lines{"exact"});
#endif
}

namespace {

// The platform's file system whose reads run out of memory from a chosen
// read on, as a read of a huge file would.
class TNoMemoryFileSystem final : public TForwardingFileSystem {
public:
    // The number of reads that still succeed; 0 makes the very next one fail. Read and ReadAt draw
    // on the same budget.
    int readsBeforeFailure = 0;

    int64_t Read(THandle h, char* buffer, size_t size) override {
        Spend();
        return base.Read(h, buffer, size);
    }
    int64_t ReadAt(THandle h, int64_t offset, char* buffer, size_t size) override {
        Spend();
        return base.ReadAt(h, offset, buffer, size);
    }
    // Failed attempts are repeated with waits, which would slow the test down without adding
    // anything to it.
    void Sleep(int) override {}

private:
    void Spend() {
        // Counts down on each call, so once the budget is used up every later read fails as well
        // until the test sets a new value. With 1, the first read passes and the second throws.
        if (readsBeforeFailure-- <= 0) throw std::bad_alloc();
    }
};

} // namespace

// Running out of memory inside a routine is a failed read: nothing escapes,
// the file is let go, no temporary file stays, and the line waits.
TEST(TextFilesMemory, AnAllocationFailureInTheReadIsAFailedRead) {
    TTempDir dir;
    TNoMemoryFileSystem fs;
    TRandom random;
    TTextFiles files(fs, random, dir.Path());
    const std::string stored = std::string(200000, 'h') + "\r\n" + "x\ny\r\n";
    WriteBytes(dir.Sys("h.txt"), stored);
    for (int before : {0, 1, 2}) {
        fs.readsBeforeFailure = before;
        TLineList list = Of({"kept"});
        EXPECT_FALSE(files.LoadLines(list, dir.Path("h.txt")));
        EXPECT_EQ(LinesOf(list), Lines{"kept"});
        fs.readsBeforeFailure = before;
        EXPECT_FALSE(files.ReadLines(dir.Path("h.txt"), [](std::string_view) {}, [] {}));
        fs.readsBeforeFailure = 0; // the look at the file's last byte
        files.AppendLine(dir.Path("h.txt"), "line " + std::to_string(before));
        EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), stored) << before;
        EXPECT_TRUE(TemporaryFilesIn(dir.Sys()).empty());
        // Nothing is held: another handle takes the file alone at once.
        EXPECT_TRUE(CanHoldAlone(dir.Sys("h.txt")));
    }
    EXPECT_EQ(files.PendingLines(), 3u);
    fs.readsBeforeFailure = 1000;
    EXPECT_TRUE(files.WritePending());
    EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), stored + "line 0\r\nline 1\r\nline 2\r\n");
}

// Under a memory limit, a history of nothing but line feeds that the line
// list could not hold is still appended to, as it is, and loading it fails
// without keeping the file.
TEST(TextFilesMemory, AHugeHistoryUnderAMemoryLimit) {
#if defined(_WIN32)
    GTEST_SKIP() << "the limit of a process's memory is set through fork and setrlimit";
#elif defined(ZK_SANITIZE)
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
#else
    TTempDir dir;
    constexpr size_t kFeeds = 40u << 20;
    WriteBytes(dir.Sys("h.txt"), std::string(kFeeds, '\n'));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit limit{256u << 20, 256u << 20};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(10);
        TSystemFileSystem fs;
        TRandom random;
        TTextFiles files(fs, random, dir.Path());
        TLineList list;
        if (files.LoadLines(list, dir.Path("h.txt"))) _exit(11);
        const int fd = open(dir.Sys("h.txt").c_str(), O_RDONLY);
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) _exit(12);
        close(fd);
        files.AppendLine(dir.Path("h.txt"), "line");
        if (files.PendingLines() != 0) _exit(13);
        // A sparse history of a terabyte: its NUL bytes keep every byte, so
        // the line goes at its end, and loading stops at the first of them.
        const int sparse = open(dir.Sys("sparse.txt").c_str(), O_WRONLY | O_CREAT, 0644);
        if (sparse < 0 || ftruncate(sparse, off_t{1} << 40) != 0) _exit(0); // no such file here
        close(sparse);
        files.AppendLine(dir.Path("sparse.txt"), "line");
        if (files.PendingLines() != 0 || !files.LoadLines(list, dir.Path("sparse.txt")) || list.Count() != 0)
            _exit(14);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    struct stat st {};
    stat(dir.Sys("h.txt").c_str(), &st);
    EXPECT_EQ(static_cast<size_t>(st.st_size), kFeeds + 6);
    const int fd = open(dir.Sys("h.txt").c_str(), O_RDONLY);
    char tail[10] = {};
    EXPECT_EQ(pread(fd, tail, sizeof tail, st.st_size - 10), 10);
    close(fd);
    EXPECT_EQ(std::string(tail, 10), "\n\n\n\nline\r\n");
    struct stat sparse {};
    if (stat(dir.Sys("sparse.txt").c_str(), &sparse) == 0) {
        EXPECT_EQ(sparse.st_size, (off_t{1} << 40) + 8);
    }
#endif
}

TEST(TextFilesPaths, ProgramPathAndDirComeFromTheExecutable) {
    const std::filesystem::path exe = ExecutablePath();
    ASSERT_FALSE(exe.empty());
    TPlatformFiles files;
    EXPECT_EQ(files.ProgramPath(), CorePath(exe));
    EXPECT_EQ(files.ProgramDir(), CorePath(exe.parent_path()));
    const char delim = static_cast<char>(std::filesystem::path::preferred_separator);
    EXPECT_EQ(files.PathDelim(), delim);
    EXPECT_EQ(files.ProgramFile("a.ini"), files.ProgramDir() + delim + "a.ini");
    EXPECT_EQ(files.HistoryPath(), files.ProgramDir() + delim + W("История.txt"));
}

TEST(TextFilesPaths, AProgramDirectoryOutsideTheCodePageWorks) {
    // The name mixes characters that code page 1251 lacks with Cyrillic ones it has, and paths
    // made from it must still lead to the real directory.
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
    char PathDelim() const override { return '/'; }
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
    bool Stamp(THandle, TFileStamp&) override { return false; }
};

} // namespace

TEST(TextFilesAttributes, Exactly38AttributeWordsCountAsAFile) {
    // Read-only 1, hidden 2, system 4, archive 32, temporary 256,
    // compressed 2048, not content indexed 8192.
    const auto counts = [](uint32_t a) {
        // Splits the word into the read-only, hidden and system bits, which may combine, and the
        // rest, which must be one of a few values.
        const uint32_t rhs = a & 7, rest = a & ~7u;
        // The terms accept 7, 8, 1, 3, 1, 7, 1, 7 and 3 words in turn, 38 together. A word of 0 is
        // refused, since the first term needs at least one low bit.
        return (rest == 0 && rhs != 0) || rest == 32 || a == 128 || (rest == 288 && rhs <= 2) ||
               a == 2048 || (rest == 2080 && rhs != 7) || a == 8198 || (rest == 8224 && rhs != 7) ||
               (rest == 10272 && rhs <= 2);
    };
    TOneEntry fs;
    TRandom random;
    TTextFiles files(fs, random, ExeDir(fs));
    int accepted = 0;
    // Goes through all 16-bit words, so a word accepted by mistake cannot slip past a sample.
    for (uint32_t a = 0; a < 65536; ++a) {
        fs.attr = a;
        const bool found = files.FileExistsExact("/d/f.TXT");
        ASSERT_EQ(found, counts(a)) << a;
        accepted += found;
    }
    EXPECT_EQ(accepted, 38);
    EXPECT_FALSE(files.NameTaken("/d/g.txt"));
    fs.attr = 16;
    // 16 marks a directory, which is not accepted as a file but does occupy the name.
    EXPECT_TRUE(files.NameTaken("/d/f.txt"));
    EXPECT_EQ(files.ProgramDir(), "/p");
}
