// Replacing a file while the writer is killed at random moments, and several
// processes appending to one file at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <set>

#include "common/Random.h"
#include "common/TextFiles.h"
#include "tests/platform/file_test_support.h"
#include "tests/platform/kill_rounds.h"
#include "tests/common/line_list_support.h"

using namespace zk;
using namespace zk::test;

namespace {

TLineList BigList(char fill, int lines) {
    TLineList list;
    for (int i = 0; i < lines; ++i) list.Add(std::to_string(i) + std::string(60, fill));
    return list;
}

template <class Body>
pid_t Child(Body body) {
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        _exit(0);
    }
    return pid;
}

} // namespace

TEST(CrashSafety, AWriterKilledInTheMiddleLeavesTheOldOrTheNewFile) {
    TTempDir dir;
    TPlatformFiles files;
    const std::string path = dir.Path("big.txt");
    const TLineList a = BigList('a', 30000), b = BigList('b', 25000); // about 2 MB each
    const std::string textA = a.Text(), textB = b.Text();
    ASSERT_TRUE(files.SaveLines(a, path));
    std::mt19937 gen(std::random_device{}());
    int torn = 0;
    for (int round = 0; round < 60; ++round) {
        const pid_t pid = Child([&] {
            for (;;) {
                files.SaveLines(b, path);
                files.SaveLines(a, path);
            }
        });
        usleep(static_cast<useconds_t>(10000 + gen() % 80001));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        const auto bytes = ReadBytes(dir.Sys("big.txt"));
        if (bytes != textA && bytes != textB) ++torn;
    }
    EXPECT_EQ(torn, 0);
    TLineList back;
    EXPECT_TRUE(files.LoadLines(back, path));
}

// The history grows in place: a kill in the middle leaves every line before
// it whole and the last one whole or absent.
TEST(CrashSafety, AnAppenderKilledInTheMiddleLosesNoLine) {
    TTempDir dir;
    TPlatformFiles files;
    const std::string path = dir.Path("h.txt");
    ASSERT_TRUE(files.SaveLines(BigList('h', 15000), path));
    std::mt19937 gen(std::random_device{}());
    int next = 0;
    for (int round = 0; round < 30; ++round) {
        const pid_t pid = Child([&] {
            for (int i = next;; ++i) files.AppendLine(path, "line " + std::to_string(i));
        });
        usleep(static_cast<useconds_t>(10000 + gen() % 80001));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        const auto bytes = ReadBytes(dir.Sys("h.txt"));
        ASSERT_TRUE(bytes && bytes->size() >= 2 && bytes->compare(bytes->size() - 2, 2, "\r\n") == 0);
        TLineList list;
        ASSERT_TRUE(files.LoadLines(list, path));
        ASSERT_GE(list.Count(), 15000 + next);
        for (int i = 0; i < 15000; ++i) ASSERT_EQ(list.Line(i), std::to_string(i) + std::string(60, 'h'));
        for (int i = 15000; i < list.Count(); ++i) ASSERT_EQ(list.Line(i), "line " + std::to_string(i - 15000));
        next = list.Count() - 15000;
    }
}

// A history of lone LF breaks: killed at any moment of an append, the file
// is the old one, or the old one with the line after it, never anything
// between, and its breaks are never touched.
TEST(CrashSafety, AnAppenderKilledAtAnyMomentLeavesTheOldFileOrTheOldFileWithTheLine) {
    TTempDir dir;
    TPlatformFiles files;
    const std::string path = dir.Path("h.txt");
    std::string old;
    for (int i = 0; i < 40000; ++i) old += std::to_string(i) + std::string(40, 'o') + "\n";
    const std::string appended = old + "new\r\n";
    std::mt19937 gen(std::random_device{}());
    int torn = 0, before = 0, after = 0;
    for (int round = 0; round < 40; ++round) {
        WriteBytes(dir.Sys("h.txt"), old);
        const pid_t pid = Child([&] { files.AppendLine(path, "new"); });
        usleep(static_cast<useconds_t>(gen() % 30001));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        const auto bytes = ReadBytes(dir.Sys("h.txt"));
        if (bytes == old) {
            ++before;
        } else if (bytes == appended) {
            ++after;
        } else {
            ++torn;
        }
    }
    EXPECT_EQ(torn, 0) << before << " old, " << after << " new";
}

// How long the body takes in a child process, start to end.
template <class Body>
std::chrono::microseconds TimeInChild(Body body) {
    const auto start = std::chrono::steady_clock::now();
    waitpid(Child(body), nullptr, 0);
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
}

