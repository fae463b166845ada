// Writing where the space runs out: a file system of 16 KB of its own, or a
// file size limit. The directory comes from ZK_SMALL_DIR; without it the
// tests skip.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/TextFiles.h"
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
    files.AppendLine(path, std::string(40000, 'x'));
    EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), "kept\r\n");
    EXPECT_TRUE(TemporaryFilesIn(dir.Sys()).empty());

    files.AppendLine(path, "more");
    EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), "kept\r\nmore\r\n");
}
