// Where Windows differs: the attribute words it really reports, sharing
// modes held by a second process, the replacement of a held file, a writer
// killed in the middle, and a program folder outside the code page.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <set>

#include "common/Cp1251.h"
#include "common/TextFiles.h"
#include "platform/win32/PathCodec.h"
#include "platform/win32/Win32FileSystem.h"
#include "tests/common/line_list_support.h"
#include "tests/platform/file_test_support.h"
#include "tests/platform/kill_rounds.h"
#include "tests/platform/win32/big_lists.h"
#include "tests/platform/win32/child_process.h"

using namespace zk;
using namespace zk::test;
using Lines = std::vector<std::string>;

namespace {

// The most permissive mode a newcomer can ask for. When an open of an existing file for reading
// fails even with it, the refusal comes from the sharing mode of the handle that was there first.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The names in a directory other than "." and "..".
std::set<std::wstring> Entries(const std::filesystem::path& dir) {
    // A set, so the order in which the system lists the folder does not matter to the comparisons.
    std::set<std::wstring> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename().wstring());
    return names;
}

// What a read of the file through the file system gives, or "refused".
std::string ReadThrough(TFileSystem& fs, const std::string& path) {
    const TFileSystem::THandle h = fs.OpenRead(path);
    if (h == fs.kNoHandle) return "refused";
    std::string text(256, '\0');
    const int64_t n = fs.Read(h, text.data(), text.size());
    fs.Close(h);
    text.resize(static_cast<size_t>(std::max<int64_t>(n, 0)));
    return text;
}

} // namespace