// The program killed at any moment of adding a line to a 20 MB history of
// LF lines that can only be written in place (it has a second name): every
// line of it stays, in order, and the new one is there whole or not at all.
TEST(CrashSafety, AHistoryWrittenInPlaceLosesNoLineWhenTheProgramIsKilled) {
    TTempDir dir;
    const std::string path = dir.Path("h.txt");
    const std::string old = LfHistory(300000), grown = old + "new\r\n";
    WriteBytes(dir.Sys("h.txt"), old);
    ASSERT_EQ(link(dir.Sys("h.txt").c_str(), dir.Sys("second name").c_str()), 0);
    const auto append = [&] {
        TPlatformFiles files;
        files.AppendLine(path, "new");
    };
    // The kills are spread over the quicker of two runs: a first one that
    // finds nothing in the cache would put most of them after the work.
    const auto first = TimeInChild(append);
    ASSERT_EQ(ReadBytes(dir.Sys("second name")), grown);
    ASSERT_EQ(truncate(dir.Sys("h.txt").c_str(), static_cast<off_t>(old.size())), 0);
    TKillMoments moments(std::min(first, TimeInChild(append)));
    ASSERT_EQ(ReadBytes(dir.Sys("second name")), grown);
    TKillTally tally;
    for (int round = 0; round < 200; ++round) {
        ASSERT_EQ(truncate(dir.Sys("h.txt").c_str(), static_cast<off_t>(old.size())), 0);
        const pid_t pid = Child(append);
        usleep(static_cast<useconds_t>(moments.Next().count()));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        tally.Count(ReadBytes(dir.Sys("second name")), old, grown);
    }
    EXPECT_EQ(tally.torn, 0) << tally;
    RecordProperty("kills", ::testing::PrintToString(tally));
}

// The new content of a file that can only be written in place, killed at
// any moment: once the file is opened again it is the old content or the
// new one, whether a reader or a writer opens it first.
TEST(CrashSafety, ARewriteInPlaceKilledInTheMiddleIsTheOldOrTheNewFileOnceOpenedAgain) {
    TTempDir dir;
    const std::string path = dir.Path("h.txt");
    const std::vector<std::string> journal = {dir.Sys("journal").string()};
    const std::string old = LfHistory(300000), rewritten = BigList('n', 280000).Text();
    WriteBytes(dir.Sys("h.txt"), old);
    ASSERT_EQ(link(dir.Sys("h.txt").c_str(), dir.Sys("second name").c_str()), 0);
    const auto rewrite = [&] {
        TSystemFileSystem fs(journal);
        Replace(fs, path, rewritten);
    };
    const auto first = TimeInChild(rewrite);
    TKillMoments moments(std::min(first, TimeInChild(rewrite)));
    ASSERT_EQ(ReadBytes(dir.Sys("second name")), rewritten);
    TKillTally tally;
    for (int round = 0; round < 200; ++round) {
        if (ReadBytes(dir.Sys("h.txt")) != old) WriteBytes(dir.Sys("h.txt"), old);
        const pid_t pid = Child(rewrite);
        usleep(static_cast<useconds_t>(moments.Next().count()));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        TSystemFileSystem fs(journal);
        if (round % 2 == 0) {
            fs.Close(fs.OpenRead(path));
        } else {
            fs.Close(fs.Create(path));
        }
        tally.Count(ReadBytes(dir.Sys("second name")), old, rewritten);
    }
    EXPECT_EQ(tally.torn, 0) << tally;
    RecordProperty("kills", ::testing::PrintToString(tally));
    EXPECT_EQ(std::filesystem::hard_link_count(dir.Sys("h.txt")), 2u);
    EXPECT_TRUE(TemporaryFilesIn(dir.Sys()).empty());
}

// Four programs appending to a large history at once: every line arrives,
// once, and what the history held stays.
TEST(Sharing, ProcessesAppendingAtOnceLoseNoLine) {
    TTempDir dir;
    TPlatformFiles files;
    const std::string path = dir.Path("h.txt");
    const TLineList history = BigList('h', 150000); // about 10 MB
    ASSERT_TRUE(files.SaveLines(history, path));
    constexpr int kWriters = 4, kLines = 40;
    std::vector<pid_t> pids;
    for (int w = 0; w < kWriters; ++w)
        pids.push_back(Child([&, w] {
            files.random.Seed(static_cast<uint64_t>(getpid()));
            for (int i = 0; i < kLines; ++i) files.AppendLine(path, std::to_string(w) + ":" + std::to_string(i));
            // A line that waited through every attempt goes in as the program
            // closes, or with its next line while it runs on.
            for (int round = 0; round < 20 && !files.WritePending(); ++round) {
            }
        }));
    for (pid_t pid : pids) waitpid(pid, nullptr, 0);
    TLineList list;
    ASSERT_TRUE(files.LoadLines(list, path));
    std::vector<std::string> all = LinesOf(list);
    ASSERT_GE(all.size(), static_cast<size_t>(history.Count()));
    for (int32_t i = 0; i < history.Count(); ++i) ASSERT_EQ(all[static_cast<size_t>(i)], history.Line(i));
    all.erase(all.begin(), all.begin() + history.Count());
    const std::set<std::string> lines(all.begin(), all.end());
    EXPECT_EQ(all.size(), static_cast<size_t>(kWriters * kLines));
    EXPECT_EQ(lines.size(), static_cast<size_t>(kWriters * kLines));
}
