// A child process with a limit on the memory it may take, for the tests of
// running out of it. POSIX only: Windows has no fork or setrlimit.
#pragma once
#if !defined(_WIN32)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace zk::test {

// Runs `body` in a child process whose address space may grow by `bytes`
// beyond what it holds when it starts (none: no limit). Gives the child's
// exit code, or minus its signal, and what the body said.
inline int InChild(size_t bytes, const std::function<int(std::string&)>& body, std::string& said) {
    int fds[2];
    if (pipe(fds) != 0) return -1000;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (bytes > 0) {
            long pages = 0;
            if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
                if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
                std::fclose(statm);
            }
            const rlimit limit{static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + bytes,
                               RLIM_INFINITY};
            if (pages == 0 || setrlimit(RLIMIT_AS, &limit) != 0) _exit(100);
        }
        std::string text;
        int code = 0;
        // An exception the body lets out ends the child as it would end the
        // program, never in the test runner's own handler.
        try {
            code = body(text);
        } catch (...) {
            std::abort();
        }
        for (size_t at = 0; at < text.size();) {
            const ssize_t n = write(fds[1], text.data() + at, text.size() - at);
            if (n <= 0) _exit(101);
            at += static_cast<size_t>(n);
        }
        _exit(code);
    }
    close(fds[1]);
    said.clear();
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1000;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

} // namespace zk::test
#endif
