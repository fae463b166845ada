#pragma once
// Temporary directories, raw file access and a counting file system for the
// tests of the file routines.
#include <fcntl.h>
#include <grp.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/FileSystem.h"
#include "common/Random.h"
#include "common/TextFiles.h"
#include "platform/posix/PathCodec.h"
#include "platform/posix/PosixFileSystem.h"

namespace zk::test {

// A fresh directory under /tmp (or under base), removed with everything in
// it at the end; the current directory is put back as it was.
class TTempDir {
public:
    explicit TTempDir(const std::string& base = "/tmp", const std::string& sub = "") {
        char here[4096];
        if (getcwd(here, sizeof here)) cwd_ = here;
        std::string pattern = base + "/zk-files-XXXXXX";
        if (!mkdtemp(pattern.data())) pattern.clear();
        root_ = pattern;
        sys_ = sub.empty() ? root_ : root_ + "/" + sub;
        if (!sub.empty()) std::filesystem::create_directories(sys_);
    }
    ~TTempDir() {
        if (!cwd_.empty() && chdir(cwd_.c_str()) != 0) {
        }
        std::error_code ec;
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    // Lets every user into the directory (and the one above it, when it is
    // a subdirectory), so that a child running as another user can work in
    // it.
    void LetOthersIn() const {
        if (chmod(root_.c_str(), 0755) != 0 || chmod(sys_.c_str(), 0755) != 0) {
        }
    }

    // System path (UTF-8) of a name in the directory.
    std::string Sys(const std::string& utf8Name = "") const {
        return utf8Name.empty() ? sys_ : sys_ + "/" + utf8Name;
    }
    // The same path as the core holds it.
    std::string Path(const std::string& utf8Name = "") const { return PathFromSystem(Sys(utf8Name)); }

private:
    std::string cwd_, root_, sys_;
};

inline void WriteBytes(const std::string& sysPath, const std::string& bytes) {
    std::ofstream out(sysPath, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::optional<std::string> ReadBytes(const std::string& sysPath) {
    std::ifstream in(sysPath, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The user and group nobody, for faults that another user brings about.
constexpr uid_t kNobody = 65534;

// Runs the body in a child process as user and group nobody and gives its
// result (0 to 255); nothing where the machine does not let a process change
// its user (the tests then skip). The child never returns into the test.
template <class Body>
std::optional<int> AsNobody(Body body) {
    if (geteuid() != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(254);
        _exit(body());
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) == 254) return std::nullopt;
    return WEXITSTATUS(status);
}

#define ZK_SKIP_WITHOUT_USERS()                                                                        \
    if (geteuid() != 0) GTEST_SKIP() << "changing to another user needs root; this machine runs the " \
                                        "tests as uid " << geteuid()

// Hands a path to nobody, so that a child running as nobody may work there.
inline void GiveToNobody(const std::string& sysPath) {
    if (chown(sysPath.c_str(), kNobody, kNobody) != 0) {
    }
}

// The names of temporary files that a replacement left in a directory.
inline std::vector<std::string> TemporaryFilesIn(const std::string& sysDir) {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(sysDir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 4 && name[0] == '.' && name.compare(name.size() - 4, 4, ".tmp") == 0)
            found.push_back(name);
    }
    return found;
}

// The platform's file system, every call passed on, for tests that change
// a few of them.
class TForwardingFileSystem : public TFileSystem {
public:
    std::string ExePath() override { return base.ExePath(); }
    bool SetCurrentDir(std::string_view dir) override { return base.SetCurrentDir(dir); }
    std::vector<TDirEntry> FindEntries(std::string_view name) override { return base.FindEntries(name); }
    bool NameExists(std::string_view path) override { return base.NameExists(path); }
    THandle OpenRead(std::string_view path) override { return base.OpenRead(path); }
    THandle Create(std::string_view path) override { return base.Create(path); }
    bool CreateNew(std::string_view path) override { return base.CreateNew(path); }
    int64_t Read(THandle h, char* buffer, size_t size) override { return base.Read(h, buffer, size); }
    int64_t ReadAt(THandle h, int64_t offset, char* buffer, size_t size) override {
        return base.ReadAt(h, offset, buffer, size);
    }
    int64_t Size(THandle h) override { return base.Size(h); }
    bool Write(THandle h, const char* data, size_t size) override { return base.Write(h, data, size); }
    bool Commit(THandle h) override { return base.Commit(h); }
    bool Append(THandle h, const char* data, size_t size) override { return base.Append(h, data, size); }
    void Close(THandle h) override { base.Close(h); }
    void Sleep(int ms) override { base.Sleep(ms); }

    TPosixFileSystem base;
};

// The platform's file system with every open attempt and every wait counted.
// Waits are skipped unless asked for.
class TCountingFileSystem final : public TForwardingFileSystem {
public:
    int opens = 0;
    bool realWaits = false;
    std::vector<int> waits;

    THandle OpenRead(std::string_view path) override {
        ++opens;
        return base.OpenRead(path);
    }
    THandle Create(std::string_view path) override {
        ++opens;
        return base.Create(path);
    }
    void Sleep(int ms) override {
        waits.push_back(ms);
        if (realWaits) base.Sleep(ms);
    }

    // One wait of 0 to 9 ms after each of the open attempts.
    bool WaitedAfterEveryAttempt() const {
        if (static_cast<int>(waits.size()) != opens) return false;
        for (int ms : waits)
            if (ms < 0 || ms > 9) return false;
        return true;
    }
};

// The text files on a file system and a generator of their own: the
// platform's, or one that counts.
template <class FileSystem>
struct TFilesParts {
    FileSystem fs;
    TRandom random;
};
template <class FileSystem>
class TFilesOn : private TFilesParts<FileSystem>, public TTextFiles {
public:
    // The program's directory is the executable's unless a test gives one.
    explicit TFilesOn(const std::string& programDir = "")
        : TTextFiles(this->fs, this->random, programDir.empty() ? ExeDir(this->fs) : programDir) {}
    using TFilesParts<FileSystem>::fs;
    using TFilesParts<FileSystem>::random;
};
using TPlatformFiles = TFilesOn<TPosixFileSystem>;
using TCountingFiles = TFilesOn<TCountingFileSystem>;

} // namespace zk::test