TEST(Win32Files, TheAttributeWordsWindowsReportsAreJudgedByTheAcceptedSet) {
    TTempDir dir;
    // Bits that only some file systems keep (normal, temporary, not content
    // indexed) are left out: the table of accepted words covers them.
    struct Row {
        const char* name;
        DWORD set; // 0: as created
        // The sum of the attribute bits: read-only 1, hidden 2, system 4, directory 16, archive
        // 32. So rhs.txt gives 1 + 2 + 4 + 32 = 39 and hidden-sub 2 + 16 = 18. An untouched new
        // file has the archive bit alone, 32.
        uint32_t word;
        // What FileExistsExact must answer. It is false for the folders, although FindEntries does
        // report them.
        bool exists;
    } rows[] = {
        {"plain.txt", 0, 32, true},
        {"ro.txt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE, 33, true},
        {"hidden.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE, 34, true},
        {"system.txt", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE, 36, true},
        {"rhs.txt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE,
         39, true},
        {"sub", 0, 16, false},
        {"hidden-sub", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY, 18, false},
    };
    TPlatformFiles files;
    TFileSystem& fs = files.fs;
    // FindEntries is given bare names below, so the temporary folder has to be the current one.
    // FileExistsExact gets full paths.
    ASSERT_TRUE(fs.SetCurrentDir(dir.Path()));
    for (const auto& r : rows) {
        // The name decides what is made: with "sub" in it a folder, otherwise a file of one byte.
        if (std::string(r.name).find("sub") == std::string::npos)
            WriteBytes(dir.Sys(r.name), "x");
        else
            std::filesystem::create_directory(dir.Sys(r.name));
        // SetFileAttributesW replaces the whole word, so a file's row has to repeat the archive
        // bit that it expects to read back.
        if (r.set) {
            ASSERT_TRUE(SetFileAttributesW(dir.Sys(r.name).c_str(), r.set)) << r.name;
        }
        const std::vector<TDirEntry> found = fs.FindEntries(r.name);
        ASSERT_EQ(found.size(), 1u) << r.name;
        EXPECT_EQ(found[0].Name, r.name);
        EXPECT_EQ(found[0].Attr, r.word) << r.name;
        EXPECT_EQ(files.FileExistsExact(dir.Path(r.name)), r.exists) << r.name;
    }
}

TEST(Win32Files, OnlyTheLongNameItselfIsFoundNotItsShortAliasOrAPattern) {
    TTempDir dir;
    WriteBytes(dir.Sys("A long file name.text"), "x");
    wchar_t alias[MAX_PATH];
    const DWORD n = GetShortPathNameW(dir.Sys("A long file name.text").c_str(), alias, MAX_PATH);
    ASSERT_GT(n, 0u);
    const std::wstring shortName = std::filesystem::path(alias).filename().wstring();
    // A volume that makes no short names gives the long name back. The test then fails here,
    // because the checks of the alias below would mean nothing.
    ASSERT_NE(shortName, L"A long file name.text");
    TPlatformFiles files;
    TFileSystem& fs = files.fs;
    ASSERT_TRUE(fs.SetCurrentDir(dir.Path()));
    // The system's search itself finds the file through either.
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(shortName.c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    FindClose(search);
    const std::string core = CorePath(shortName);
    // The alias and a pattern with each wildcard. All three lead the system's search to the file,
    // yet both routines must treat them as names that do not exist.
    for (const std::string& name : {core, std::string("A long*"), std::string("a long file name.tex?")}) {
        EXPECT_TRUE(fs.FindEntries(name).empty()) << name;
        EXPECT_FALSE(files.FileExistsExact(dir.Path(name))) << name;
    }
    // Letter case does not count as a difference, in keeping with Windows file names.
    EXPECT_TRUE(files.FileExistsExact(dir.Path("a LONG file name.TEXT")));
}

TEST(Win32Files, ASecondProcessHoldingTheFileMakesTheOpensFailAsItsSharingSays) {
    TTempDir dir;
    const std::string path = dir.Path("h.txt");
    struct Row {
        DWORD share; // the second process's sharing mode for its read handle
        // Whether the load succeeds while the other handle is open. Reading beside it needs
        // FILE_SHARE_READ in the mode of the handle that came first.
        bool loads;
    } rows[] = {
        {0, false},
        {FILE_SHARE_READ, true},
        {kShareAll, true},
    };
    for (const auto& r : rows) {
        WriteBytes(dir.Sys("h.txt"), "a\r\n");
        // Made anew for each row, so that neither the counts nor a line still waiting to be
        // appended passes from one row to the next.
        TCountingFiles files;
        TCountingFileSystem& fs = files.fs;
        {
            // The constructor returns after the helper has answered, so the file is already held
            // when LoadLines runs. At the end of the block the helper's input is closed, which
            // ends its wait and releases the file.
            THolder holder(dir.Sys("h.txt").wstring(), r.share);
            ASSERT_TRUE(holder.Held());
            TLineList list = ListOf({"before"});
            EXPECT_EQ(files.LoadLines(list, path), r.loads) << r.share;
            // A failed load must leave the list as it was, not empty it.
            EXPECT_EQ(LinesOf(list), r.loads ? Lines{"a"} : Lines{"before"}) << r.share;
            // A successful read takes one open. A refused one is tried again until 300 attempts
            // are used up.
            EXPECT_EQ(fs.opens, r.loads ? 1 : 300) << r.share;
            // Creating shares the file with nobody: any other handle stops it.
            fs.opens = 0;
            fs.waits.clear();
            EXPECT_FALSE(files.SaveLines(ListOf({"x"}), path)) << r.share;
            files.AppendLine(path, "y");
            // SaveLines and AppendLine each use up their own 300 attempts, whatever the row's
            // sharing mode.
            EXPECT_EQ(fs.opens, 600) << r.share;
            EXPECT_TRUE(fs.WaitedAfterEveryAttempt());
        }
        EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), "a\r\n") << r.share;
        // The line that waited goes in first.
        files.AppendLine(path, "z");
        // The files object kept "y" when its append failed, and the next append to the same path
        // writes both lines. The "x" of the failed save is not kept: it was reported by the false
        // result.
        EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), "a\r\ny\r\nz\r\n") << r.share;
    }
}

TEST(Win32Files, TheHeldFileIsReplaced) {
    TTempDir dir;
    const std::string path = dir.Path("h.txt");
    WriteBytes(dir.Sys("h.txt"), "old\r\n");
    TSystemFileSystem fs;
    const TFileSystem::THandle h = fs.Create(path);
    ASSERT_NE(h, TFileSystem::kNoHandle);
    {
        // While it is held, nobody else opens it, whatever they share.
        THolder reader(dir.Sys("h.txt").wstring(), kShareAll);
        EXPECT_FALSE(reader.Held());
    }
    char old[16];
    ASSERT_EQ(fs.Read(h, old, sizeof old), 5);
    ASSERT_TRUE(fs.Write(h, "new\r\n", 5));
    ASSERT_TRUE(fs.Commit(h));
    EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), "new\r\n");
    EXPECT_EQ(Entries(dir.Sys()), std::set<std::wstring>{L"h.txt"});
    // A replacement abandoned, and one of a file that did not exist.
    const TFileSystem::THandle dropped = fs.Create(path);
    ASSERT_TRUE(fs.Write(dropped, "lost", 4));
    fs.Close(dropped);
    const TFileSystem::THandle created = fs.Create(dir.Path("new.txt"));
    fs.Close(created);
    EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), "new\r\n");
    EXPECT_EQ(Entries(dir.Sys()), std::set<std::wstring>{L"h.txt"});
}

