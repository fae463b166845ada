#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "common/App.h"
#include "common/Cp1251.h"
#include "common/FileSystem.h"
#include "common/Random.h"
#include "common/TextFiles.h"
#include "common/TextHelpers.h"
#include "settings/Settings.h"
#include "tests/common/line_list_support.h"
#include "tests/core/memory_limit.h"
#include "tests/platform/file_holder.h"
#include "tests/platform/file_test_support.h"

using namespace zk;
using namespace zk::test;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// The platform's file system, with the waits between retries skipped and
// every attempt to write a file counted.
class TWriteCountingFileSystem : public TForwardingFileSystem {
public:
    int creates = 0;
    int sleeps = 0;

    THandle Create(std::string_view path) override {
        ++creates;
        return base.Create(path);
    }
    bool CreateNew(std::string_view path) override {
        ++creates;
        return base.CreateNew(path);
    }
    void Sleep(int) override { ++sleeps; }
};

// The eight lines of the settings file with these value texts (UTF-8 here).
std::string Layout(const char* x, const char* y, const char* delta, const char* zazor, const char* count,
                   const char* title = "Зоркубик") {
    std::ostringstream s;
    s << "[Программа: " << title << "]\r\n\r\n[Настройки пользователя программы]\r\n"
      << "dlinax=" << x << "\r\ndlinay=" << y << "\r\ndelta=" << delta << "\r\nzazor=" << zazor
      << "\r\ncount=" << count << "\r\n";
    return W(s.str());
}

class SettingsFileTest : public ::testing::Test {
protected:
    // A program directory with a space and Cyrillic letters in its name.
    TTempDir temp{"/tmp", "Моя игра"};
    fs::path dir;
    fs::path file;
    TWriteCountingFileSystem counting;
    TRandom random;
    std::optional<TTextFiles> files;
    TGameSettings settings;
    std::optional<TSettingsFile> settingsFile;

    void SetUp() override {
        dir = temp.Sys();
        file = temp.Sys("Программа.ini");
        files.emplace(counting, random, temp.Path());
        SetApplicationTitle(W("Зоркубик"));
    }

    // A start of the program: the settings file made anew, which rewrites it.
    void RewriteSettingsFile() {
        settingsFile.reset();
        settingsFile.emplace(*files, settings);
    }
    void ReadSettings() { settingsFile->ReadSettings(); }
    void SaveSettings() { settingsFile->SaveSettings(); }
    const TLineList& SettingsList() const { return settingsFile->SettingsList(); }

