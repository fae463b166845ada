#pragma once
// Temporary directories, raw file access and a counting file system for the
// tests of the file routines, on POSIX and on Windows. Paths on the test's
// side are std::filesystem paths (the system's own names); Path gives a name
// as the core holds it.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/FileSystem.h"
#include "common/Random.h"
#include "common/TextFiles.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/win32/PathCodec.h"
#include "platform/win32/Win32FileSystem.h"
#else
#include <fcntl.h>
#include <grp.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/posix/PathCodec.h"
#include "platform/posix/PosixFileSystem.h"
#endif

namespace zk::test {

using TPlatformFileSystem = TSystemFileSystem;

// A system path from a UTF-8 text, on either system.
inline std::filesystem::path SysPath(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// The core's form of a system path.
inline std::string CorePath(const std::filesystem::path& sys) {
#ifdef _WIN32
    return PathFromSystem(sys.wstring());
#else
    return PathFromSystem(sys.string());
#endif
}

// The process's current directory.
inline std::filesystem::path CurrentDir() {
#ifdef _WIN32
    wchar_t here[32768];
    const DWORD n = GetCurrentDirectoryW(32768, here);
    return n > 0 && n < 32768 ? std::filesystem::path(std::wstring(here, n)) : std::filesystem::path();
#else
    char here[4096];
    return getcwd(here, sizeof here) ? std::filesystem::path(here) : std::filesystem::path();
#endif
}

inline bool SetCurrentDir(const std::filesystem::path& dir) {
#ifdef _WIN32
    return SetCurrentDirectoryW(dir.c_str());
#else
    return chdir(dir.c_str()) == 0;
#endif
}

// A fresh directory in the system's folder for temporary files, or under
// base (a folder given in UTF-8), removed with everything in it at the end; the current
// directory is put back as it was. sub, in UTF-8, is a folder inside it
// that the directory stands for.
class TTempDir {
public:
    explicit TTempDir(const std::string& base = "/tmp", const std::string& sub = "") {
        cwd_ = CurrentDir();
#ifdef _WIN32
        // A base other than the default is a folder of the test's choice.
        std::filesystem::path parent;
        if (base != "/tmp" && !base.empty()) {
            parent = SysPath(base);
        } else {
            wchar_t temp[MAX_PATH + 1];
            const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
            parent = n > 0 ? std::wstring(temp, n) : L".\\";
        }
        for (unsigned k = 0; k < 1000 && root_.empty(); ++k) {
            const std::wstring name = L"zk-files-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                      std::to_wstring(GetTickCount64() % 1000000) + L"-" + std::to_wstring(k);
            if (CreateDirectoryW((parent / name).c_str(), nullptr)) root_ = parent / name;
        }
#else
        std::string pattern = base + "/zk-files-XXXXXX";
        if (mkdtemp(pattern.data())) root_ = pattern;
#endif
        sys_ = sub.empty() ? root_ : root_ / SysPath(sub);
        if (!sub.empty()) std::filesystem::create_directories(sys_);
    }
    ~TTempDir() {
        if (!cwd_.empty()) SetCurrentDir(cwd_);
        std::error_code ec;
        if (!root_.empty()) {
#ifdef _WIN32
            // Read-only files stop a removal on Windows.
            for (const auto& entry : std::filesystem::recursive_directory_iterator(root_, ec))
                SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
#endif
            std::filesystem::remove_all(root_, ec);
        }
    }
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

#ifndef _WIN32
    // Lets every user into the directory (and the one above it, when it is
    // a subdirectory), so that a child running as another user can work in
    // it.
    void LetOthersIn() const {
        if (chmod(root_.c_str(), 0755) != 0 || chmod(sys_.c_str(), 0755) != 0) {
        }
    }
#endif

    // System path of a name (UTF-8) in the directory.
    std::filesystem::path Sys(const std::string& utf8Name = "") const {
        return utf8Name.empty() ? sys_ : sys_ / SysPath(utf8Name);
    }
    // The same path as the core holds it.
    std::string Path(const std::string& utf8Name = "") const { return CorePath(Sys(utf8Name)); }

private:
    std::filesystem::path cwd_, root_, sys_;
};

inline void WriteBytes(const std::filesystem::path& sysPath, const std::string& bytes) {
    std::ofstream out(sysPath, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::optional<std::string> ReadBytes(const std::filesystem::path& sysPath) {
    std::ifstream in(sysPath, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

#ifndef _WIN32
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
inline void GiveToNobody(const std::filesystem::path& sysPath) {
    if (chown(sysPath.c_str(), kNobody, kNobody) != 0) {
    }
}

#endif

// The names of temporary files that a replacement left in a directory:
// ".<name>.XXXXXX.tmp" on POSIX, "~<name>.<unique>.tmp" on Windows.
inline std::vector<std::string> TemporaryFilesIn(const std::filesystem::path& sysDir) {
#ifdef _WIN32
    constexpr char kLead = '~';
#else
    constexpr char kLead = '.';
#endif
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(sysDir, ec)) {
        const std::u8string utf8 = entry.path().filename().u8string();
        const std::string name(utf8.begin(), utf8.end());
        if (name.size() > 4 && name[0] == kLead && name.compare(name.size() - 4, 4, ".tmp") == 0)
            found.push_back(name);
    }
    return found;
}

// Makes a file read-only: no write bit at all on POSIX, the read-only
// attribute on Windows.
inline void MakeReadOnly(const std::filesystem::path& sysPath) {
#ifdef _WIN32
    SetFileAttributesW(sysPath.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
#else
    std::filesystem::permissions(sysPath, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                              std::filesystem::perms::others_read);
#endif
}

// Makes a file hidden: on POSIX its name, which begins with ".", does that
// already; on Windows it takes the hidden attribute.
inline void MakeHidden([[maybe_unused]] const std::filesystem::path& sysPath) {
#ifdef _WIN32
    SetFileAttributesW(sysPath.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
#endif
}

// The running executable's path as the system gives it.
inline std::filesystem::path ExecutablePath() {
#ifdef _WIN32
    wchar_t exe[32768];
    const DWORD n = GetModuleFileNameW(nullptr, exe, 32768);
    return std::filesystem::path(std::wstring(exe, n));
#else
    return std::filesystem::read_symlink("/proc/self/exe");
#endif
}

// A name like those of the temporary files of a replacement of the file,
// but not one the file system makes.
inline std::string TempLikeName(const std::string& utf8Name) {
#ifdef _WIN32
    return "~" + utf8Name + ".tmp";
#else
    return "." + utf8Name + ".tmp";
#endif
}

// What identifies a file whatever its names: the inode on POSIX, the file
// index on Windows; 0 when there is no such file.
inline uint64_t FileIdentity(const std::filesystem::path& sysPath) {
#ifdef _WIN32
    const HANDLE h = CreateFileW(sysPath.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 0;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    return ok ? (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow : 0;
#else
    struct stat st {};
    return ::stat(sysPath.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_ino) : 0;
#endif
}

// True when a handle of this process can hold the file against every
// other one at once: nothing else holds it.
inline bool CanHoldAlone(const std::filesystem::path& sysPath) {
#ifdef _WIN32
    const HANDLE h = CreateFileW(sysPath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
#else
    const int fd = ::open(sysPath.c_str(), O_RDONLY | O_CLOEXEC);
    const bool alone = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0) ::close(fd);
    return alone;
#endif
}

// The names in a directory, in UTF-8.
inline std::vector<std::string> NamesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::u8string name = entry.path().filename().u8string();
        names.emplace_back(name.begin(), name.end());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The file replaced with that text through one handle.
inline bool Replace(TFileSystem& fs, const std::string& path, const std::string& text) {
    const TFileSystem::THandle h = fs.Create(path);
    if (h == fs.kNoHandle) return false;
    if (!fs.Write(h, text.data(), text.size())) {
        fs.Close(h);
        return false;
    }
    return fs.Commit(h);
}

// The text appended in place to the file through one handle.
inline bool AppendTo(TFileSystem& fs, const std::string& path, const std::string& text) {
    const TFileSystem::THandle h = fs.Create(path);
    if (h == fs.kNoHandle) return false;
    const bool ok = fs.Append(h, text.data(), text.size());
    fs.Close(h);
    return ok;
}

// The platform's file system, every call passed on, for tests that change
// a few of them.
class TForwardingFileSystem : public TFileSystem {
public:
    std::string ExePath() override { return base.ExePath(); }
    char PathDelim() const override { return base.PathDelim(); }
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
    std::string PrivateFolder() override { return base.PrivateFolder(); }
    bool Append(THandle h, const char* data, size_t size) override { return base.Append(h, data, size); }
    void Close(THandle h) override { base.Close(h); }
    void Sleep(int ms) override { base.Sleep(ms); }
    bool Stamp(THandle h, TFileStamp& stamp) override { return base.Stamp(h, stamp); }
    bool Identify(std::string_view path, TFileIdentity& id) override { return base.Identify(path, id); }
    EFileFailure LastFailure() const override { return base.LastFailure(); }

    TPlatformFileSystem base;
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
using TPlatformFiles = TFilesOn<TPlatformFileSystem>;
using TCountingFiles = TFilesOn<TCountingFileSystem>;

} // namespace zk::test