TEST(Win32Files, ReadOnlyHiddenAndSystemFilesAreReadButNeverReplaced) {
    TTempDir dir;
    for (DWORD attr : {FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM}) {
        // The lone CR also ends a line on loading, so this reads as "a" and "b". A save writes CR
        // LF after a line, so a rewritten file would differ from these bytes even with the same
        // lines in it.
        WriteBytes(dir.Sys("f.txt"), "a\rb\r\n");
        ASSERT_TRUE(SetFileAttributesW(dir.Sys("f.txt").c_str(), attr | FILE_ATTRIBUTE_ARCHIVE));
        TCountingFiles files;
        const TCountingFileSystem& fs = files.fs;
        EXPECT_FALSE(files.SaveLines(ListOf({"x"}), dir.Path("f.txt"))) << attr;
        files.AppendLine(dir.Path("f.txt"), "y");
        // A refusal because of an attribute is retried like one because of sharing: 300 attempts
        // for the save and 300 for the append.
        EXPECT_EQ(fs.opens, 600) << attr;
        EXPECT_EQ(ReadBytes(dir.Sys("f.txt")), "a\rb\r\n") << attr;
        TLineList list;
        EXPECT_TRUE(files.LoadLines(list, dir.Path("f.txt"))) << attr;
        EXPECT_EQ(LinesOf(list), (Lines{"a", "b"})) << attr;
        EXPECT_EQ(Entries(dir.Sys()), std::set<std::wstring>{L"f.txt"});
        // The next round writes the same file anew, which the read-only attribute would prevent.
        ASSERT_TRUE(SetFileAttributesW(dir.Sys("f.txt").c_str(), FILE_ATTRIBUTE_NORMAL));
    }
}

TEST(Win32Files, AWriterKilledInTheMiddleLeavesTheOldOrTheNewFile) {
    TTempDir dir;
    const std::string path = dir.Path("big.txt");
    TPlatformFiles files;
    // The texts differ in letter and in length, so a cut or mixed file equals neither. The first
    // has 30000 lines of 60 fill characters plus a number, nearly 2 MB, which gives a kill a fair
    // chance to land inside a save.
    const std::string textA = BigList('a', 30000).Text(), textB = BigList('b', 25000).Text();
    ASSERT_TRUE(files.SaveLines(BigList('a', 30000), path));
    std::mt19937 gen(std::random_device{}());
    int torn = 0;
    for (int round = 0; round < 30; ++round) {
        TChild writer({L"save-loop", dir.Sys("big.txt").wstring()});
        // The helper says this after its first complete save, so from here on it is saving the two
        // lists in turn.
        ASSERT_EQ(writer.ReadChar(), 'y');
        // A pause of 10 to 90 milliseconds, since gen() % 81 is 0 to 80. It varies the point at
        // which the kill strikes.
        Sleep(10 + gen() % 81);
        // Kill waits for the process to be gone, so none of its handles is still open when the
        // file is read.
        writer.Kill();
        const auto bytes = ReadBytes(dir.Sys("big.txt"));
        // Torn files are counted, not asserted one by one, so that all 30 rounds run and the
        // failure shows how many there were.
        if (bytes != textA && bytes != textB) ++torn;
    }
    EXPECT_EQ(torn, 0);
    // What the killed writers left is cleared by the next save.
    ASSERT_TRUE(files.SaveLines(ListOf({"done"}), path));
    EXPECT_EQ(Entries(dir.Sys()), std::set<std::wstring>{L"big.txt"});
}

TEST(Win32Files, AnAppenderKilledInTheMiddleLosesNoLine) {
    TTempDir dir;
    const std::string path = dir.Path("h.txt");
    TPlatformFiles files;
    ASSERT_TRUE(files.SaveLines(BigList('h', 15000), path));
    std::mt19937 gen(std::random_device{}());
    int next = 0;
    for (int round = 0; round < 20; ++round) {
        TChild appender({L"append-loop", dir.Sys("h.txt").wstring(), std::to_wstring(next)});
        ASSERT_EQ(appender.ReadChar(), 'y');
        Sleep(10 + gen() % 81);
        appender.Kill();
        TLineList list;
        ASSERT_TRUE(files.LoadLines(list, path));
        // Lines counted in earlier rounds must still be there. The new helper may have been killed
        // before it added one, so an equal count is allowed.
        ASSERT_GE(list.Count(), 15000 + next);
        for (int i = 0; i < 15000; ++i) ASSERT_EQ(list.Line(i), std::to_string(i) + std::string(60, 'h'));
        // The numbers must run on without a gap, a repeat or a half-written line, across all the
        // helpers so far.
        for (int i = 15000; i < list.Count(); ++i) ASSERT_EQ(list.Line(i), "line " + std::to_string(i - 15000));
        next = list.Count() - 15000;
    }
}

