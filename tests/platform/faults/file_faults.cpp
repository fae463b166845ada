// System calls made to fail one at a time (libfiu through LD_PRELOAD): a
// failure anywhere before the new content is in place leaves the old file
// whole and is reported; short writes are carried on.
#include <fiu-control.h>
#include <fiu.h>
#include <gtest/gtest.h>

#include <cerrno>

#include "common/Cp1251.h"
#include "common/TextFiles.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "tests/common/line_list_support.h"
#include "tests/platform/file_test_support.h"

using namespace zk;
using namespace zk::test;

namespace {

int callsBeforeFailure = 0;

// Fails the one call that follows callsBeforeFailure calls that go through.
int FailLater(const char*, int*, void**, unsigned int*) { return callsBeforeFailure-- == 0; }

TLineList ManyLines() {
    TLineList list;
    for (int i = 0; i < 5000; ++i) list.Add("line " + std::to_string(i) + " with some more text");
    return list;
}

class FileFaults : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("LD_PRELOAD")) GTEST_SKIP() << "needs LD_PRELOAD=/usr/lib/fiu/fiu_posix_preload.so";
        fiu_init(0);
        WriteBytes(dir.Sys("h.txt"), old);
    }
    TTempDir dir;
    TPlatformFiles files;
    const std::string old = "old\r\ncontent\r\n";
};

} // namespace

TEST_F(FileFaults, AFailureBeforeTheRenameLeavesTheOldFile) {
    struct Row {
        const char* point;
        int error;
        int callsBefore; // calls of that kind that still succeed
    } rows[] = {
        {"posix/io/rw/write", ENOSPC, 0},
        {"posix/io/rw/write", EIO, 2}, // the last of three pieces
        {"posix/io/rw/write", EFBIG, 1},
        {"posix/io/sync/fsync", EIO, 0},
        {"posix/io/oc/close", EIO, 0},
        {"posix/io/dir/rename", EIO, 0},
        {"posix/io/dir/rename", EXDEV, 0},
    };
    const TLineList list = ManyLines(); // three pieces
    for (const auto& r : rows) {
        TPlatformFiles fresh;
        callsBeforeFailure = r.callsBefore;
        fiu_enable_external(r.point, 1, reinterpret_cast<void*>(static_cast<intptr_t>(r.error)), 0, FailLater);
        const bool saved = fresh.SaveLines(list, dir.Path("h.txt"));
        fiu_disable(r.point);
        EXPECT_FALSE(saved) << r.point << " " << r.error;
        EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), old) << r.point << " " << r.error;
        EXPECT_TRUE(TemporaryFilesIn(dir.Sys()).empty()) << r.point;
    }
}

// The history only grows in place: a failed write or flush leaves the file
// as it was (what went in cut off again), whatever its breaks, and the
// lines are kept for the next call.
TEST_F(FileFaults, AFailedAppendKeepsTheFileAndTheLine) {
    struct Row {
        const char* point;
        int error;
        int callsBefore;
        bool shortWrites; // the failing write comes after some bytes went in
    } rows[] = {
        {"posix/io/rw/write", ENOSPC, 0, false},
        {"posix/io/rw/write", EIO, 0, false},
        {"posix/io/rw/write", EFBIG, 0, false},
        {"posix/io/rw/write", ENOSPC, 1, true},
        {"posix/io/sync/fsync", EIO, 0, false},
    };
    const std::string lone = "old\ncontent\n";
    const std::string bigLine(150000, 'x');
    for (const auto& r : rows) {
        for (const std::string& before : {old, lone}) {
            WriteBytes(dir.Sys("h.txt"), before);
            TPlatformFiles fresh;
            callsBeforeFailure = r.callsBefore;
            if (r.shortWrites) fiu_enable("posix/io/rw/write/reduce", 1, nullptr, 0);
            fiu_enable_external(r.point, 1, reinterpret_cast<void*>(static_cast<intptr_t>(r.error)), 0, FailLater);
            fresh.AppendLine(dir.Path("h.txt"), bigLine);
            fiu_disable(r.point);
            if (r.shortWrites) fiu_disable("posix/io/rw/write/reduce");
            EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), before) << r.point << " " << r.error;
            EXPECT_EQ(fresh.PendingLines(), 1u) << r.point;
            EXPECT_TRUE(TemporaryFilesIn(dir.Sys()).empty()) << r.point;
            fresh.AppendLine(dir.Path("h.txt"), "second");
            EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), before + bigLine + "\r\nsecond\r\n") << r.point;
            EXPECT_EQ(fresh.PendingLines(), 0u);
        }
    }
    // A short write is carried on to the end.
    WriteBytes(dir.Sys("h.txt"), old);
    fiu_enable_random("posix/io/rw/write/reduce", 1, nullptr, 0, 0.5f);
    TPlatformFiles fresh;
    fresh.AppendLine(dir.Path("h.txt"), std::string(1000, 'z'));
    fiu_disable("posix/io/rw/write/reduce");
    EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), old + std::string(1000, 'z') + "\r\n");
}

