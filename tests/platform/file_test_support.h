#pragma once
// Temporary directories, raw file access and a counting file system for the
// tests of the file routines.
#include <fcntl.h>
#include <stdlib.h>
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

// The platform's file system with every open attempt and every wait counted.
// Waits are skipped unless asked for.
class TCountingFileSystem final : public TFileSystem {
public:
    int opens = 0;
    bool realWaits = false;
    std::vector<int> waits;

    std::string ExePath() override { return base().ExePath(); }
    bool SetCurrentDir(std::string_view dir) override { return base().SetCurrentDir(dir); }
    std::vector<TDirEntry> FindEntries(std::string_view name) override { return base().FindEntries(name); }
    THandle OpenRead(std::string_view path) override {
        ++opens;
        return base().OpenRead(path);
    }
    THandle Create(std::string_view path) override {
        ++opens;
        return base().Create(path);
    }
    bool CreateNew(std::string_view path) override { return base().CreateNew(path); }
    int64_t Read(THandle h, char* buffer, size_t size) override { return base().Read(h, buffer, size); }
    int64_t Size(THandle h) override { return base().Size(h); }
    bool Write(THandle h, const char* data, size_t size) override { return base().Write(h, data, size); }
    bool Commit(THandle h) override { return base().Commit(h); }
    void Close(THandle h) override { base().Close(h); }
    void Sleep(int ms) override {
        waits.push_back(ms);
        if (realWaits) base().Sleep(ms);
    }

    // One wait of 0 to 9 ms after each of the open attempts.
    bool WaitedAfterEveryAttempt() const {
        if (static_cast<int>(waits.size()) != opens) return false;
        for (int ms : waits)
            if (ms < 0 || ms > 9) return false;
        return true;
    }

private:
    TFileSystem& base() { return base_; }
    TPosixFileSystem base_;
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