TEST(Win32Files, ProcessesAppendingAtOnceLoseNoLine) {
    TTempDir dir;
    const std::string path = dir.Path("h.txt");
    constexpr int kWriters = 4, kLines = 50;
    // Held by pointer because a TChild can be neither copied nor moved, which a vector of the
    // objects themselves would require.
    std::vector<std::unique_ptr<TChild>> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.push_back(std::make_unique<TChild>(std::vector<std::wstring>{
            L"append", dir.Sys("h.txt").wstring(), std::to_wstring(w), std::to_wstring(kLines)}));
    // All the writers were started before the first wait, so they run side by side. Wait gives -1
    // for one that did not start or is still running after a minute.
    for (auto& w : writers) EXPECT_EQ(w->Wait(), 0);
    TPlatformFiles files;
    TLineList list;
    ASSERT_TRUE(files.LoadLines(list, path));
    const Lines all = LinesOf(list);
    EXPECT_EQ(all.size(), static_cast<size_t>(kWriters * kLines));
    // Each line is a writer's tag and a number, such as "2:17", so all 200 differ. The size alone
    // would miss a line written twice in place of a lost one.
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), static_cast<size_t>(kWriters * kLines));
}

TEST(Win32Files, AProgramFolderOutsideTheCodePageWorks) {
    TTempDir dir("", "日本 игра");
    const std::filesystem::path exe = dir.Sys("zk.exe");
    ASSERT_TRUE(CopyFileW(HelperPath().c_str(), exe.c_str(), TRUE));
    TChild program({L"program-file", L"История.txt", L"Иван :> 05.03.2014 09:07:02"}, exe.wstring());
    EXPECT_EQ(program.Wait(), 0);
    EXPECT_EQ(ReadBytes(dir.Sys("История.txt")), W("Иван :> 05.03.2014 09:07:02\r\n"));
    // In this process too: the executable's path as Windows gives it.
    wchar_t self[32768];
    const DWORD n = GetModuleFileNameW(nullptr, self, 32768);
    TPlatformFiles files;
    EXPECT_EQ(files.ProgramPath(), CorePath(std::wstring(self, n)));
    EXPECT_EQ(files.PathDelim(), '\\');
    EXPECT_EQ(CorePath(dir.Sys()), dir.Path());
    EXPECT_EQ(SystemPath(dir.Path()), dir.Sys().wstring());
}

TEST(Win32Files, NamesSurviveTheTripThroughTheCodePage) {
    struct Row {
        std::wstring utf16;
        // A character without a place in the code page becomes its UTF-8 bytes, each written as
        // byte 98 and two hex digits: U+65E5 is E6 97 A5. The literals are split after \x98
        // because the compiler would otherwise read the digits that follow as part of the escape.
        std::string cp1251;
    } rows[] = {
        {L"C:\\x\\История.txt", "C:\\x\\\xC8\xF1\xF2\xEE\xF0\xE8\xFF.txt"},
        {L"Ёё €", "\xA8\xB8 \x88"},
        {L"日本 игра", "\x98" "E6\x98" "97\x98" "A5\x98" "E6\x98" "9C\x98" "AC \xE8\xE3\xF0\xE0"},
        {L"\U0001F600", "\x98" "F0\x98" "9F\x98" "98\x98" "80"}, // a surrogate pair
        {std::wstring(1, wchar_t(0xD800)), "\x98" "ED\x98" "A0\x98" "80"}, // a lone surrogate
        {L"\u0098", "\x98" "C2\x98" "98"}, // the escape's own character
    };
    for (const auto& r : rows) {
        EXPECT_EQ(PathFromSystem(r.utf16), r.cp1251);
        EXPECT_EQ(SystemPath(r.cp1251), r.utf16) << r.cp1251;
    }
    // A fixed seed, so that a failure comes back with the same names on the next run.
    std::mt19937 gen(7);
    for (int i = 0; i < 2000; ++i) {
        std::wstring raw(gen() % 12, L'\0');
        // Values from 1 to 0xFFFF, which takes in unpaired surrogates and U+0098 itself. Zero is
        // left out. The length is 0 to 11, so the empty name is tried too.
        for (wchar_t& c : raw) c = static_cast<wchar_t>(1 + gen() % 0xFFFF);
        ASSERT_EQ(SystemPath(PathFromSystem(raw)), raw);
    }
}

