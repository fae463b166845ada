/*
 * Checks the POSIX file system through its handles and through the text-file routines built on it,
 * working in temporary directories and looking at the disk with raw calls. Create takes a file for
 * one handle alone. Write then gathers a replacement that Commit puts in place and Close without
 * Commit drops, while Append changes the file itself. Tests about ownership need root: a forked
 * child runs as nobody, and its exit status carries the result back, since a failed expectation
 * inside the child would not reach the test. The last test repeats the main operations in a folder
 * whose path is too long for ordinary system calls.
 */
#include "platform/posix/PosixFileSystem.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <random>

#include "platform/posix/LongPath.h"
#include "platform/posix/PathCodec.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "tests/common/line_list_support.h"
#include "tests/platform/file_test_support.h"

using namespace zk;
using namespace zk::test;
using H = TFileSystem::THandle;

// Each row is checked in both directions. A byte that cannot be turned into a cp1251 character
// becomes 0x98 and two upper-case hex digits, so the three bytes E6 97 A5 of one Japanese
// character take nine bytes. Both bytes of U+0098 are escaped as well, which keeps a bare 0x98
// from having two meanings on the way back.
TEST(PathCodec, NamesOnDiskSurviveTheTripThroughTheCodePage) {
    struct Row {
        std::string utf8;
        std::string cp1251;
    } rows[] = {
        {"/tmp/x/История.txt", "/tmp/x/\xC8\xF1\xF2\xEE\xF0\xE8\xFF.txt"},
        {"Ёё €", "\xA8\xB8 \x88"},
        {"日本 игра", "\x98" "E6\x98" "97\x98" "A5\x98" "E6\x98" "9C\x98" "AC \xE8\xE3\xF0\xE0"},
        {"\xFF", "\x98" "FF"},                        // no UTF-8 at all
        {"a\xD0", "a\x98" "D0"},                      // cut off
        {"\xED\xA0\x80", "\x98" "ED\x98" "A0\x98" "80"}, // a surrogate
        {"\xC2\x98", "\x98" "C2\x98" "98"},           // U+0098, the escape's own character
    };
    for (const auto& r : rows) {
        EXPECT_EQ(PathFromSystem(r.utf8), r.cp1251) << r.utf8;
        EXPECT_EQ(SystemPath(r.cp1251), r.utf8) << r.utf8;
    }
    // The fixed seed gives the same names on every run, so a failure can be repeated.
    std::mt19937 gen(7);
    for (int i = 0; i < 2000; ++i) {
        std::string raw(gen() % 12, '\0');
        // 1 + gen() % 255 gives 1 to 255: a zero byte cannot occur in a POSIX name. Lengths run
        // from 0 to 11, so the empty name is tried too.
        for (char& c : raw) c = static_cast<char>(1 + gen() % 255);
        ASSERT_EQ(SystemPath(PathFromSystem(raw)), raw);
    }
}

// The expected words are sums: 32 for a plain file, 1 more without a write bit, 2 more for a
// leading dot, so ".hro" is 32 + 2 + 1 = 35. A directory is 16 even with a dot, and what is
// neither file nor directory is 64. Links count as what they lead to, and a dangling one as 64.
TEST(PosixFiles, AttributeWords) {
    TTempDir dir;
    WriteBytes(dir.Sys("f"), "");
    WriteBytes(dir.Sys("ro"), "");
    chmod(dir.Sys("ro").c_str(), 0444);
    WriteBytes(dir.Sys("wo"), "");
    chmod(dir.Sys("wo").c_str(), 0200);
    WriteBytes(dir.Sys(".h"), "");
    WriteBytes(dir.Sys(".hro"), "");
    chmod(dir.Sys(".hro").c_str(), 0400);
    mkdir(dir.Sys("d").c_str(), 0755);
    mkdir(dir.Sys(".d").c_str(), 0755);
    mkfifo(dir.Sys("p").c_str(), 0666);
    // A relative link target is resolved from the link's own folder, so these hold whatever the
    // current directory is.
    ASSERT_EQ(symlink("f", dir.Sys("lf").c_str()), 0);
    ASSERT_EQ(symlink("d", dir.Sys("ld").c_str()), 0);
    ASSERT_EQ(symlink("nothing", dir.Sys("ln").c_str()), 0);
    ASSERT_EQ(symlink("/dev/null", dir.Sys("null").c_str()), 0);
    struct Row {
        const char* name;
        uint32_t attr;
    } rows[] = {
        {"f", 32}, {"ro", 33}, {"wo", 32}, {".h", 34}, {".hro", 35}, {"d", 16}, {".d", 16},
        {"p", 64}, {"lf", 32}, {"ld", 16}, {"ln", 64}, {"null", 64},
    };
    for (const auto& r : rows) EXPECT_EQ(PosixAttributes(dir.Sys(r.name).c_str()), r.attr) << r.name;

    TSystemFileSystem fs;
    ASSERT_TRUE(fs.SetCurrentDir(dir.Path()));
    // A bare name is looked up in the current directory, hence the change of directory before it.
    // Case is ignored in the match, but the entry carries the spelling on disk.
    const auto found = fs.FindEntries(".HRO");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Name, ".hro");
    EXPECT_EQ(found[0].Attr, 35u);
    // The star is no wildcard here: it matches nothing although the folder is full.
    EXPECT_TRUE(fs.FindEntries("*").empty());
}

