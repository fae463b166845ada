// A write beyond the file-size limit: with the start-up's error mode the
// program lives on and the file routine reports the failure; without it the
// system ends the process.
#include "platform/ErrorMode.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "common/TextFiles.h"
#include "tests/platform/file_test_support.h"

using namespace zk;
using namespace zk::test;

// Each case runs the oversized save in a forked child, and the parent judges it by the wait
// status.
TEST(ErrorMode, AWriteBeyondTheFileSizeLimitFailsInsteadOfEndingTheProgram) {
    const struct {
        bool errorMode;
        bool survives;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        TTempDir dir;
        TPlatformFiles files;
        const std::string path = dir.Path("h.txt");
        TLineList small, big;
        small.Add("kept");
        // Each line takes 39 to 41 bytes with its CR LF, 8090 in all, well past the 1024-byte
        // limit set below.
        for (int i = 0; i < 200; ++i) big.Add("a line of forty bytes or so, number " + std::to_string(i));
        ASSERT_TRUE(files.SaveLines(small, path));

        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // An ignored signal is inherited across fork and would let the case without the error
            // mode survive.
            signal(SIGXFSZ, SIG_DFL); // whatever the test runner left
            if (c.errorMode) FailCriticalErrors();
            rlimit limit{};
            // Reading the limits first keeps the hard one as it is; only the soft one is lowered.
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 1024;
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
            const bool saved = files.SaveLines(big, path);
            // Exit code 0 means the failure was reported, 1 a claimed success, 3 no limit set.
            // _exit runs no destructors, so the child leaves the parent's directory alone.
            _exit(saved ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (c.survives) {
            ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
            EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was not reported";
        } else {
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
        }
        // Either way the earlier small file must still be whole.
        EXPECT_EQ(ReadBytes(dir.Sys("h.txt")), "kept\r\n") << "error mode " << c.errorMode;
    }
}