TEST(Win32Files, AppendAddsAtTheEndOfTheFileItselfAndReadAtLeavesReadAlone) {
    TTempDir dir;
    TSystemFileSystem fs;
    WriteBytes(dir.Sys("h"), "abc\r\n");
    const TFileSystem::THandle h = fs.Create(dir.Path("h"));
    ASSERT_NE(h, fs.kNoHandle);
    char buffer[8] = {};
    EXPECT_EQ(fs.ReadAt(h, 3, buffer, sizeof buffer), 2);
    EXPECT_EQ(std::string(buffer, 2), "\r\n");
    EXPECT_EQ(fs.Read(h, buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), "ab");
    EXPECT_TRUE(fs.Append(h, "x\r\n", 3));
    EXPECT_TRUE(fs.Append(h, "y\r\n", 3));
    {
        // Nobody else may open it meanwhile, whatever they share.
        THolder reader(dir.Sys("h").wstring(), kShareAll);
        EXPECT_FALSE(reader.Held());
    }
    EXPECT_FALSE(fs.Write(h, "z", 1));
    EXPECT_FALSE(fs.Commit(h)); // and closes the handle, keeping what was appended
    EXPECT_EQ(ReadBytes(dir.Sys("h")), "abc\r\nx\r\ny\r\n");
    EXPECT_TRUE(AppendTo(fs, dir.Path("new"), "n\r\n"));
    EXPECT_EQ(ReadBytes(dir.Sys("new")), "n\r\n");
    EXPECT_TRUE(TemporaryFilesIn(dir.Sys()).empty());
}

TEST(Win32Files, OnlyStaleTemporaryFilesOfTheTargetAreRemovedAndALiveOneIsWaitedFor) {
    TTempDir dir;
    TSystemFileSystem fs;
    WriteBytes(dir.Sys("h"), "a");
    const char* stale = "~h.00001234abcd5678.tmp";
    WriteBytes(dir.Sys(stale), "left by a crash");
    const char* kept[] = {"~h.tmp", "~h.0000.tmp", "~h.00001234abcd567g.tmp", "~g.00001234abcd5678.tmp",
                          "h.00001234abcd5678.tmp", "~h.00001234abcd5678.tmpx"};
    for (const char* name : kept) WriteBytes(dir.Sys(name), "not ours");
    std::filesystem::create_directory(dir.Sys("~h.000000000000dddd.tmp"));
    EXPECT_TRUE(Replace(fs, dir.Path("h"), "new"));
    EXPECT_EQ(ReadBytes(dir.Sys("h")), "new");
    EXPECT_FALSE(std::filesystem::exists(dir.Sys(stale)));
    for (const char* name : kept) EXPECT_TRUE(std::filesystem::exists(dir.Sys(name))) << name;
    EXPECT_TRUE(std::filesystem::is_directory(dir.Sys("~h.000000000000dddd.tmp")));
    // A temporary file still held open is another writer's, about to take
    // the target's place: the target counts as held until it is done.
    WriteBytes(dir.Sys(stale), "being moved");
    {
        THolder writer(dir.Sys(stale).wstring(), FILE_SHARE_DELETE);
        ASSERT_TRUE(writer.Held());
        EXPECT_FALSE(Replace(fs, dir.Path("h"), "too early"));
    }
    EXPECT_TRUE(Replace(fs, dir.Path("h"), "later"));
    EXPECT_EQ(ReadBytes(dir.Sys("h")), "later");
    EXPECT_FALSE(std::filesystem::exists(dir.Sys(stale)));
}