TEST(PosixFiles, ReadersShareAndAWriterHoldsTheFileAlone) {
    TTempDir dir;
    TSystemFileSystem fs;
    WriteBytes(dir.Sys("f"), "old");
    const std::string f = dir.Path("f");

    // Two readers may hold the file together, but a writer is refused until both have closed.
    const H r1 = fs.OpenRead(f), r2 = fs.OpenRead(f);
    EXPECT_NE(r1, fs.kNoHandle);
    EXPECT_NE(r2, fs.kNoHandle);
    EXPECT_EQ(fs.Create(f), fs.kNoHandle);
    fs.Close(r1);
    fs.Close(r2);

    const H w = fs.Create(f);
    ASSERT_NE(w, fs.kNoHandle);
    EXPECT_EQ(fs.OpenRead(f), fs.kNoHandle);
    EXPECT_EQ(fs.Create(f), fs.kNoHandle);
    char buffer[8];
    EXPECT_EQ(fs.Read(w, buffer, sizeof buffer), 3); // the content it replaces
    EXPECT_TRUE(fs.Write(w, "new", 3));
    // ReadBytes opens the file with a plain stream, which the hold does not stop, so it can look
    // while w is still open. The old text has to be there until Commit.
    EXPECT_EQ(ReadBytes(dir.Sys("f")), "old");
    EXPECT_TRUE(fs.Commit(w));
    EXPECT_EQ(ReadBytes(dir.Sys("f")), "new");

    const H r = fs.OpenRead(f);
    ASSERT_NE(r, fs.kNoHandle);
    EXPECT_EQ(fs.Read(r, buffer, sizeof buffer), 3);
    EXPECT_EQ(fs.Read(r, buffer, sizeof buffer), 0);
    // A handle from OpenRead takes no writes, and the refusal leaves it to be closed as usual.
    EXPECT_FALSE(fs.Write(r, "x", 1));
    fs.Close(r);
}

TEST(PosixFiles, AnAbandonedReplacementLeavesEverythingAsItWas) {
    TTempDir dir;
    TSystemFileSystem fs;
    WriteBytes(dir.Sys("f"), "old");
    H w = fs.Create(dir.Path("f"));
    ASSERT_TRUE(fs.Write(w, "new", 3));
    // Close without Commit is the way to give a replacement up: the written text is dropped.
    fs.Close(w);
    EXPECT_EQ(ReadBytes(dir.Sys("f")), "old");

    // A file that did not exist does not exist afterwards either.
    w = fs.Create(dir.Path("g"));
    ASSERT_NE(w, fs.kNoHandle);
    fs.Close(w);
    EXPECT_FALSE(std::filesystem::exists(dir.Sys("g")));
    // One entry, "f", may be left: neither "g" nor a temporary file of either abandoned handle.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Sys()), {}), 1);

    EXPECT_TRUE(fs.CreateNew(dir.Path("n")));
    // CreateNew succeeds only when the name is free; the second call and the one on "f" report
    // false and leave the content alone.
    EXPECT_FALSE(fs.CreateNew(dir.Path("n")));
    EXPECT_FALSE(fs.CreateNew(dir.Path("f")));
    EXPECT_EQ(ReadBytes(dir.Sys("f")), "old");
}

