#include "common/TextFiles.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <fstream>
#include <functional>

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
    EXPECT_EQ(NamesIn(dir.Sys()), Lines{"История.txt"});
    std::filesystem::create_directory(dir.Sys("sub"));
    files.CreateFileIfMissing(File("sub"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Sys("sub")));
}

TEST_F(TextFiles, ALockedFileMakesExactly300AttemptsWithAWaitAfterEach) {
    fs.realWaits = true;
    TCountingFileSystem& waiting = fs;
    WriteBytes(dir.Sys("h.txt"), "a\r\n");
    {
        TFileHolder holder(dir.Sys("h.txt"));
        ASSERT_TRUE(holder.Held());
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
    }
    EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), "a\r\n");
    TLineList list;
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

// The history grows in place (the same file, one write at its end) when it
// already is in the form the rewrite gives, or holds a NUL byte that keeps
// every byte anyway; a file with lone CR or LF breaks is rewritten.
TEST_F(TextFiles, AHistoryInTheRewritesFormGrowsInPlaceAndAnyOtherIsRewritten) {
    struct Row {
        std::string before;
        std::string after;
        bool inPlace;
    } rows[] = {
        {"", "new\r\n", true},
        {"x\r\ny\r\n", "x\r\ny\r\nnew\r\n", true},
        {"x\r\ny", "x\r\ny\r\nnew\r\n", true},
        {"x\r", "x\r\nnew\r\n", true},
        {"\r\n\r\n", "\r\n\r\nnew\r\n", true},
        {"a\rb\nc\0d"s, "a\rb\nc\0d\r\nnew\r\n"s, true},
        {"x\r\ny\nz\r\n", "x\r\ny\r\nz\r\nnew\r\n", false},
        {"x\ry", "x\r\ny\r\nnew\r\n", false},
        {"\n", "\r\nnew\r\n", false},
        {"x\r\r\n", "x\r\n\r\nnew\r\n", false},
    };
    for (const auto& r : rows) {
        WriteBytes(dir.Sys("h.txt"), r.before);
        const uint64_t before = FileIdentity(dir.Sys("h.txt"));
        files.AppendLine(File("h.txt"), "new");
        const uint64_t after = FileIdentity(dir.Sys("h.txt"));
        EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), r.after) << r.before;
        EXPECT_EQ(after == before, r.inPlace) << r.before;
    }
    // A file of many pieces, a CR LF cut by a piece's end included.
    const std::string big = std::string(61439, 'a') + "\r\n" + std::string(100000, 'b') + "\r\n";
    WriteBytes(dir.Sys("h.txt"), big);
    files.AppendLine(File("h.txt"), "new");
    EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), big + "new\r\n");
    WriteBytes(dir.Sys("h.txt"), big + std::string(70000, 'c') + "\nlast");
    files.AppendLine(File("h.txt"), "new");
    EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), big + std::string(70000, 'c') + "\r\nlast\r\nnew\r\n");
}