TEST(Win32Files, AFileWithHardLinksIsWrittenInPlace) {
    TTempDir dir;
    TSystemFileSystem fs({dir.Sys("journal").wstring()});
    WriteBytes(dir.Sys("h"), "old content\r\n");
    ASSERT_TRUE(CreateHardLinkW(dir.Sys("second name").c_str(), dir.Sys("h").c_str(), nullptr));
    EXPECT_TRUE(Replace(fs, dir.Path("h"), "new\r\n"));
    EXPECT_TRUE(AppendTo(fs, dir.Path("h"), "more\r\n"));
    EXPECT_EQ(ReadBytes(dir.Sys("second name")), "new\r\nmore\r\n");
    EXPECT_TRUE(Replace(fs, dir.Path("second name"), std::string(100000, 'l') + "\r\n"));
    EXPECT_EQ(ReadBytes(dir.Sys("h")), std::string(100000, 'l') + "\r\n");
    EXPECT_TRUE(Replace(fs, dir.Path("h"), "short\r\n"));
    EXPECT_EQ(ReadBytes(dir.Sys("second name")), "short\r\n");
    EXPECT_TRUE(TemporaryFilesIn(dir.Sys()).empty());
    // No journal stays to be copied again over a later change.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Sys("journal")));
    WriteBytes(dir.Sys("h"), "changed elsewhere\r\n");
    EXPECT_EQ(ReadThrough(fs, dir.Path("h")), "changed elsewhere\r\n");
    // An append to a file that is only ever written in place makes no
    // journal: killed or not, it needs none.
    const TFileSystem::THandle h = fs.Create(dir.Path("h"));
    EXPECT_TRUE(fs.Append(h, "d\r\n", 3));
    fs.Close(h);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Sys("journal")));
}

namespace {

// A helper started, killed at the moment drawn (counted from when it says
// its work begins) and waited for.
void KillAfter(const std::vector<std::wstring>& args, std::chrono::microseconds moment) {
    TChild child(args);
    ASSERT_EQ(child.ReadChar(), 'y');
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < moment) {
        const auto left = moment - (std::chrono::steady_clock::now() - start);
        Sleep(static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()));
    }
    child.Kill();
}

// How long the helper's work takes, from its word that it begins to its end.
std::chrono::microseconds WorkTime(const std::vector<std::wstring>& args) {
    TChild child(args);
    if (child.ReadChar() != 'y') return std::chrono::microseconds(0);
    const auto start = std::chrono::steady_clock::now();
    child.Wait();
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
}

void Truncate(const std::filesystem::path& sysPath, uint64_t size) { std::filesystem::resize_file(sysPath, size); }

} // namespace

// The program killed at any moment of adding a line to a 20 MB history of
// LF lines that can only be written in place (it has a second name): every
// line of it stays, in order, and the new one is there whole or not at all.
TEST(Win32Files, AHistoryWrittenInPlaceLosesNoLineWhenTheProgramIsKilled) {
    TTempDir dir;
    const std::string old = LfHistory(300000), grown = old + "new\r\n";
    WriteBytes(dir.Sys("h.txt"), old);
    ASSERT_TRUE(CreateHardLinkW(dir.Sys("second name").c_str(), dir.Sys("h.txt").c_str(), nullptr));
    const std::vector<std::wstring> append = {L"append-new", dir.Sys("h.txt").wstring()};
    // The kills are spread over the quicker of two runs: a first one that
    // finds nothing in the cache would put most of them after the work.
    const auto first = WorkTime(append);
    ASSERT_EQ(ReadBytes(dir.Sys("second name")), grown);
    Truncate(dir.Sys("h.txt"), old.size());
    TKillMoments moments(std::min(first, WorkTime(append)));
    ASSERT_EQ(ReadBytes(dir.Sys("second name")), grown);
    TKillTally tally;
    for (int round = 0; round < 200; ++round) {
        Truncate(dir.Sys("h.txt"), old.size());
        KillAfter(append, moments.Next());
        tally.Count(ReadBytes(dir.Sys("second name")), old, grown);
    }
    EXPECT_EQ(tally.torn, 0) << tally;
    RecordProperty("kills", ::testing::PrintToString(tally));
}

// The new content of a file that can only be written in place, killed at
// any moment: once the file is opened again it is the old content or the
// new one, whether a reader or a writer opens it first.
TEST(Win32Files, ARewriteInPlaceKilledInTheMiddleIsTheOldOrTheNewFileOnceOpenedAgain) {
    TTempDir dir;
    const std::string path = dir.Path("h.txt");
    const std::wstring journal = dir.Sys("journal").wstring();
    const std::string old = LfHistory(300000), rewritten = BigList('n', 280000).Text();
    WriteBytes(dir.Sys("h.txt"), old);
    ASSERT_TRUE(CreateHardLinkW(dir.Sys("second name").c_str(), dir.Sys("h.txt").c_str(), nullptr));
    const std::vector<std::wstring> rewrite = {L"rewrite", dir.Sys("h.txt").wstring(), journal};
    const auto first = WorkTime(rewrite);
    TKillMoments moments(std::min(first, WorkTime(rewrite)));
    ASSERT_EQ(ReadBytes(dir.Sys("second name")), rewritten);
    TKillTally tally;
    for (int round = 0; round < 200; ++round) {
        if (ReadBytes(dir.Sys("h.txt")) != old) WriteBytes(dir.Sys("h.txt"), old);
        KillAfter(rewrite, moments.Next());
        TSystemFileSystem fs({journal});
        if (round % 2 == 0) {
            fs.Close(fs.OpenRead(path));
        } else {
            fs.Close(fs.Create(path));
        }
        tally.Count(ReadBytes(dir.Sys("second name")), old, rewritten);
    }
    EXPECT_EQ(tally.torn, 0) << tally;
    RecordProperty("kills", ::testing::PrintToString(tally));
    EXPECT_TRUE(TemporaryFilesIn(dir.Sys()).empty());
}