namespace {

// Uses lstat, so a link is described itself and not its target. If the call fails the structure
// stays all zero.
struct stat StatOf(const std::string& sysPath) {
    struct stat st {};
    lstat(sysPath.c_str(), &st);
    return st;
}

} // namespace

TEST(PosixFiles, AppendAddsAtTheEndOfTheFileItselfAndReadAtLeavesReadAlone) {
    TTempDir dir;
    TSystemFileSystem fs;
    WriteBytes(dir.Sys("h"), "abc\r\n");
    const ino_t inode = StatOf(dir.Sys("h")).st_ino;
    const H h = fs.Create(dir.Path("h"));
    ASSERT_NE(h, fs.kNoHandle);
    char buffer[8] = {};
    // Eight bytes are asked for at offset 3 of a five-byte file, so two come back. The Read that
    // follows still starts at offset 0 and gives "ab".
    EXPECT_EQ(fs.ReadAt(h, 3, buffer, sizeof buffer), 2);
    EXPECT_EQ(std::string(buffer, 2), "\r\n");
    EXPECT_EQ(fs.Read(h, buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), "ab");
    EXPECT_TRUE(fs.Append(h, "x\r\n", 3));
    EXPECT_TRUE(fs.Append(h, "y\r\n", 3));
    // Nobody else may open it meanwhile; the bytes are there at once.
    EXPECT_EQ(fs.OpenRead(dir.Path("h")), fs.kNoHandle);
    EXPECT_EQ(ReadBytes(dir.Sys("h")), "abc\r\nx\r\ny\r\n");
    // Once a handle has appended, it can no longer carry a replacement.
    EXPECT_FALSE(fs.Write(h, "z", 1));
    EXPECT_FALSE(fs.Commit(h)); // and closes the handle, keeping what was appended
    // The same inode shows that the file grew where it is and was not swapped for a copy.
    EXPECT_EQ(StatOf(dir.Sys("h")).st_ino, inode);
    EXPECT_TRUE(TemporaryFilesIn(dir.Sys()).empty());
    // An append into a missing file keeps what it made.
    EXPECT_TRUE(AppendTo(fs, dir.Path("new"), "n\r\n"));
    EXPECT_EQ(ReadBytes(dir.Sys("new")), "n\r\n");
}

