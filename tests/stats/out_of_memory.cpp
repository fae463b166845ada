// The statistics under a memory limit, in a child process: a history of a
// million names needs far more than the limit leaves, and the command and
// the window must say so, never abort. Without the limit the same history
// is read whole.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>


#include "common/Clock.h"
#include "common/CommandLine.h"
#include "common/Cp1251.h"
#include "common/Random.h"
#include "common/TextFiles.h"
#include "stats/StatsCommand.h"
#include "stats/StatsWindow.h"
#include "tests/core/memory_file_system.h"
#include "tests/core/memory_limit.h"

namespace zk::test {
namespace {


// Time stands still here, so what the window model does cannot depend on how long the reading
// takes.
class FixedClock final : public TClock {
public:
    TDateTime Now() override { return 1000; }
};

class StatisticsOutOfMemory : public ::testing::Test {
protected:
    const std::string dir = "/g";
    // Members are built in the order declared: fs needs dir, and files needs fs, random and dir,
    // so these lines cannot be reordered freely.
    TMemoryFileSystem fs{dir + "/zorkubik"};
    TRandom random;
    TTextFiles files{fs, random, dir};
    const std::string history = dir + "/" + W("История.txt");

    void SetUp() override {
#if defined(_WIN32)
        GTEST_SKIP() << "the child's memory limit is set with fork and setrlimit, which Windows has not";
#elif defined(ZK_SANITIZE)
        GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space at start: no limit leaves it room";
#else
        // A million players of one round each, some 45 MB.
        std::string& text = fs.dirs[dir][W("История.txt")];
        const std::string won = W("   Победа!\r\n");
        // The number makes each name distinct, so the statistics must keep a million separate
        // players instead of adding rounds to one.
        for (int i = 0; i < 1000000; ++i) text += W("Игрок ") + std::to_string(i) + " :> 01.03.2024 10:00:00\r\n" + won;
#endif
    }
};

TEST_F(StatisticsOutOfMemory, IsAMessageOnTheCommandLineAndInTheWindow) {
#if !defined(_WIN32)
    // On success only the first line of the report is kept, enough to show it was made; on failure
    // the whole error text is, so anything extra there fails the comparison.
    const auto command = [&](std::string& said) {
        std::ostringstream out, err;
        const int code = RunStatsCommand(files, {history}, std::nullopt, out, err);
        said = code == 0 ? out.str().substr(0, out.str().find('\n')) : err.str();
        return code;
    };
    // Returns 1 or 0 like the command's exit code, so both bodies fit one table of cases.
    const auto window = [&](std::string& said) {
        FixedClock clock;
        TStatsWindowModel model(files, {history}, {}, W("Игрок 7"), clock);
        model.Start();
        // Running out of memory ends this loop as finishing does; only OutOfMemory() tells the two
        // apart afterwards.
        while (model.Step()) {
        }
        const TStatsScreen screen = model.Layout(TStatsWindowModel::kInitialSize);
        said = model.OutOfMemory() ? Utf8FromCp1251(screen.Texts.at(0).Text)
                                   : Utf8FromCp1251(model.PlayerItems().at(0)) + " " +
                                         std::to_string(model.PlayerItems().size());
        return model.OutOfMemory() ? 1 : 0;
    };
    struct TCase {
        const char* what;
        // std::function lets the two lambdas, which differ in type, share one field.
        std::function<int(std::string&)> body;
        size_t limit;
        int code;
        std::string said;
    };
    // A limit of 0 means none. The unlimited window gives 1000001 items: the million players, with
    // the current one, "Игрок 7", among them, plus "Все игроки".
    const TCase cases[] = {
        {"the command, unlimited", command, 0, 0, "Игрок: Все игроки"},
        {"the command, 64 MB", command, size_t{64} << 20, 1,
         "zorkubik: недостаточно памяти, чтобы собрать статистику истории\n"},
        {"the window, unlimited", window, 0, 0, "Игрок 7 1000001"},
        {"the window, 64 MB", window, size_t{64} << 20, 1, "Недостаточно памяти, чтобы собрать статистику истории."},
    };
    for (const TCase& c : cases) {
        // Fresh for each case, so text from an earlier child cannot pass for this one's.
        std::string said;
        EXPECT_EQ(InChild(c.limit, c.body, said), c.code) << c.what;
        EXPECT_EQ(said, c.said) << c.what;
    }
#endif
}

TEST_F(StatisticsOutOfMemory, TheOptionsPrintNothingButTheMessage) {
#if !defined(_WIN32)
    const auto options = [&](std::string& said) {
        const TStartCommand start = StartCommand({"--stats"}, "zorkubik");
        const std::optional<TStatsRun> run =
            RunStatsOptions(start.line, files, {history}, {}, [](const std::string& name) { return name; });
        // Windows-1251 has one byte a character, so cutting at 40 before the conversion splits
        // none. The "|" parts output from errors: the expected text starts with it, which proves
        // the output empty.
        said = Utf8FromCp1251(run->Out.substr(0, 40)) + "|" + Utf8FromCp1251(run->Err);
        return run->ExitCode;
    };
    std::string said;
    EXPECT_EQ(InChild(size_t{64} << 20, options, said), 1);
    EXPECT_EQ(said, "|zorkubik: недостаточно памяти, чтобы собрать статистику истории\n");
#endif
}

} // namespace
} // namespace zk::test