    void WriteRaw(const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    std::optional<std::string> ReadRaw() {
        std::ifstream in(file, std::ios::binary);
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<int32_t> Values() const {
        const TGameSettings& s = settings;
        return {s.dlinax, s.dlinay, s.delta, s.zazor, s.count};
    }
};

} // namespace

TEST_F(SettingsFileTest, PathsLieInTheProgramDirectory) {
    RewriteSettingsFile();
    EXPECT_EQ(settingsFile->SettingsPath(), CorePath(file));
    EXPECT_EQ(files->HistoryPath(), CorePath(dir / SysPath("История.txt")));
}

// Old file bytes (UTF-8 in the table, Windows-1251 on disk) give the
// rewritten file and the five settings read from it.
TEST_F(SettingsFileTest, RewriteThenRead) {
    struct Row {
        std::optional<std::string> old;
        std::string rewritten;
        std::vector<int32_t> values;
    } rows[] = {
        {std::nullopt, Layout("50", "45", "10", "1", "4"), {50, 45, 10, 1, 4}},
        {"", Layout("50", "45", "10", "1", "4"), {50, 45, 10, 1, 4}},
        {"; комментарий\r\ncount=7\r\nspeed=3\r\ndlinax=60\r\n", Layout("60", "45", "10", "1", "7"),
         {60, 45, 10, 1, 7}},
        {"dlinax=20\r\ndlinax=30\r\n", Layout("30", "45", "10", "1", "4"), {30, 45, 10, 1, 4}},
        {"dlinax= 60 cells\r\n", Layout(" 60 cells", "45", "10", "1", "4"), {60, 45, 10, 1, 4}},
        {"dlinax=60 клеток \r\n", Layout("60 клеток ", "45", "10", "1", "4"), {60, 45, 10, 1, 4}},
        {"delta=1-5\r\n", Layout("50", "45", "1-5", "1", "4"), {50, 45, 15, 1, 4}},
        {"zazor=\r\n", Layout("50", "45", "10", "", "4"), {50, 45, 10, 0, 4}},
        {"zazor=abc\r\n", Layout("50", "45", "10", "abc", "4"), {50, 45, 10, 0, 4}},
        {"dlinax=500\r\ncount=0\r\ndelta=-3\r\n", Layout("500", "45", "-3", "1", "0"), {500, 45, -3, 1, 0}},
        {"DLINAX=60\r\n", Layout("50", "45", "10", "1", "4"), {50, 45, 10, 1, 4}},
        {"my dlinax=70\r\n", Layout("70", "45", "10", "1", "4"), {70, 45, 10, 1, 4}},
        {"dlinax=007\r\n", Layout("007", "45", "10", "1", "4"), {7, 45, 10, 1, 4}},
        {"dlinax=5count=7", Layout("5count=7", "45", "10", "1", "7"), {57, 45, 10, 1, 7}},
        {"[Программа: Старая игра]\r\n\r\n[Настройки пользователя программы]\r\ndlinax=40\r\n",
         Layout("40", "45", "10", "1", "4"), {40, 45, 10, 1, 4}},
        {"dlinax=4294967306\r\n", Layout("4294967306", "45", "10", "1", "4"), {10, 45, 10, 1, 4}},
        {"dlinax=2147483648\r\ndlinay=-2147483649\r\n", Layout("2147483648", "-2147483649", "10", "1", "4"),
         {INT32_MIN, INT32_MAX, 10, 1, 4}},
        {"dlinax=-9223372036854775808\r\n", Layout("-9223372036854775808", "45", "10", "1", "4"),
         {0, 45, 10, 1, 4}},
        // Lone CR and LF break lines; a NUL byte ends what is read.
        {"dlinax=1\rdlinay=2\ndelta=3", Layout("1", "2", "3", "1", "4"), {1, 2, 3, 1, 4}},
        {"dlinax=1\r\n\0count=9\r\n"s, Layout("1", "45", "10", "1", "4"), {1, 45, 10, 1, 4}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.old ? *r.old : "(no file)");
        fs::remove(file);
        if (r.old) WriteRaw(W(*r.old));
        settings = TGameSettings{};
        RewriteSettingsFile();
        EXPECT_EQ(ReadRaw(), r.rewritten);
        TLineList expected;
        expected.SetText(r.rewritten);
        EXPECT_EQ(LinesOf(SettingsList()), LinesOf(expected));
        ReadSettings();
        EXPECT_EQ(Values(), r.values);
        // A file in the layout comes through a second start unchanged.
        RewriteSettingsFile();
        EXPECT_EQ(ReadRaw(), r.rewritten);
    }
}

TEST_F(SettingsFileTest, ValueBeyond64BitsStopsReadingAfterTheFileIsRewritten) {
    WriteRaw("dlinay=99999999999999999999 px\r\ndlinax=12\r\n");
    settings = TGameSettings{-7, -7, -7, -7, -7};
    RewriteSettingsFile();
    const std::string rewritten = Layout("12", "99999999999999999999 px", "10", "1", "4");
    EXPECT_EQ(ReadRaw(), rewritten);
    try {
        ReadSettings();
        ADD_FAILURE() << "no conversion error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'99999999999999999999' is not a valid integer value");
    }
    EXPECT_EQ(Values(), (std::vector<int32_t>{12, -7, -7, -7, -7}));
    // The next start meets the same value again.
    RewriteSettingsFile();
    EXPECT_EQ(ReadRaw(), rewritten);
    EXPECT_THROW(ReadSettings(), EConvertError);

    // A megabyte of digits, read in many pieces, stays in the file byte for
    // byte; its error carries the start and the end of its message.
    const std::string digits = "1" + std::string(1 << 20, '0') + "2";
    WriteRaw("count=" + digits + " px\r\n");
    RewriteSettingsFile();
    EXPECT_EQ(ReadRaw(), Layout("50", "45", "10", "1", (digits + " px").c_str()));
    try {
        ReadSettings();
        ADD_FAILURE() << "no conversion error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.what(), "'1" + std::string(56, '0') + "..." + std::string(28, '0') +
                                "2' is not a valid integer value");
    }
    EXPECT_EQ(Values(), (std::vector<int32_t>{50, 45, 10, 1, -7}));
}