TEST(PosixFiles, ALinkOfAnotherUserIsAFileThatCannotBeOpened) {
    ZK_SKIP_WITHOUT_USERS();
    TTempDir dir;
    dir.LetOthersIn();
    // The player's file elsewhere, and a folder everybody may write.
    WriteBytes(dir.Sys("victim"), "the player's own\r\n");
    std::filesystem::create_directory(dir.Sys("shared"));
    // The mode is set by a separate call because the umask would cut it down at creation. Nobody
    // needs the write bit to plant links here.
    chmod(dir.Sys("shared").c_str(), 01777);
    // The links are made in the child so that nobody owns them; made by this process they would be
    // the player's own and would be followed.
    const auto planted = AsNobody([&] {
        return symlink("../victim", dir.Sys("shared/Программа.ini").c_str()) == 0 &&
                       symlink(dir.Sys("victim").c_str(), dir.Sys("shared/theirs").c_str()) == 0
                   ? 0
                   : 1;
    });
    ASSERT_EQ(planted, 0);
    // The player's own link to another user's link leads nowhere either.
    ASSERT_EQ(symlink("theirs", dir.Sys("shared/mine").c_str()), 0);
    TSystemFileSystem fs;
    // The first name is another user's link, the second the player's link to another user's link,
    // so looking at the owner of the first link alone would not be enough.
    for (const char* name : {"Программа.ini", "mine"}) {
        const std::string path = dir.Path(std::string("shared/") + name);
        // The name has to show as a file that is there but does not open. CreateNew fails and
        // NameExists is true for the same reason: the name is taken.
        EXPECT_EQ(PosixAttributes(dir.Sys(std::string("shared/") + name).c_str()), 32u) << name;
        EXPECT_EQ(fs.OpenRead(path), fs.kNoHandle) << name;
        EXPECT_EQ(fs.Create(path), fs.kNoHandle) << name;
        EXPECT_FALSE(fs.CreateNew(path)) << name;
        EXPECT_TRUE(fs.NameExists(path)) << name;
    }
    // The program's routines leave it alone too: the settings keep to their
    // defaults without a save, the history's line waits.
    TCountingFiles files(dir.Path("shared"));
    TLineList lines;
    lines.Add("x");
    // TCountingFiles records waits without sleeping, so attempts on a file that does not open cost
    // the test no time.
    EXPECT_FALSE(files.SaveLines(lines, dir.Path("shared/Программа.ini")));
    files.AppendLine(dir.Path("shared/Программа.ini"), "x");
    EXPECT_EQ(files.PendingLines(), 1u);
    TGameSettings settings;
    TSettingsFile start(files, settings);
    EXPECT_TRUE(start.Unread());
    EXPECT_EQ(ReadBytes(dir.Sys("victim")), "the player's own\r\n");
    // A rename onto this name would have put a plain file in the link's place.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Sys("shared/Программа.ini")));
    // The player's own link is followed.
    ASSERT_EQ(symlink("../victim", dir.Sys("shared/own").c_str()), 0);
    // The replacement has to land on the link's target: the new text shows up in "victim" and
    // "own" remains a link.
    EXPECT_TRUE(Replace(fs, dir.Path("shared/own"), "new\r\n"));
    EXPECT_EQ(ReadBytes(dir.Sys("victim")), "new\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Sys("shared/own")));
}

TEST(PosixFiles, TheTemporaryFileIsUniqueAndPrivateAndGetsTheTargetsOwnerAndMode) {
    TTempDir dir;
    TSystemFileSystem fs;
    struct Row {
        mode_t mode;
        uid_t owner;
    } rows[] = {{0600, 0}, {0640, kNobody}, {0644, 0}};
    for (const auto& r : rows) {
        WriteBytes(dir.Sys("f"), "old");
        chmod(dir.Sys("f").c_str(), r.mode);
        // Giving a file to another user needs root, so a row whose chown fails is passed over.
        if (chown(dir.Sys("f").c_str(), r.owner, r.owner) != 0) continue;
        const H h = fs.Create(dir.Path("f"));
        ASSERT_NE(h, fs.kNoHandle);
        ASSERT_TRUE(fs.Write(h, "new", 3));
        // Looked at between Write and Commit, while the new content is still in its temporary
        // file: owner and mode must be right already then, not only after the swap.
        const auto temps = TemporaryFilesIn(dir.Sys());
        ASSERT_EQ(temps.size(), 1u);
        EXPECT_TRUE(IsReplacementName(temps[0], "f")) << temps[0];
        const struct stat tmp = StatOf(dir.Sys(temps[0]));
        // The mask 07777 keeps the permission bits and drops the file type that st_mode also
        // holds.
        EXPECT_EQ(tmp.st_mode & 07777, r.mode);
        EXPECT_EQ(tmp.st_uid, r.owner);
        EXPECT_TRUE(fs.Commit(h));
        const struct stat after = StatOf(dir.Sys("f"));
        EXPECT_EQ(after.st_mode & 07777, r.mode);
        EXPECT_EQ(after.st_uid, r.owner);
        EXPECT_EQ(ReadBytes(dir.Sys("f")), "new");
        EXPECT_TRUE(TemporaryFilesIn(dir.Sys()).empty());
    }
}

TEST(PosixFiles, AnotherUserNeverReadsTheNewContentOfAPrivateFile) {
    ZK_SKIP_WITHOUT_USERS();
    TTempDir dir;
    dir.LetOthersIn();
    WriteBytes(dir.Sys("f"), "secret");
    chmod(dir.Sys("f").c_str(), 0600);
    // Closing the write end of stop tells the spy to finish; counts brings its two numbers back.
    int stop[2], counts[2];
    ASSERT_EQ(pipe(stop), 0);
    ASSERT_EQ(pipe(counts), 0);
    const pid_t spy = fork();
    if (spy == 0) {
        // Nobody opens every temporary file it sees, as fast as it can.
        close(stop[1]);
        close(counts[0]);
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(1);
        fcntl(stop[0], F_SETFL, O_NONBLOCK);
        int seen = 0, read = 0;
        char c;
        // With O_NONBLOCK an empty pipe gives -1, so the loop goes on; once the parent closes its
        // end, read gives 0 and the loop stops. That works only because the child has closed its
        // own copy of the write end.
        while (::read(stop[0], &c, 1) < 0) {
            for (const std::string& name : TemporaryFilesIn(dir.Sys())) {
                // Counts sightings, not files: one file can be seen in several rounds. A file that
                // goes away before the open is seen but not read.
                ++seen;
                const int fd = open(dir.Sys(name).c_str(), O_RDONLY);
                if (fd >= 0) {
                    ++read;
                    close(fd);
                }
            }
        }
        const int result[2] = {seen, read};
        if (write(counts[1], result, sizeof result) != sizeof result) _exit(1);
        _exit(0);
    }
    close(stop[0]);
    // Without this a spy that exits early would leave the parent waiting in read for ever, as its
    // own write end would keep the pipe open.
    close(counts[1]);
    TSystemFileSystem fs;
    const std::string content(200000, 's');
    for (int i = 0; i < 400; ++i) ASSERT_TRUE(Replace(fs, dir.Path("f"), content));
    close(stop[1]);
    int result[2] = {0, 0};
    ASSERT_EQ(read(counts[0], result, sizeof result), static_cast<ssize_t>(sizeof result));
    waitpid(spy, nullptr, 0);
    // Zero files read proves something only if the spy saw some to try.
    EXPECT_GT(result[0], 0) << "the spy never saw a temporary file";
    EXPECT_EQ(result[1], 0);
}

// A leftover is removed only if its name fits the target, it belongs to the player and it is a
// regular file. The entries below each miss one of these, except ".h.Ab12Cd.tmp", which has to go.
TEST(PosixFiles, OnlyThePlayersOwnStaleTemporaryFilesAreRemoved) {
    TTempDir dir;
    TSystemFileSystem fs;
    WriteBytes(dir.Sys("h"), "a");
    WriteBytes(dir.Sys(".h.Ab12Cd.tmp"), "left by a crash");
    WriteBytes(dir.Sys(".h.tmp"), "not ours");
    WriteBytes(dir.Sys(".h.other.tmp"), "not ours");
    WriteBytes(dir.Sys(".g.Ab12Cd.tmp"), "another file's");
    WriteBytes(dir.Sys(".h.Zz99Zz.tmp"), "another user's");
    // Without root the chown fails and the file stays the player's own, so the check on it further
    // down is left out.
    const bool others = chown(dir.Sys(".h.Zz99Zz.tmp").c_str(), kNobody, kNobody) == 0;
    std::filesystem::create_directory(dir.Sys(".h.Qq00Qq.tmp"));
    std::filesystem::create_directory(dir.Sys(".h.txt.tmp"));
    ASSERT_EQ(symlink("h", dir.Sys(".h.Ll11Ll.tmp").c_str()), 0);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Replace(fs, dir.Path("h"), "new " + std::to_string(i)));
    EXPECT_EQ(ReadBytes(dir.Sys("h")), "new 2");
    EXPECT_FALSE(std::filesystem::exists(dir.Sys(".h.Ab12Cd.tmp")));
    for (const char* kept : {".h.tmp", ".h.other.tmp", ".g.Ab12Cd.tmp", ".h.Qq00Qq.tmp", ".h.txt.tmp"})
        EXPECT_TRUE(std::filesystem::exists(dir.Sys(kept))) << kept;
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Sys(".h.Ll11Ll.tmp")));
    if (others) {
        EXPECT_TRUE(std::filesystem::exists(dir.Sys(".h.Zz99Zz.tmp")));
    }
    // The unique part must be exactly six letters or digits: "Ab12C" is one short and "Ab_2Cd" has
    // an underscore. The leading dot, the ending and the target's full name must fit as well.
    const struct {
        const char* name;
        const char* target;
        bool is;
    } names[] = {{".h.Ab12Cd.tmp", "h", true}, {".h.Ab12C.tmp", "h", false}, {".h.Ab_2Cd.tmp", "h", false},
                 {"h.Ab12Cd.tmp", "h", false}, {".h.Ab12Cd.tmpx", "h", false}, {".hh.Ab12Cd.tmp", "h", false}};
    for (const auto& n : names) EXPECT_EQ(IsReplacementName(n.name, n.target), n.is) << n.name;
}