namespace {

// The system's word on links that Wine cannot make: the file at link is
// reported as a reparse point of the owner given that leads to the file
// at target.
class TPlantedLink final : public TSysFileFacts {
public:
    TPlantedLink(std::filesystem::path link, std::filesystem::path target, EOwner owner)
        : link_(std::move(link)), target_(std::move(target)), linkId_(FileIdentity(link_)), owner_(owner) {}
    DWORD Attributes(HANDLE h) override {
        const DWORD attributes = TSysFileFacts::Attributes(h);
        return attributes != INVALID_FILE_ATTRIBUTES && IsLink(h) ? attributes | FILE_ATTRIBUTE_REPARSE_POINT
                                                                  : attributes;
    }
    EOwner Owner(HANDLE h) override { return IsLink(h) ? owner_ : TSysFileFacts::Owner(h); }
    std::wstring LinkTarget(const std::wstring& path) override {
        return std::filesystem::path(path) == link_ ? target_.wstring() : TSysFileFacts::LinkTarget(path);
    }

private:
    bool IsLink(HANDLE h) const {
        BY_HANDLE_FILE_INFORMATION info{};
        return GetFileInformationByHandle(h, &info) &&
               ((uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow) == linkId_;
    }
    std::filesystem::path link_, target_;
    uint64_t linkId_;
    EOwner owner_;
};

} // namespace

// A reparse point where the history should be is followed, for reading and
// for writing, only when it is the player's own; another user's, or one
// whose owner cannot be read, is neither read nor written.
TEST(Win32Files, AReparsePointIsFollowedOnlyWhenItIsThePlayersOwn) {
    using EOwner = TSysFileFacts::EOwner;
    const struct {
        EOwner owner;
        bool followed;
    } rows[] = {{EOwner::kMine, true}, {EOwner::kOther, false}, {EOwner::kUnknown, false}};
    for (const auto& row : rows) {
        TTempDir dir;
        WriteBytes(dir.Sys("h.txt"), "link\r\n");
        WriteBytes(dir.Sys("elsewhere.txt"), "target\r\n");
        TPlantedLink facts(dir.Sys("h.txt"), dir.Sys("elsewhere.txt"), row.owner);
        TSystemFileSystem fs({dir.Sys("journal").wstring()}, &facts);
        const int owner = static_cast<int>(row.owner);
        EXPECT_EQ(ReadThrough(fs, dir.Path("h.txt")), row.followed ? "target\r\n" : "refused") << owner;
        EXPECT_EQ(Replace(fs, dir.Path("h.txt"), "new\r\n"), row.followed) << owner;
        EXPECT_EQ(AppendTo(fs, dir.Path("h.txt"), "more\r\n"), row.followed) << owner;
        EXPECT_EQ(ReadBytes(dir.Sys("elsewhere.txt")), row.followed ? "new\r\nmore\r\n" : "target\r\n") << owner;
        EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), "link\r\n") << owner;
        EXPECT_TRUE(TemporaryFilesIn(dir.Sys()).empty()) << owner;
    }
}

