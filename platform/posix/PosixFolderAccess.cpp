/*
 * Answers questions about folders from the file system at the moment of the call, and keeps no
 * state between calls. Paths arrive in the program's encoding and pass through SystemPath before
 * any system call; UserDataDir goes the other way and returns its result through PathFromSystem. A
 * failed query counts as "no", so callers get false or an empty string and no reason.
 */
#include "platform/FolderAccess.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/posix/LongPath.h"
#include "platform/posix/PathCodec.h"

namespace zk {

namespace {

bool IsDir(const std::string& path) {
    struct stat st {};
    return StatPath(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool Absolute(const char* path) { return path != nullptr && path[0] == '/'; }

} // namespace

char TSystemFolderAccess::PathDelim() const { return '/'; }

bool TSystemFolderAccess::SameDir(std::string_view a, std::string_view b) {
    struct stat sa {}, sb {};
    // Device and inode together identify a folder, so different spellings of one path match.
    // Checking the type of one side is enough, as equal numbers mean the same object.
    return StatPath(SystemPath(a), &sa) == 0 && StatPath(SystemPath(b), &sb) == 0 && S_ISDIR(sa.st_mode) &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool TSystemFolderAccess::CanCreateIn(std::string_view dir) {
    const std::string path = SystemPath(dir);
    // Adding an entry to a folder takes search permission as well as write permission.
    return IsDir(path) && AccessPath(path, W_OK | X_OK) == 0;
}

bool TSystemFolderAccess::CanWriteFile(std::string_view path) {
    const std::string sys = SystemPath(path);
    struct stat st {};
    return StatPath(sys, &st) == 0 && S_ISREG(st.st_mode) && AccessPath(sys, W_OK) == 0;
}

bool TSystemFolderAccess::MakeDirs(std::string_view dir) {
    const std::string path = SystemPath(dir);
    if (path.empty() || path[0] != '/') return false;
    // Each missing folder from the top down, readable by this user alone.
    for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string part = path.substr(0, end);
        // For "/a/b" this tries "/a", then "/a/b". EEXIST also comes back for a plain file of that
        // name, which is why the last step checks for a folder.
        if (!part.empty() && MkdirPath(part, 0700) != 0 && errno != EEXIST) return false;
        if (end == std::string::npos) break;
    }
    return IsDir(path);
}

std::string UserDataDir(std::string_view name) {
    std::string base;
    if (const char* data = std::getenv("XDG_DATA_HOME"); Absolute(data)) {
        base = data;
    } else {
        std::string home;
        if (const char* env = std::getenv("HOME"); Absolute(env)) {
            home = env;
        } else {
            std::vector<char> buffer(16384);
            struct passwd entry {};
            struct passwd* found = nullptr;
            // A user without an entry gives 0 with found null, so both are tested. pw_dir points
            // into buffer and must be copied before buffer goes.
            if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
                Absolute(found->pw_dir))
                home = found->pw_dir;
        }
        while (home.size() > 1 && home.back() == '/') home.pop_back();
        if (home.empty()) return {};
        // A home of "/" is dropped here, giving "/.local/share" without a doubled slash.
        base = (home == "/" ? "" : home) + "/.local/share";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return PathFromSystem(base) + "/" + std::string(name);
}

} // namespace zk