TEST(PosixFiles, HardLinksAndAnotherOwnersFileAreWrittenInPlace) {
    TTempDir dir;
    TSystemFileSystem fs;
    WriteBytes(dir.Sys("h"), "old content\r\n");
    ASSERT_EQ(link(dir.Sys("h").c_str(), dir.Sys("second name").c_str()), 0);
    const ino_t inode = StatOf(dir.Sys("h")).st_ino;
    // Renaming a new file over "h" would leave "second name" with the old text; the unchanged
    // inode and the link count of 2 below show that this did not happen.
    EXPECT_TRUE(Replace(fs, dir.Path("h"), "new\r\n"));
    EXPECT_TRUE(AppendTo(fs, dir.Path("h"), "more\r\n"));
    EXPECT_TRUE(Replace(fs, dir.Path("second name"), std::string(100000, 'l') + "\r\n"));
    EXPECT_EQ(StatOf(dir.Sys("h")).st_ino, inode);
    EXPECT_EQ(StatOf(dir.Sys("h")).st_nlink, 2u);
    EXPECT_EQ(ReadBytes(dir.Sys("h")), std::string(100000, 'l') + "\r\n");
    // Shorter than the 100,002 bytes before it, so the file must also be cut, or the old tail
    // would follow the new text.
    EXPECT_TRUE(Replace(fs, dir.Path("h"), "short\r\n"));
    EXPECT_EQ(ReadBytes(dir.Sys("second name")), "short\r\n");
    // A history with other breaks grows in place as it is: rewriting it
    // would copy all of it over itself.
    WriteBytes(dir.Sys("h"), "a\nb\n");
    TPlatformFiles files;
    files.AppendLine(dir.Path("h"), "c");
    EXPECT_EQ(ReadBytes(dir.Sys("second name")), "a\nb\nc\r\n");
    EXPECT_EQ(StatOf(dir.Sys("h")).st_ino, inode);
    EXPECT_TRUE(TemporaryFilesIn(dir.Sys()).empty());
    // An append to a file that is only ever written in place makes no
    // journal: killed or not, it needs none.
    {
        TSystemFileSystem journaled({dir.Sys("journal").string()});
        const H h = journaled.Create(dir.Path("h"));
        EXPECT_TRUE(journaled.Append(h, "d\r\n", 3));
        journaled.Close(h);
        // The journal folder is not even created when no journal is needed.
        EXPECT_FALSE(std::filesystem::exists(dir.Sys("journal")));
    }

    // A player who may write another user's file in a folder of their own:
    // replacing it would make it the player's.
    if (geteuid() != 0) return;
    dir.LetOthersIn();
    std::filesystem::create_directory(dir.Sys("nobody's"));
    GiveToNobody(dir.Sys("nobody's"));
    WriteBytes(dir.Sys("nobody's/shared.ini"), "root's\r\n");
    // Write permission for all lets nobody change the content without owning the file.
    chmod(dir.Sys("nobody's/shared.ini").c_str(), 0666);
    const auto saved = AsNobody([&] {
        TSystemFileSystem theirs;
        return Replace(theirs, dir.Path("nobody's/shared.ini"), "written by nobody\r\n") ? 0 : 1;
    });
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(ReadBytes(dir.Sys("nobody's/shared.ini")), "written by nobody\r\n");
    // A replacement by rename would have left nobody as the owner.
    EXPECT_EQ(StatOf(dir.Sys("nobody's/shared.ini")).st_uid, 0u);
    EXPECT_TRUE(TemporaryFilesIn(dir.Sys("nobody's")).empty());
}