// Under Wine a Unix symbolic link looks like a plain file: the file system
// sees that the name leads elsewhere and neither reads nor writes it. The
// folder, with "h.txt" a link to "elsewhere.txt" beside it, is planted from
// outside (run_unix_link.sh).
TEST(Win32Files, AUnixLinkThatTheSystemDoesNotMarkIsRefused) {
    const char* planted = std::getenv("ZK_UNIX_LINK_DIR");
    if (!planted) GTEST_SKIP() << "run by run_unix_link.sh, which plants the link";
    const std::filesystem::path dir(planted);
    const auto path = [&](const char* name) { return CorePath(dir / name); };
    TSystemFileSystem fs({(dir / "journal").wstring()});
    EXPECT_EQ(ReadThrough(fs, path("h.txt")), "refused");
    EXPECT_FALSE(Replace(fs, path("h.txt"), "new\r\n"));
    EXPECT_FALSE(AppendTo(fs, path("h.txt"), "more\r\n"));
    EXPECT_EQ(ReadBytes(dir / "elsewhere.txt"), "target\r\n");
    // The file itself is no link.
    EXPECT_EQ(ReadThrough(fs, path("elsewhere.txt")), "target\r\n");
    EXPECT_TRUE(AppendTo(fs, path("elsewhere.txt"), "more\r\n"));
    EXPECT_EQ(ReadBytes(dir / "elsewhere.txt"), "target\r\nmore\r\n");
}

// Which paths take the prefix that lifts the 260-character limit.
TEST(Win32Files, OnlyLongPlainFullPathsTakeTheLongForm) {
    const std::wstring deep = std::wstring(30, L'д') + L"\\" + std::wstring(240, L'x');
    const struct {
        std::wstring path, form;
    } rows[] = {
        {L"C:\\short\\История.txt", L"C:\\short\\История.txt"},
        {L"C:\\" + deep, L"\\\\?\\C:\\" + deep},
        {L"\\\\server\\share\\" + deep, L"\\\\?\\UNC\\server\\share\\" + deep},
        {L"\\\\?\\C:\\" + deep, L"\\\\?\\C:\\" + deep},
        {L"C:\\" + deep + L"\\..\\h.txt", L"C:\\" + deep + L"\\..\\h.txt"},
        {L"C:\\" + deep + L"\\.\\h.txt", L"C:\\" + deep + L"\\.\\h.txt"},
        {L"C:/" + deep, L"C:/" + deep},
        {deep, deep},
        {L"\\\\.\\" + deep, L"\\\\.\\" + deep},
    };
    for (const auto& row : rows) EXPECT_EQ(LongPath(row.path), row.form) << PathFromSystem(row.path);
}

// Removes a folder and everything in it, however long its path (the
// library's own removal stops at 260 characters).
void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(LongPath(folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(folder + L"\\" + name);
            else
                DeleteFileW(LongPath(folder + L"\\" + name).c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(LongPath(folder).c_str());
}

// A program folder whose path is longer than 260 characters: the files in
// it are found, read, replaced, appended to and written in place.
TEST(Win32Files, AProgramFolderBeyond260CharactersWorks) {
    TTempDir dir;
    std::wstring deep = dir.Sys().wstring();
    for (int level = 0; deep.size() < 400; ++level) {
        deep += L"\\" + std::wstring(40, static_cast<wchar_t>(L'а' + level));
        ASSERT_TRUE(CreateDirectoryW(LongPath(deep).c_str(), nullptr)) << level;
    }
    const std::string program = PathFromSystem(deep);
    TFilesOn<TSystemFileSystem> files(program);
    const std::string history = files.HistoryPath();
    EXPECT_FALSE(files.FileExistsExact(history));
    ASSERT_TRUE(files.SaveLines(ListOf({"a", "b"}), history));
    EXPECT_TRUE(files.FileExistsExact(history));
    EXPECT_TRUE(files.FileExistsExact(program + "\\" + W("ИСТОРИЯ.TXT")));
    files.AppendLine(history, "c");
    TLineList list;
    ASSERT_TRUE(files.LoadLines(list, history));
    EXPECT_EQ(LinesOf(list), (Lines{"a", "b", "c"}));
    // A second name: written in place, through a journal beside.
    const std::wstring sys = deep + L"\\" + SystemPath(W("История.txt"));
    ASSERT_TRUE(CreateHardLinkW(LongPath(deep + L"\\second").c_str(), LongPath(sys).c_str(), nullptr));
    TSystemFileSystem fs({LongPath(deep + L"\\journal")});
    EXPECT_TRUE(Replace(fs, history, "new\r\n"));
    EXPECT_TRUE(AppendTo(fs, history, "more\r\n"));
    ASSERT_TRUE(files.LoadLines(list, program + "\\second"));
    EXPECT_EQ(LinesOf(list), (Lines{"new", "more"}));
    EXPECT_EQ(files.PendingLines(), 0u);
    ASSERT_TRUE(SetCurrentDirectoryW(dir.Sys().c_str())); // a current directory is not removed
    RemoveTree(dir.Sys().wstring() + L"\\" + std::wstring(40, L'а'));
}
