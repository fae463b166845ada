// Writing where the space runs out: a file system of 16 KB of its own, or a
// file size limit. The directory comes from ZK_SMALL_DIR; without it the
// tests skip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "common/Cp1251.h"
#include "common/GameFiles.h"
#include "common/TextFiles.h"
#include "stats/StatsCommand.h"
#include "tests/platform/file_test_support.h"

using namespace zk;
using namespace zk::test;

TEST(SmallDisk, AFailedWriteKeepsTheOldFileAndReportsIt) {
    const char* base = std::getenv("ZK_SMALL_DIR");
    if (!base) GTEST_SKIP() << "no small file system here: mounting needs unshare -m and root";
    TTempDir dir(base);
    TPlatformFiles files;
    const std::string path = dir.Path("h.txt");
    TLineList small, big;
    small.Add("kept");
    for (int i = 0; i < 2000; ++i) big.Add("a line of forty bytes or so, number " + std::to_string(i));
    ASSERT_TRUE(files.SaveLines(small, path));

    EXPECT_FALSE(files.SaveLines(big, path));
    EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), "kept\r\n");
    // A line that does not fit is kept, the file left as it was.
    files.AppendLine(path, std::string(40000, 'x'));
    EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), "kept\r\n");
    EXPECT_TRUE(TemporaryFilesIn(dir.Sys()).empty());
    EXPECT_EQ(files.PendingLines(), 1u);
    EXPECT_FALSE(files.WritePending());
    EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), "kept\r\n");
}

// On a disk with no room left, a line still goes into the history's last
// block: growing in place needs no copy of the file.
TEST(SmallDisk, ALineGoesInWhereNoCopyOfTheFileWouldFit) {
    const char* base = std::getenv("ZK_SMALL_DIR");
    if (!base || std::string(base) == "/tmp") GTEST_SKIP() << "needs a small file system of its own";
    TTempDir dir(base);
    TPlatformFiles files;
    const std::string path = dir.Path("h.txt");
    TLineList history;
    history.Add("kept");
    ASSERT_TRUE(files.SaveLines(history, path));
    {
        std::ofstream filler(dir.Sys("filler"), std::ios::binary);
        const std::string block(512, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }
    EXPECT_FALSE(files.SaveLines(history, dir.Path("other.txt")));
    files.AppendLine(path, "more");
    EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), "kept\r\nmore\r\n");
    EXPECT_EQ(files.PendingLines(), 0u);
    // Once room is made, a line that waited goes in before the next.
    files.AppendLine(path, std::string(6000, 'w'));
    EXPECT_EQ(files.PendingLines(), 1u);
    std::filesystem::remove(dir.Sys("filler"));
    files.AppendLine(path, "last");
    EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), "kept\r\nmore\r\n" + std::string(6000, 'w') + "\r\nlast\r\n");
}

// A CSV that does not fit: the old one stays whole, no temporary file is
// left, and the message says why.
TEST(SmallDisk, ACsvThatDoesNotFitKeepsTheOldOneAndSaysWhy) {
    const char* base = std::getenv("ZK_SMALL_DIR");
    if (!base || std::string(base) == "/tmp") GTEST_SKIP() << "needs a small file system of its own";
    TTempDir small(base);
    TTempDir elsewhere;
    std::string history = W("Маша :> 01.03.2024 10:00:00\r\n");
    for (int i = 0; i < 1000; ++i) history += W("   Победа!\r\n");
    WriteBytes(elsewhere.Sys("История.txt"), history);
    WriteBytes(small.Sys("итог.csv"), "old\r\n");
    TPlatformFiles files(elsewhere.Path());
    const std::string target = Utf8FromCp1251(small.Path("итог.csv"));
    std::ostringstream out, err;
    EXPECT_EQ(RunCsvCommand(files, {files.HistoryPath()}, GameFiles(files, "", ""), target, out, err), 1);
    EXPECT_EQ(err.str(), "zorkubik: не удалось записать файл " + target + ": нет места на диске\n");
    EXPECT_EQ(ReadBytes(small.Sys("итог.csv")), "old\r\n");
    EXPECT_TRUE(TemporaryFilesIn(small.Sys()).empty());
    EXPECT_EQ(ReadBytes(elsewhere.Sys("История.txt")), history);
}