TEST_F(SettingsFileTest, SaveWritesCleanDecimalsAndKeepsTheHeader) {
    WriteRaw("dlinax= 60 cells\r\nzazor=\r\n");
    RewriteSettingsFile();
    SetApplicationTitle(W("Другое название"));
    settings = TGameSettings{-5, INT32_MAX, INT32_MIN, 0, 7};
    SaveSettings();
    const std::string saved = Layout("-5", "2147483647", "-2147483648", "0", "7");
    EXPECT_EQ(ReadRaw(), saved);
    EXPECT_EQ(SettingsList().Count(), 8);
    settings = TGameSettings{};
    ReadSettings();
    EXPECT_EQ(Values(), (std::vector<int32_t>{-5, INT32_MAX, INT32_MIN, 0, 7}));
    // Saving again over the file changes nothing more.
    SaveSettings();
    EXPECT_EQ(ReadRaw(), saved);
}

TEST_F(SettingsFileTest, SaveReplacesAFileChangedDuringTheRun) {
    RewriteSettingsFile();
    ReadSettings();
    WriteRaw("dlinax=99\r\n");
    settings.count = 9;
    SaveSettings();
    EXPECT_EQ(ReadRaw(), Layout("50", "45", "10", "1", "9"));
}

// A settings entry that exists but cannot be read keeps what it holds: the
// game starts with the defaults and nothing tries to write over the entry.
TEST_F(SettingsFileTest, UnreadableEntryIsLeftAlone) {
    const std::string defaults = Layout("50", "45", "10", "1", "4");
    struct Row {
        const char* what;
        void (*make)(const fs::path&);
        bool (*intact)(const fs::path&);
    } rows[] = {
        {"directory", [](const fs::path& p) { fs::create_directory(p); },
         [](const fs::path& p) { return fs::is_directory(p); }},
#ifndef _WIN32
        {"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
         [](const fs::path& p) { return fs::is_fifo(p); }},
#endif
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        fs::remove_all(file);
        r.make(file);
        counting.creates = 0;
        settings = TGameSettings{};
        RewriteSettingsFile();
        EXPECT_EQ(counting.creates, 0);
        EXPECT_TRUE(r.intact(file));
        TLineList expected;
        expected.SetText(defaults);
        EXPECT_EQ(LinesOf(SettingsList()), LinesOf(expected));
        ReadSettings();
        EXPECT_EQ(Values(), (std::vector<int32_t>{50, 45, 10, 1, 4}));
    }
}

// A value longer than the memory left for it is a file that cannot be read:
// the defaults in memory and the file left as it is, never an abort. In a
// child process with a limit on its memory; the same start without the
// limit keeps the value (8 MB of zeros, then 7) and rewrites the file.
TEST_F(SettingsFileTest, AValueTooLongForTheMemoryLeavesTheFileAlone) {
#if defined(_WIN32)
    GTEST_SKIP() << "the child's memory limit is set with fork and setrlimit, which Windows has not";
#elif defined(ZK_SANITIZE)
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space at start: no limit leaves it room";
#else
    constexpr size_t mb = 8;
    const std::string old = Layout("50", "45", "10", "1", "4") + "dlinax=" + std::string(mb << 20, '0') + "7\r\n";
    WriteRaw(old);
    const auto start = [&](std::string& said) {
        counting.creates = 0;
        RewriteSettingsFile();
        ReadSettings();
        said = std::to_string(SettingsList().Line(3).size() >> 20) + " " + std::to_string(settings.dlinax);
        return counting.creates == 0 && fs::file_size(file) == old.size() ? 0 : 1;
    };
    std::string said;
    EXPECT_EQ(InChild(size_t{16} << 20, start, said), 0);
    EXPECT_EQ(said, "0 50");
    EXPECT_EQ(InChild(0, start, said), 1);
    EXPECT_EQ(said, std::to_string(mb) + " " + "7");
#endif
}

