#include "common/FilesPlace.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <tuple>

#include "common/Cp1251.h"
#include "platform/posix/PathCodec.h"
#include "platform/FolderAccess.h"
#include "tests/platform/file_test_support.h"

using namespace zk;
using namespace zk::test;

namespace {

std::set<std::string> Entries(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// Runs the choice as user nobody in a child process when asked (root ignores
// access rights), and hands back what it chose: the folder, a line break,
// the folder of the stored files, another line break and "asked" when it
// asked for the data folder.
std::string Choose(bool asNobody, const std::string& programDir, const std::string& installedDir,
                   const std::string& dataDir) {
    const std::vector<std::string> names{W("Программа.ini"), W("История.txt")};
    auto choose = [&] {
        TSystemFolderAccess folders;
        bool asked = false;
        const auto askData = [&] {
            asked = true;
            return dataDir;
        };
        const TFilesPlace place = ChooseFilesPlace(folders, programDir, installedDir, askData, names);
        return place.Dir + "\n" + place.StoredDir + "\n" + (asked ? "asked" : "");
    };
    if (!asNobody) return choose();
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
        const std::string chosen = choose();
        const ssize_t n = write(fds[1], chosen.data(), chosen.size());
        _exit(n == static_cast<ssize_t>(chosen.size()) ? 0 : 3);
    }
    close(fds[1]);
    std::string chosen;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) chosen.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? chosen : "child failed";
}

struct Case {
    const char* what;
    bool asNobody;      // the player is user nobody, the folders root's unless given to the player
    bool installed;     // the program runs from the folder it was installed to
    bool linkedPath;    // the program's folder reached through a symbolic link
    bool folderOwned;   // the program's folder is the player's
    int files;          // how many of the two files are there already
    bool filesOwned;    // and they are the player's
    bool filesReadOnly; // and have no write bit (a copied CD)
    bool homeOwned;     // the player's home folder, where the data folder goes, is the player's
    bool expectData;    // the files go to the data folder, not beside the program
};

} // namespace

TEST(FilesPlace, InstalledOrPortableWritableOrNot) {
    const Case cases[] = {
        {"a portable copy in a folder it may write", false, false, false, true, 0, true, false, true, false},
        {"the installed program, even for root", false, true, false, true, 2, true, false, true, true},
        {"the installed program named through a link", false, true, true, true, 0, true, false, true, true},
        {"a portable copy in the player's own folder", true, false, false, true, 0, true, false, true, false},
        {"a read-only folder without the files", true, false, false, false, 0, true, false, true, true},
        {"a read-only folder with both files writable", true, false, false, false, 2, true, false, true, false},
        {"a read-only folder with one of the files", true, false, false, false, 1, true, false, true, true},
        {"a read-only folder whose files the player cannot write", true, false, false, false, 2, false, false, true, true},
        {"a read-only folder and no data folder to be had", true, false, false, false, 0, true, false, false, false},
        {"the installed program and no data folder to be had", true, true, false, false, 0, true, false, false, true},
        {"a read-only copy: the folder and both files read-only", true, false, false, false, 2, true, true, true, true},
    };
    const bool root = geteuid() == 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.asNobody && !root) {
            std::printf("skipped without root (it runs the choice as another user): %s\n", c.what);
            continue;
        }
        TTempDir temp;
        chmod(temp.Sys().c_str(), 0755);
        const std::string program = temp.Sys("папка игры"), home = temp.Sys("home"), bin = temp.Sys("bin");
        for (const std::string& dir : {program, home, bin}) ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
        const char* names[] = {"Программа.ini", "История.txt"};
        for (int i = 0; i < c.files; ++i) {
            const std::string file = program + "/" + names[i];
            WriteBytes(file, "x\r\n");
            if (c.asNobody && c.filesOwned) {
                ASSERT_EQ(chown(file.c_str(), kNobody, kNobody), 0);
            }
            if (c.filesReadOnly) {
                ASSERT_EQ(chmod(file.c_str(), 0444), 0);
            }
        }
        if (c.asNobody && c.folderOwned) {
            ASSERT_EQ(chown(program.c_str(), kNobody, kNobody), 0);
        }
        if (c.asNobody && c.homeOwned) {
            ASSERT_EQ(chown(home.c_str(), kNobody, kNobody), 0);
        }
        std::string programPath = program;
        if (c.linkedPath) {
            programPath = temp.Sys("link");
            ASSERT_EQ(symlink(program.c_str(), programPath.c_str()), 0);
        }
        const auto before = Entries(program);
        const std::string data = home + "/.local/share/zorkubik";

        const std::string chosen =
            Choose(c.asNobody, PathFromSystem(programPath), PathFromSystem(c.installed ? program : bin),
                   PathFromSystem(data));

        // The data folder in place of the program's own for a copy that
        // cannot write there: the program's folder holds its stored files.
        // The data folder is asked for only when the program's own will not
        // do (on Windows the shell's library is loaded for it alone).
        const bool carried = c.expectData && !c.installed;
        const bool asked = c.installed || c.expectData || !c.homeOwned;
        EXPECT_EQ(chosen, PathFromSystem(c.expectData ? data : programPath) + "\n" +
                              (carried ? PathFromSystem(programPath) : std::string()) + "\n" +
                              (asked ? "asked" : ""));
        EXPECT_EQ(Entries(program), before) << "the choice wrote into the program's folder";
        struct stat st {};
        const bool made = stat(data.c_str(), &st) == 0;
        EXPECT_EQ(made, c.expectData && c.homeOwned);
        if (made) {
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            EXPECT_EQ(st.st_mode & 07777, 0700u);
        }
    }
}

TEST(FilesPlace, DataFolderFollowsTheDesktopsVariables) {
    const char* oldData = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // The values are copied because setenv and unsetenv may invalidate what getenv returned; later
    // the old pointers serve only to tell an unset variable from an empty one.
    const std::string keptData = oldData ? oldData : "", keptHome = oldHome ? oldHome : "";
    const struct {
        const char* data;
        const char* home;
        std::string expected; // empty: the user's entry in the password database
    } cases[] = {
        {"/srv/данные", "/home/игрок", W("/srv/данные/zorkubik")},
        {nullptr, "/home/игрок", W("/home/игрок/.local/share/zorkubik")},
        {"relative/data", "/home/p/", "/home/p/.local/share/zorkubik"},
        {"", "", ""},
    };
    // A relative XDG_DATA_HOME is passed over in favour of HOME, a trailing slash in HOME is not
    // doubled, and two empty values fall through to the password database.
    for (const auto& c : cases) {
        if (c.data) {
            setenv("XDG_DATA_HOME", c.data, 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        setenv("HOME", c.home, 1);
        const std::string dir = UserDataDir("zorkubik");
        if (c.expected.empty()) {
            // The home folder here depends on who runs the test, so only the leading slash and the
            // known part of the path are checked.
            EXPECT_EQ(dir.rfind('/', 0), 0u) << dir;
            EXPECT_NE(dir.find("/.local/share/zorkubik"), std::string::npos) << dir;
        } else {
            EXPECT_EQ(dir, c.expected);
        }
    }
    for (const auto& [name, old, kept] : {std::tuple{"XDG_DATA_HOME", oldData, keptData}, {"HOME", oldHome, keptHome}}) {
        if (old) {
            setenv(name, kept.c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
}
