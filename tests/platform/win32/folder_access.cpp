// The folder checks on Windows that choose where the program's files go.
#include <gtest/gtest.h>
#include <windows.h>

#include "common/Cp1251.h"
#include "platform/FolderAccess.h"
#include "tests/platform/file_test_support.h"

using namespace zk;
using namespace zk::test;

TEST(Win32FolderAccess, AnswersByWhatTheSystemAllows) {
    TTempDir dir;
    TSystemFolderAccess folders;
    EXPECT_TRUE(folders.CanCreateIn(dir.Path()));
    EXPECT_FALSE(folders.CanCreateIn(dir.Path("нет такой")));
    // The added "\." spells the same folder differently, so comparing the text would not be
    // enough. An empty path is left out, as it would become "\.", the root of the current drive.
    EXPECT_TRUE(dir.Path().empty() || folders.SameDir(dir.Path(), dir.Path() + "\\."));
    EXPECT_FALSE(folders.SameDir(dir.Path(), dir.Path("..")));

    WriteBytes(dir.Sys("Программа.ini"), "x");
    EXPECT_TRUE(folders.CanWriteFile(dir.Path("Программа.ini")));
    // Only the attribute changes between the two checks, so the refusal must come from it.
    SetFileAttributesW(dir.Sys("Программа.ini").c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(folders.CanWriteFile(dir.Path("Программа.ini")));
    // Windows does not delete a read-only file, so the attribute must not stay on.
    SetFileAttributesW(dir.Sys("Программа.ini").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_FALSE(folders.CanWriteFile(dir.Path("История.txt"))) << "a missing file";
    EXPECT_FALSE(folders.CanWriteFile(dir.Path())) << "a folder";
    // The probe of CanCreateIn leaves nothing behind.
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((dir.Sys() / L"~zk*").c_str(), &found);
    EXPECT_EQ(search, INVALID_HANDLE_VALUE);
    if (search != INVALID_HANDLE_VALUE) FindClose(search);

    // None of the three levels exists yet, so the parents have to be made too.
    const std::string nested = dir.Path("а") + "\\" + W("б") + "\\" + W("в");
    EXPECT_TRUE(folders.MakeDirs(nested));
    EXPECT_TRUE(folders.MakeDirs(nested)) << "a folder that is there already";
    EXPECT_TRUE(folders.CanCreateIn(nested));
}

TEST(Win32FolderAccess, TheDataFolderIsTheUsersApplicationData) {
    const std::string dir = UserDataDir(W("Зоркубик"));
    // Ends the test on an empty result, for which the subtraction below would wrap round and
    // substr would throw.
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.substr(dir.size() - W("\\Зоркубик").size()), W("\\Зоркубик"));
}
