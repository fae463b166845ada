#include "platform/posix/PosixFileSystem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>

#include "platform/posix/PathCodec.h"
#include "tests/platform/file_test_support.h"

using namespace zk;
using namespace zk::test;
using H = TFileSystem::THandle;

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
    std::mt19937 gen(7);
    for (int i = 0; i < 2000; ++i) {
        std::string raw(gen() % 12, '\0');
        for (char& c : raw) c = static_cast<char>(1 + gen() % 255);
        ASSERT_EQ(SystemPath(PathFromSystem(raw)), raw);
    }
}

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
    symlink("f", dir.Sys("lf").c_str());
    symlink("d", dir.Sys("ld").c_str());
    symlink("nothing", dir.Sys("ln").c_str());
    symlink("/dev/null", dir.Sys("null").c_str());
    struct Row {
        const char* name;
        uint32_t attr;
    } rows[] = {
        {"f", 32}, {"ro", 33}, {"wo", 32}, {".h", 34}, {".hro", 35}, {"d", 16}, {".d", 16},
        {"p", 64}, {"lf", 32}, {"ld", 16}, {"ln", 64}, {"null", 64},
    };
    for (const auto& r : rows) EXPECT_EQ(PosixAttributes(dir.Sys(r.name).c_str()), r.attr) << r.name;

    TPosixFileSystem fs;
    ASSERT_TRUE(fs.SetCurrentDir(dir.Path()));
    const auto found = fs.FindEntries(".HRO");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Name, ".hro");
    EXPECT_EQ(found[0].Attr, 35u);
    EXPECT_TRUE(fs.FindEntries("*").empty());
}

TEST(PosixFiles, ReadersShareAndAWriterHoldsTheFileAlone) {
    TTempDir dir;
    TPosixFileSystem fs;
    WriteBytes(dir.Sys("f"), "old");
    const std::string f = dir.Path("f");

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
    EXPECT_EQ(ReadBytes(dir.Sys("f")), "old");
    EXPECT_TRUE(fs.Commit(w));
    EXPECT_EQ(ReadBytes(dir.Sys("f")), "new");

    const H r = fs.OpenRead(f);
    ASSERT_NE(r, fs.kNoHandle);
    EXPECT_EQ(fs.Read(r, buffer, sizeof buffer), 3);
    EXPECT_EQ(fs.Read(r, buffer, sizeof buffer), 0);
    EXPECT_FALSE(fs.Write(r, "x", 1));
    fs.Close(r);
}

TEST(PosixFiles, AnAbandonedReplacementLeavesEverythingAsItWas) {
    TTempDir dir;
    TPosixFileSystem fs;
    WriteBytes(dir.Sys("f"), "old");
    H w = fs.Create(dir.Path("f"));
    ASSERT_TRUE(fs.Write(w, "new", 3));
    fs.Close(w);
    EXPECT_EQ(ReadBytes(dir.Sys("f")), "old");

    // A file that did not exist does not exist afterwards either.
    w = fs.Create(dir.Path("g"));
    ASSERT_NE(w, fs.kNoHandle);
    fs.Close(w);
    EXPECT_FALSE(std::filesystem::exists(dir.Sys("g")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Sys()), {}), 1);

    EXPECT_TRUE(fs.CreateNew(dir.Path("n")));
    EXPECT_FALSE(fs.CreateNew(dir.Path("n")));
    EXPECT_FALSE(fs.CreateNew(dir.Path("f")));
    EXPECT_EQ(ReadBytes(dir.Sys("f")), "old");
}