namespace {

// The platform's file system with the bytes read from a position counted.
class TReadCountingFileSystem final : public TForwardingFileSystem {
public:
    int64_t readAt = 0;
    int64_t ReadAt(THandle h, int64_t offset, char* buffer, size_t size) override {
        const int64_t n = base.ReadAt(h, offset, buffer, size);
        if (n > 0) readAt += n;
        return n;
    }
};

// Writes bytes over the file's own from a position, keeping its length.
void OverwriteAt(const std::filesystem::path& sysPath, std::streamoff at, const std::string& bytes) {
    std::fstream f(sysPath, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(at);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

// After an append in place the next one reads nothing of what the file
// held, as long as nothing else touched it. Whatever another program or a
// second copy did in between (a line appended, bytes changed with the
// length and the write time kept, a file renamed over it, the file cut and
// grown again) its bytes are kept and the whole file is looked through
// again, as the first append does: a lone break it brought in is made
// CR LF by the rewrite. What a file holds is known again after the next
// append in place.
TEST(TextFilesKnownHistory, ATouchedHistoryIsCheckedAgainInFull) {
    const std::string old = [] {
        std::string text;
        while (text.size() < 200000) text += "Some player :> 05.03.2014 09:07:02\r\n";
        return text;
    }();
    const std::string lone = "Some player :> 05.03.2014 09:07:02\n\n";
    const std::string loneMade = "Some player :> 05.03.2014 09:07:02\r\n\r\n";
    struct Row {
        const char* touch;
        std::function<void(const TTempDir&)> make;
        std::string after; // before "ours"
        bool checked;
    } rows[] = {
        {"nothing", [](const TTempDir&) {}, old + "a\r\n", false},
        {"a second copy appends",
         [](const TTempDir& d) {
             TPlatformFiles other;
             other.AppendLine(d.Path("h.txt"), "theirs");
         },
         old + "a\r\ntheirs\r\n", true},
        {"bytes changed, length and write time kept",
         [&](const TTempDir& d) {
             const auto time = std::filesystem::last_write_time(d.Sys("h.txt"));
             OverwriteAt(d.Sys("h.txt"), 0, lone);
             std::filesystem::last_write_time(d.Sys("h.txt"), time);
         },
         loneMade + old.substr(lone.size()) + "a\r\n", true},
        {"another file renamed over it",
         [&](const TTempDir& d) {
             WriteBytes(d.Sys("new.txt"), lone + old.substr(lone.size()) + "a\r\n");
             std::filesystem::rename(d.Sys("new.txt"), d.Sys("h.txt"));
         },
         loneMade + old.substr(lone.size()) + "a\r\n", true},
        {"cut and grown again to its length",
         [&](const TTempDir& d) {
             const auto time = std::filesystem::last_write_time(d.Sys("h.txt"));
             std::filesystem::resize_file(d.Sys("h.txt"), 0);
             WriteBytes(d.Sys("h.txt"), old + "a\n\n");
             std::filesystem::last_write_time(d.Sys("h.txt"), time);
         },
         old + "a\r\n\r\n", true},
    };
    for (const Row& r : rows) {
        TTempDir dir;
        TFilesOn<TReadCountingFileSystem> files;
        WriteBytes(dir.Sys("h.txt"), old);
        files.AppendLine(dir.Path("h.txt"), "a");
        ASSERT_GE(files.fs.readAt, static_cast<int64_t>(old.size())) << "the first append looks at all of it";
        r.make(dir);
        files.fs.readAt = 0;
        files.AppendLine(dir.Path("h.txt"), "ours");
        EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), r.after + "ours\r\n") << r.touch;
        EXPECT_EQ(files.fs.readAt >= static_cast<int64_t>(old.size()), r.checked) << r.touch;
        // Known again from the next append in place on (a rewrite gives a
        // new file, which that append looks through once).
        files.AppendLine(dir.Path("h.txt"), "again");
        files.fs.readAt = 0;
        files.AppendLine(dir.Path("h.txt"), "more");
        EXPECT_LT(files.fs.readAt, 16) << r.touch;
        EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), r.after + "ours\r\nagain\r\nmore\r\n") << r.touch;
    }
}

// Learning the history at start-up, in steps, spares the first append its
// pass over what was learned; an append before the learning ended looks
// through the rest alone, a lone break there still making it rewrite. A
// file touched between two steps ends the learning and one held by another
// program is not learned: the append looks through all of it.
TEST(TextFilesKnownHistory, ALearnedHistoryTakesItsFirstLineWithoutAPass) {
    std::string old;
    while (old.size() < 100000) old += "Some player :> 05.03.2014 09:07:02\r\n";
    constexpr int64_t kStep = 40000;
    const auto none = [](const TTempDir&) {};
    enum TRead { kNothing, kTheRest, kAll };
    struct Row {
        const char* between;
        std::string before;
        bool held;                                  // through the first step
        std::function<void(const TTempDir&)> touch; // after the first step
        bool learnOn;                               // the learning goes on until it ends
        std::string after;
        TRead read;
    } rows[] = {
        {"nothing", old, false, none, true, old + "ours\r\n", kNothing},
        {"learned in part", old, false, none, false, old + "ours\r\n", kTheRest},
        {"learned in part, a lone break in the rest", old + "a\nb", false, none, false,
         old + "a\r\nb\r\nours\r\n", kAll},
        {"a second copy appends between two steps", old, false,
         [](const TTempDir& d) {
             TPlatformFiles other;
             other.AppendLine(d.Path("h.txt"), "theirs");
         },
         true, old + "theirs\r\nours\r\n", kAll},
        {"held while learned", old, true, none, true, old + "ours\r\n", kAll},
    };
    for (const Row& r : rows) {
        TTempDir dir;
        TFilesOn<TReadCountingFileSystem> files;
        WriteBytes(dir.Sys("h.txt"), r.before);
        bool more = false;
        if (r.held) {
            TFileHolder holder(dir.Sys("h.txt"));
            ASSERT_TRUE(holder.Held());
            more = files.LearnFile(dir.Path("H.TXT"), kStep);
        } else {
            more = files.LearnFile(dir.Path("H.TXT"), kStep);
        }
        EXPECT_EQ(more, !r.held) << r.between;
        r.touch(dir);
        for (int steps = 1; r.learnOn && more; ++steps) {
            ASSERT_LT(steps, 10) << r.between;
            more = files.LearnFile(dir.Path("H.TXT"), kStep);
        }
        files.fs.readAt = 0;
        files.AppendLine(dir.Path("h.txt"), "ours");
        // The whole file, and its end where it differs.
        const std::string got = ReadBytes(dir.Sys("h.txt")).value_or("<none>");
        EXPECT_TRUE(got == r.after) << r.between << ": ends in "
                                    << got.substr(got.size() - std::min<size_t>(got.size(), 60));
        const int64_t size = static_cast<int64_t>(r.before.size());
        switch (r.read) {
        case kNothing: EXPECT_LT(files.fs.readAt, 16) << r.between; break;
        case kTheRest:
            EXPECT_GE(files.fs.readAt, size - kStep) << r.between;
            EXPECT_LT(files.fs.readAt, size - kStep + 16) << r.between;
            break;
        case kAll: EXPECT_GE(files.fs.readAt, size) << r.between; break;
        }
    }
}