TEST_F(SettingsFileTest, FileLockedThroughEveryRetryKeepsItsBytes) {
    const std::string stored = W("; мои настройки\r\ndlinax=77\r\ncount=9\r\n");
    WriteRaw(stored);
    std::optional<TFileHolder> holder(std::in_place, file);
    ASSERT_TRUE(holder->Held());

    counting.sleeps = 0;
    counting.creates = 0;
    RewriteSettingsFile();
    ReadSettings();
    EXPECT_EQ(counting.sleeps, 300);
    EXPECT_EQ(counting.creates, 0);
    EXPECT_EQ(Values(), (std::vector<int32_t>{50, 45, 10, 1, 4}));

    // "OK" in the parameters dialog while the file is still held: the
    // defaults it would show are not saved over the stored values.
    settings.count = 5;
    SaveSettings();
    EXPECT_EQ(counting.creates, 0);
    EXPECT_FALSE(settingsFile->ReloadIfUnread());
#ifndef _WIN32
    EXPECT_EQ(ReadRaw(), stored); // Windows lets no one read it meanwhile
#endif

    holder.reset();
    EXPECT_EQ(ReadRaw(), stored);

    // Once it is free, the dialog's showing reads it: it shows the stored
    // values and saves them with the player's change.
    EXPECT_TRUE(settingsFile->ReloadIfUnread());
    EXPECT_EQ(Values(), (std::vector<int32_t>{77, 45, 10, 1, 9}));
    EXPECT_EQ(ReadRaw(), Layout("77", "45", "10", "1", "9"));
    EXPECT_FALSE(settingsFile->ReloadIfUnread()); // read once is enough
    settings.delta = 12;
    SaveSettings();
    EXPECT_EQ(ReadRaw(), Layout("77", "45", "12", "1", "9"));
}

// A folder that may be entered and written but not listed: the search does
// not see the file, yet it is there, so it is taken as present and
// unreadable, never as missing and written over with the defaults.
#ifndef _WIN32
TEST_F(SettingsFileTest, AFolderThatCannotBeListedKeepsItsSettings) {
    ZK_SKIP_WITHOUT_USERS();
    const std::string stored = W("dlinax=77\r\ncount=9\r\n");
    WriteRaw(stored);
    chmod(dir.parent_path().c_str(), 0755);
    GiveToNobody(file.string());
    GiveToNobody(dir.string());
    chmod(dir.c_str(), 0311);
    const auto result = AsNobody([&] {
        TSystemFileSystem fs;
        TRandom theirs;
        TTextFiles theirFiles(fs, theirs, W(dir.string()));
        TGameSettings values;
        TSettingsFile start(theirFiles, values);
        start.ReadSettings();
        values.count = 3;
        start.SaveSettings();
        return start.Unread() && values.dlinax == 50 ? 0 : 1;
    });
    chmod(dir.c_str(), 0755);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadRaw(), stored);
}
#endif

// «программа.ini» in lower case is the settings file: it is read, and
// rewritten in place of a second file beside it.
TEST_F(SettingsFileTest, AFileNamedInAnotherLetterCaseIsTheOneReadAndWritten) {
    const fs::path lower = dir / SysPath("программа.ini");
    std::ofstream(lower, std::ios::binary) << W("dlinax=77\r\n");
    RewriteSettingsFile();
    ReadSettings();
    EXPECT_EQ(Values(), (std::vector<int32_t>{77, 45, 10, 1, 4}));
    EXPECT_EQ(NamesIn(dir), std::vector<std::string>{"программа.ini"});
    settings.count = 2;
    SaveSettings();
    EXPECT_EQ(NamesIn(dir), std::vector<std::string>{"программа.ini"});
    std::ifstream in(lower, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), Layout("77", "45", "10", "1", "2"));
}