TEST_F(FileFaults, AFailedDirectoryFlushIsReported) {
    // The temporary file's flush passes, the directory's fails.
    callsBeforeFailure = 1;
    fiu_enable_external("posix/io/sync/fsync", 1, reinterpret_cast<void*>(intptr_t{EIO}), 0, FailLater);
    const bool saved = files.SaveLines(ManyLines(), dir.Path("h.txt"));
    fiu_disable("posix/io/sync/fsync");
    EXPECT_FALSE(saved);
}

TEST_F(FileFaults, ShortWritesAreCarriedOn) {
    const TLineList list = ManyLines();
    fiu_enable_random("posix/io/rw/write/reduce", 1, nullptr, 0, 0.5f);
    const bool saved = files.SaveLines(list, dir.Path("h.txt"));
    files.AppendLine(dir.Path("h.txt"), "new");
    fiu_disable("posix/io/rw/write/reduce");
    EXPECT_TRUE(saved);
    EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), list.Text() + "new\r\n");
}

// A read that fails part-way is a failed read: nothing half-read is taken
// for the file, nothing is written over it, and the line waits.
TEST_F(FileFaults, AReadThatFailsPartWayIsAFailedRead) {
    const TLineList list = ManyLines(); // three pieces
    WriteBytes(dir.Sys("h.txt"), list.Text());
    const auto failSecond = [](const char* point) {
        callsBeforeFailure = 1;
        fiu_enable_external(point, 1, reinterpret_cast<void*>(intptr_t{EIO}), 0, FailLater);
    };
    TLineList loaded;
    loaded.Add("before");
    failSecond("posix/io/rw/read");
    EXPECT_FALSE(files.LoadLines(loaded, dir.Path("h.txt")));
    failSecond("posix/io/rw/read");
    EXPECT_FALSE(files.ReadLines(dir.Path("h.txt"), [](std::string_view) {}, [] {}));
    fiu_disable("posix/io/rw/read");
    EXPECT_EQ(LinesOf(loaded), std::vector<std::string>{"before"});

    // The settings file read part-way at start is not replaced by defaults.
    const std::string ini = W("Программа.ini");
    TLineList stored = ManyLines();
    stored.Add("dlinax=33");
    stored.Add("dlinay=22");
    WriteBytes(dir.Sys("Программа.ini"), stored.Text());
    TPlatformFiles program(dir.Path());
    TGameSettings settings;
    failSecond("posix/io/rw/read");
    {
        TSettingsFile start(program, settings);
        EXPECT_TRUE(start.Unread());
    }
    fiu_disable("posix/io/rw/read");
    EXPECT_EQ(ReadBytes(dir.Sys("Программа.ini")), stored.Text());

    // The append reads the file's last byte alone.
    callsBeforeFailure = 0;
    fiu_enable_external("posix/io/rw/pread", 1, reinterpret_cast<void*>(intptr_t{EIO}), 0, FailLater);
    files.AppendLine(dir.Path("h.txt"), "first");
    fiu_disable("posix/io/rw/pread");
    EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), list.Text());
    EXPECT_EQ(files.PendingLines(), 1u);
    files.AppendLine(dir.Path("h.txt"), "second");
    EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), list.Text() + "first\r\nsecond\r\n");
}