TEST(PosixFiles, AFolderThePlayerCannotWriteHasItsWritableFilesWrittenInPlace) {
    ZK_SKIP_WITHOUT_USERS();
    TTempDir dir;
    dir.LetOthersIn();
    std::filesystem::create_directory(dir.Sys("install"));
    WriteBytes(dir.Sys("install/h"), "a\r\n");
    WriteBytes(dir.Sys("install/s"), std::string(50000, 'o') + "\r\n");
    for (const char* name : {"install", "install/h", "install/s"}) GiveToNobody(dir.Sys(name));
    // With no write bit on the folder, no temporary file can be made beside the targets, though
    // the files themselves stay writable to their owner.
    chmod(dir.Sys("install").c_str(), 0555);
    const auto result = AsNobody([&] {
        TSystemFileSystem fs;
        // Each failing step sets its own bit, so the exit status names the steps. All six add up
        // to 63, well clear of the 254 that AsNobody keeps for a failed change of user.
        int failed = 0;
        if (!AppendTo(fs, dir.Path("install/h"), "b\r\n")) failed |= 1;
        if (!Replace(fs, dir.Path("install/s"), "short\r\n")) failed |= 2;
        if (!Replace(fs, dir.Path("install/h"), std::string(70000, 'n'))) failed |= 4;
        if (Replace(fs, dir.Path("install/missing"), "x")) failed |= 8; // no room for a new name
        // The program's own routines: a settings save and a history line.
        TCountingFiles files(dir.Path("install"));
        TLineList settings;
        settings.Add("count=3");
        if (!files.SaveLines(settings, dir.Path("install/s"))) failed |= 16;
        files.AppendLine(dir.Path("install/h"), "line");
        if (files.PendingLines() != 0) failed |= 32;
        return failed;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadBytes(dir.Sys("install/s")), "count=3\r\n");
    // The 70,000 characters end without a line break, so AppendLine has to put one before "line".
    EXPECT_EQ(ReadBytes(dir.Sys("install/h")), std::string(70000, 'n') + "\r\nline\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.Sys("install/missing")));
}

TEST(PosixFiles, AFolderThatCannotBeListedStillShowsItsNames) {
    ZK_SKIP_WITHOUT_USERS();
    TTempDir dir;
    dir.LetOthersIn();
    std::filesystem::create_directory(dir.Sys("hidden"));
    WriteBytes(dir.Sys("hidden/f"), "x\r\n");
    GiveToNobody(dir.Sys("hidden"));
    GiveToNobody(dir.Sys("hidden/f"));
    // Mode 0311 lets the owner enter the folder and make names in it, but not list it. A search
    // needs the listing; asking about one path does not.
    chmod(dir.Sys("hidden").c_str(), 0311);
    const auto result = AsNobody([&] {
        TSystemFileSystem fs;
        int wrong = 0;
        if (!fs.SetCurrentDir(dir.Path("hidden"))) wrong |= 1;
        if (!fs.FindEntries("f").empty()) wrong |= 2; // the search sees nothing
        if (!fs.NameExists(dir.Path("hidden/f"))) wrong |= 4;
        if (fs.NameExists(dir.Path("hidden/g"))) wrong |= 8;
        return wrong;
    });
    EXPECT_EQ(result, 0);
}

namespace {

// A folder of this path deeper than PATH_MAX, made a level at a time.
std::string DeepFolder(const std::string& top) {
    // Each level adds a slash and 200 letters, 201 bytes, as a single name may not be much longer.
    // From a top of 20 bytes and a PATH_MAX of 4096, the loop stops after 22 levels at 4442 bytes,
    // with the letters a to v used. An empty result means a level could not be made.
    std::string deep = top;
    for (char level = 'a'; deep.size() <= PATH_MAX + 200; ++level) {
        deep += "/" + std::string(200, level);
        if (MkdirPath(deep, 0700) != 0) return std::string();
    }
    return deep;
}

} // namespace

// A program folder whose path is longer than PATH_MAX is used where it is,
// through folder descriptors: the program finds it, and its files are
// found, read, replaced, appended to and written in place there.
TEST(LongPaths, AProgramFolderDeeperThanPathMaxIsUsedWhereItIs) {
    TTempDir dir;
    const std::string deep = DeepFolder(dir.Sys().string());
    ASSERT_FALSE(deep.empty());
    ASSERT_GT(deep.size(), static_cast<size_t>(PATH_MAX));

    // A program started from its folder by a relative command finds it.
    {
        const std::string copy = deep + "/helper";
        // The helper program is expected beside the test executable.
        const std::string helper = (std::filesystem::read_symlink("/proc/self/exe").parent_path() /
                                    "zk_program_dir_helper").string();
        const int from = ::open(helper.c_str(), O_RDONLY | O_CLOEXEC);
        const int to = OpenPath(copy, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0700);
        ASSERT_GE(from, 0);
        ASSERT_GE(to, 0);
        char piece[65536];
        for (ssize_t n; (n = ::read(from, piece, sizeof piece)) > 0;) ASSERT_EQ(::write(to, piece, n), n);
        ::close(from);
        // The copy must be closed before it is run: Linux refuses to execute a file that is open
        // for writing.
        ASSERT_EQ(::close(to), 0);
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(out[1], 1);
            // The child enters the folder and starts "./helper", since the full path is too long
            // for execl. Exit codes 3 and 4 tell a failed change of directory from a failed start.
            if (ChdirPath(deep) != 0) _exit(3);
            execl("./helper", "./helper", static_cast<char*>(nullptr));
            _exit(4);
        }
        ::close(out[1]);
        std::string found;
        for (ssize_t n; (n = ::read(out[0], piece, sizeof piece)) > 0;) found.append(piece, n);
        ::close(out[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_EQ(status, 0);
        // Compared as a plain truth value so that a failure prints the length and the first 100
        // bytes, not two paths of over 4000 bytes.
        EXPECT_TRUE(found == deep) << found.size() << " bytes: " << found.substr(0, 100);
        UnlinkPath(copy);
    }

    TPlatformFiles files(PathFromSystem(deep));
    const std::string history = files.HistoryPath();
    EXPECT_FALSE(files.FileExistsExact(history));
    files.CreateFileIfMissing(history);
    EXPECT_TRUE(files.FileExistsExact(history));
    const std::string sys = SystemPath(history);
    {
        // WriteBytes would hand the whole path to the system and fail, so the LF lines go in
        // through OpenPath.
        const int fd = OpenPath(sys, O_WRONLY | O_TRUNC | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "a\nb\n", 4), 4);
        ::close(fd);
    }
    files.AppendLine(history, "c"); // rewritten beside and renamed
    TLineList list;
    ASSERT_TRUE(files.LoadLines(list, history));
    EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_TRUE(files.SaveLines(ListOf({"x"}), files.ProgramFile("settings.ini")));
    // The file was saved in lower case and is asked for in capitals: the lookup ignores case here
    // too.
    EXPECT_TRUE(files.FileExistsExact(files.ProgramFile("SETTINGS.INI")));
    // A second name: written in place, through a journal.
    {
        // linkat takes short names relative to a folder descriptor, which gets round the length
        // limit; O_PATH is enough for that use.
        const int folder = OpenPath(deep, O_PATH | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(folder, 0);
        const std::string name = sys.substr(sys.rfind('/') + 1);
        ASSERT_EQ(::linkat(folder, name.c_str(), folder, "second", 0), 0);
        ::close(folder);
    }
    TSystemFileSystem fs({dir.Sys("journal").string()});
    EXPECT_TRUE(Replace(fs, history, "new\r\n"));
    EXPECT_TRUE(AppendTo(fs, history, "more\r\n"));
    ASSERT_TRUE(files.LoadLines(list, files.ProgramFile("second")));
    EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"new", "more"}));
    // The folder has to exist for this call, so a journal was made there, and it must be gone once
    // the write is complete.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Sys("journal")));
    EXPECT_EQ(files.PendingLines(), 0u);
    ASSERT_EQ(chdir(dir.Sys().c_str()), 0);
    // TTempDir ignores errors when it removes its folder, so the deep tree is taken away here,
    // where a failure shows. All of it hangs from the first level, named with 200 letters a.
    ASSERT_EQ(std::system(("rm -rf '" + dir.Sys(std::string(200, 'a')).string() + "'").c_str()), 0);
}