namespace {

// The platform's file system telling a length longer than what it reads.
class TLongStampFileSystem final : public TForwardingFileSystem {
public:
    bool Stamp(THandle h, TFileStamp& stamp) override {
        if (!base.Stamp(h, stamp)) return false;
        stamp.Size += 1000;
        return true;
    }
};

} // namespace

// A learning step that reads nothing before the end the file's stamp tells
// ends the learning instead of being tried again for ever; the append then
// looks through the file itself.
TEST(TextFilesKnownHistory, ALearningThatReadsNothingMoreEnds) {
    TTempDir dir;
    TFilesOn<TLongStampFileSystem> files;
    WriteBytes(dir.Sys("h.txt"), "a\r\n");
    int steps = 1;
    while (files.LearnFile(dir.Path("h.txt"), 1) && steps < 100) ++steps;
    EXPECT_EQ(steps, 4); // a byte each, then none
    files.AppendLine(dir.Path("h.txt"), "b");
    EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), "a\r\nb\r\n");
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
            expected += line + "\r\n";
        }
    }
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
        EXPECT_FALSE(files.WritePending());
    }
    EXPECT_TRUE(files.WritePending());
    EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), expected + "after\r\nlast\r\nvery last\r\n");
}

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
    int readsBeforeFailure = 0;

    int64_t Read(THandle h, char* buffer, size_t size) override {
        Spend();
        return base.Read(h, buffer, size);
    }
    int64_t ReadAt(THandle h, int64_t offset, char* buffer, size_t size) override {
        Spend();
        return base.ReadAt(h, offset, buffer, size);
    }
    void Sleep(int) override {}

private:
    void Spend() {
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
        fs.readsBeforeFailure = before + 4; // late in the look through the file, or in its rewrite
        files.AppendLine(dir.Path("h.txt"), "line " + std::to_string(before));
        EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), stored) << before;
        EXPECT_TRUE(TemporaryFilesIn(dir.Sys()).empty());
        // Nothing is held: another handle takes the file alone at once.
        EXPECT_TRUE(CanHoldAlone(dir.Sys("h.txt")));
    }
    EXPECT_EQ(files.PendingLines(), 3u);
    fs.readsBeforeFailure = 1000;
    EXPECT_TRUE(files.WritePending());
    EXPECT_EQ(ReadBytes(dir.Sys("h.txt")),
              std::string(200000, 'h') + "\r\nx\r\ny\r\nline 0\r\nline 1\r\nline 2\r\n");
}

// Under a memory limit, a history of nothing but line feeds that the line
// list could not hold is still appended to, in pieces, and loading it fails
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
        TPosixFileSystem fs;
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
    EXPECT_EQ(static_cast<size_t>(st.st_size), 2 * kFeeds + 6);
    const int fd = open(dir.Sys("h.txt").c_str(), O_RDONLY);
    char tail[10] = {};
    EXPECT_EQ(pread(fd, tail, sizeof tail, st.st_size - 10), 10);
    close(fd);
    EXPECT_EQ(std::string(tail, 10), "\r\n\r\nline\r\n");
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