// A read-only copy keeps its files in the data folder: while that has no
// settings file, the rewrite starts from the settings stored beside the copy,
// which are read and never written.
TEST_F(SettingsFileTest, AReadOnlyCopyBringsItsStoredSettingsAlong) {
    const std::string stored = W("; на диске\r\ndlinax=33\r\ncount=6\r\n");
    const std::string own = Layout("70", "45", "10", "1", "4");
    struct Row {
        const char* what;
        bool storedThere; // the copy's folder holds the settings
        bool held;        // another program holds them through every retry
        std::optional<std::string> own;
        std::vector<int32_t> values;
        std::optional<std::string> made; // the data folder's file afterwards
    } rows[] = {
        {"the stored settings come along", true, false, std::nullopt, {33, 45, 10, 1, 6},
         Layout("33", "45", "10", "1", "6")},
        {"the data folder's own settings win", true, false, own, {70, 45, 10, 1, 4}, own},
        {"nothing stored: the defaults", false, false, std::nullopt, {50, 45, 10, 1, 4},
         Layout("50", "45", "10", "1", "4")},
        {"stored but held: the defaults, no file made", true, true, std::nullopt, {50, 45, 10, 1, 4},
         std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TTempDir copy{"/tmp", "Диск"};
        if (row.storedThere) {
            std::ofstream(copy.Sys("Программа.ini"), std::ios::binary) << stored;
            MakeReadOnly(copy.Sys("Программа.ini"));
        }
        fs::remove(file);
        if (row.own) WriteRaw(*row.own);
        std::optional<TFileHolder> holder;
        if (row.held) holder.emplace(copy.Sys("Программа.ini"));

        settingsFile.reset();
        settingsFile.emplace(*files, settings, copy.Path("Программа.ini"));
        ReadSettings();
        holder.reset();
        EXPECT_EQ(Values(), row.values);
        EXPECT_EQ(ReadRaw(), row.made);
        const auto beside = std::distance(fs::directory_iterator(copy.Sys()), fs::directory_iterator());
        EXPECT_EQ(beside, row.storedThere ? 1 : 0) << "a file was written beside the copy";
        if (row.storedThere) {
            std::ifstream in(copy.Sys("Программа.ini"), std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), stored);
        }
        if (!row.made) {
            // Saving from the dialog makes it, with the player's values.
            settings.count = 8;
            SaveSettings();
            EXPECT_EQ(ReadRaw(), Layout("50", "45", "10", "1", "8"));
        }
    }
}

// The settings a start would read, looked at without a start: nothing is
// written, made or rewritten, whatever the files hold.
TEST_F(SettingsFileTest, PeekingReadsWhatAStartWouldAndWritesNothing) {
    const std::string stored = W("dlinax=33\r\ncount=6\r\n");
    struct Row {
        const char* what;
        std::optional<std::string> own;
        bool storedThere;
        bool held; // another program holds the own file through every retry
        std::optional<std::vector<int32_t>> values;
    } rows[] = {
        {"no file: the defaults", std::nullopt, false, false, std::vector<int32_t>{50, 45, 10, 1, 4}},
        {"an old file, not in its layout", W("; мои\r\ncount=7\r\ndlinax=60\r\ndlinax=61\r\n"), false, false,
         std::vector<int32_t>{61, 45, 10, 1, 7}},
        {"a value no number can hold", W("zazor=99999999999999999999\r\n"), false, false, std::nullopt},
        {"held: none", W("dlinax=77\r\n"), false, true, std::nullopt},
        {"no own file: the stored one", std::nullopt, true, false, std::vector<int32_t>{33, 45, 10, 1, 6}},
        {"the own file wins", W("dlinax=70\r\n"), true, false, std::vector<int32_t>{70, 45, 10, 1, 4}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TTempDir copy{"/tmp", "Диск"};
        if (row.storedThere) std::ofstream(copy.Sys("Программа.ini"), std::ios::binary) << stored;
        fs::remove(file);
        if (row.own) WriteRaw(*row.own);
        std::optional<TFileHolder> holder;
        if (row.held) holder.emplace(file);
        counting.creates = 0;
        const std::optional<TGameSettings> got =
            PeekSettings(*files, row.storedThere ? CorePath(copy.Sys("Программа.ini")) : std::string());
        holder.reset();
        ASSERT_EQ(got.has_value(), row.values.has_value());
        if (got) {
            const TGameSettings& s = *got;
            EXPECT_EQ((std::vector<int32_t>{s.dlinax, s.dlinay, s.delta, s.zazor, s.count}), *row.values);
        }
        EXPECT_EQ(counting.creates, 0);
        EXPECT_EQ(ReadRaw(), row.own);
    }
}
