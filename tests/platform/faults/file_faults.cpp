// System calls made to fail one at a time (libfiu through LD_PRELOAD): a
// failure anywhere before the new content is in place leaves the old file
// whole and is reported; short writes are carried on.
#include <fiu-control.h>
#include <fiu.h>
#include <gtest/gtest.h>

#include <cerrno>

#include "common/TextFiles.h"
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
    const std::string bigLine(150000, 'x'); // three pieces again
    for (const auto& r : rows) {
        for (int append = 0; append < 2; ++append) {
            callsBeforeFailure = r.callsBefore;
            fiu_enable_external(r.point, 1, reinterpret_cast<void*>(static_cast<intptr_t>(r.error)), 0,
                                FailLater);
            const bool saved = append ? (files.AppendLine(dir.Path("h.txt"), bigLine), false)
                                      : files.SaveLines(list, dir.Path("h.txt"));
            fiu_disable(r.point);
            EXPECT_FALSE(saved) << r.point << " " << r.error;
            EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), old) << r.point << " " << r.error << " " << append;
            EXPECT_TRUE(TemporaryFilesIn(dir.Sys()).empty()) << r.point;
        }
    }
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

TEST_F(FileFaults, AReadFailureLeavesTheFileToAppendTo) {
    fiu_enable("posix/io/rw/read", 1, reinterpret_cast<void*>(intptr_t{EIO}), FIU_ONETIME);
    files.AppendLine(dir.Path("h.txt"), "new");
    fiu_disable("posix/io/rw/read");
    EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), old);
    files.AppendLine(dir.Path("h.txt"), "new");
    EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), old + "new\r\n");
}
