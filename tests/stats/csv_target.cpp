// The CSV export onto real files: no name of one of the game's own files,
// in the files' folder or in a read-only copy's stored folder, makes it
// write there, and a file it cannot write is named with the system's
// reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "common/Clock.h"
#include "common/Cp1251.h"
#include "common/GameFiles.h"
#include "stats/StatsCommand.h"
#include "stats/StatsWindow.h"
#include "tests/platform/file_test_support.h"

namespace zk::test {
namespace {

namespace fs = std::filesystem;

// Every entry under the folder with what it holds (a link by where it
// leads), so that any change, a new file included, shows.
std::map<std::string, std::string> Everything(const fs::path& root) {
    std::map<std::string, std::string> found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& p = it->path();
        const std::u8string name = fs::relative(p, root).u8string();
        std::string& what = found[std::string(name.begin(), name.end())];
        // The link itself is asked about first, because is_regular_file follows links and would
        // record the bytes at the far end instead.
        if (fs::is_symlink(fs::symlink_status(p))) {
            what = "-> " + fs::read_symlink(p).string();
        } else if (fs::is_regular_file(p)) {
            // A file that cannot be read still gets an entry, with a marker in place of its bytes.
            what = ReadBytes(p).value_or("<unread>");
        } else {
            what = "<folder>";
        }
    }
    return found;
}

// Each test starts from two folders holding a history and a settings file each, and an empty third
// one for exports. Export runs the command over them, and Everything, taken before and after,
// shows whether a refused export touched anything.
class CsvTarget : public ::testing::Test {
protected:
    TTempDir dir;
    // The two histories differ in player, day and result, so one written over with the other would
    // not compare equal.
    const std::string history = W("Маша :> 01.03.2024 10:00:00\r\n   Победа!\r\n");
    const std::string stored = W("Петя :> 02.03.2024 10:00:00\r\n   Поражение!\r\n");

    // The files' folder, a read-only copy's stored folder and a folder for
    // the exports.
    fs::path Files(const std::string& name = "") const { return In("данные", name); }
    fs::path Stored(const std::string& name = "") const { return In("копия", name); }
    fs::path Out(const std::string& name = "") const { return In("выгрузка", name); }

    void SetUp() override {
        for (const fs::path& folder : {Files(), Stored(), Out()}) fs::create_directories(folder);
        WriteBytes(Files("История.txt"), history);
        // The settings differ as well, dlinax=50 here against 9 in the stored copy, so swapped
        // contents would show.
        WriteBytes(Files("Программа.ini"), W("[Зоркубик]\r\n\r\n[Параметры]\r\ndlinax=50\r\n"));
        WriteBytes(Stored("История.txt"), stored);
        WriteBytes(Stored("Программа.ini"), W("[Зоркубик]\r\n\r\n[Параметры]\r\ndlinax=9\r\n"));
    }

    // --csv onto the path (as the core holds it): the exit code, with the
    // error output in err.
    int Export(const std::string& target, std::string& err) {
        // The file layer is built anew for each call, so one export's outcome cannot carry over
        // into the next.
        TPlatformFiles files(CorePath(Files()));
        const std::string storedHistory = CorePath(Stored("История.txt"));
        std::ostringstream out, errors;
        // CorePath gives the target in the 1251 code page while the command takes UTF-8, hence the
        // conversion back. What goes to out is dropped; err is replaced, not added to.
        const int code = RunCsvCommand(files, HistoriesToRead(files, storedHistory),
                                       GameFiles(files, CorePath(Stored("Программа.ini")), storedHistory),
                                       Utf8FromCp1251(target), out, errors);
        err = errors.str();
        return code;
    }

    // The message of a refusal of that target, which is that kind of file.
    static std::string Refusal(const std::string& target, const char* kind) {
        // The message names the target as it was given, so a link is reported under its own name
        // and not under that of the file it leads to.
        return "zorkubik: «" + Utf8FromCp1251(target) + "» — это " + kind + "; CSV в него не записывается\n";
    }

private:
    fs::path In(const std::string& folder, const std::string& name) const {
        // An empty name must give the folder itself: joining an empty path would add a trailing
        // separator.
        return name.empty() ? dir.Sys(folder) : dir.Sys(folder) / SysPath(name);
    }
};

// The command's refusal and the window's put different sentences around these same words.
constexpr const char* kHistoryFile = "файл истории игры";
constexpr const char* kSettingsFile = "файл настроек игры";

TEST_F(CsvTarget, NoNameOfTheGamesFilesIsWrittenOver) {
    struct Row {
        std::string label;
        fs::path target;
        const char* kind;
    };
    std::vector<Row> rows;
    // Each of the four files is tried under several names: five on Windows, six elsewhere, which
    // makes 20 or 24 rows.
    const struct {
        fs::path file;
        const char* kind;
        const char* tag;
    } own[] = {{Files("История.txt"), kHistoryFile, "история"},
               {Files("Программа.ini"), kSettingsFile, "настройки"},
               {Stored("История.txt"), kHistoryFile, "старая история"},
               {Stored("Программа.ini"), kSettingsFile, "старые настройки"}};
    for (const auto& o : own) {
        rows.push_back({o.tag, o.file, o.kind});
        const fs::path hard = Out(std::string("жёсткая ") + o.tag + ".csv");
        // A hard link is a second name for the same file, and nothing in its path leads to the
        // game's folder. Comparing paths cannot tell it; the identity of the file has to be
        // compared.
        fs::create_hard_link(o.file, hard);
        rows.push_back({std::string("hard link to ") + o.tag, hard, o.kind});
        // For the history this is данные/../данные/История.txt: different text, same file.
        rows.push_back({std::string("through the folder above, ") + o.tag,
                        o.file.parent_path() / ".." / o.file.parent_path().filename() / o.file.filename(), o.kind});
#ifdef _WIN32
        std::wstring upper = o.file.wstring();
        // The whole path is changed in place, folders included; it still opens the same file
        // because Windows ignores letter case in names by default.
        CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
        rows.push_back({std::string("letter case, ") + o.tag, fs::path(upper), o.kind});
        rows.push_back({std::string("long form, ") + o.tag, fs::path(L"\\\\?\\" + o.file.wstring()), o.kind});
#else
        const fs::path link = Out(std::string("ссылка ") + o.tag + ".csv");
        fs::create_symlink(o.file, link);
        rows.push_back({std::string("link to ") + o.tag, link, o.kind});
        // A link to a link, and one to the hard link.
        const fs::path chain = Out(std::string("цепочка ") + o.tag + ".csv");
        // Reading one link here gives only the path of another link, so links have to be followed
        // to the end.
        fs::create_symlink(link, chain);
        rows.push_back({std::string("link to a link to ") + o.tag, chain, o.kind});
        const fs::path toHard = Out(std::string("ссылка на жёсткую ") + o.tag + ".csv");
        // Following this link ends at the hard link's name in the export folder, so resolving
        // links alone does not reveal the game's file either.
        fs::create_symlink(hard, toHard);
        rows.push_back({std::string("link to the hard link to ") + o.tag, toHard, o.kind});
#endif
    }
    // Taken after the last link is made, since the links lie under the same root and would
    // themselves count as changes.
    const std::map<std::string, std::string> before = Everything(dir.Sys());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        const std::string target = CorePath(r.target);
        std::string err;
        EXPECT_EQ(Export(target, err), 1);
        EXPECT_EQ(err, Refusal(target, r.kind));
        // Compared after each row, so that a change is reported under the label of the name that
        // caused it.
        EXPECT_EQ(Everything(dir.Sys()), before);
    }
    // The same folders take a CSV of their own.
    std::string err;
    // A plain new name in the folder that holds the links succeeds, so the refusals above were not
    // due to the folder.
    EXPECT_EQ(Export(CorePath(Out("итог.csv")), err), 0) << err;
    // The three bytes are the UTF-8 byte order mark. A missing file compares as an empty string
    // and fails the check without throwing.
    EXPECT_EQ(ReadBytes(Out("итог.csv")).value_or("").substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(ReadBytes(Files("История.txt")), history);
    EXPECT_EQ(ReadBytes(Stored("История.txt")), stored);
}

// The statistics window's save goes the same way, with its own words.
TEST_F(CsvTarget, TheWindowsSaveRefusesTheSameFiles) {
    // The clock stands still, so nothing taken from the time differs between runs.
    struct TStill final : TClock {
        TDateTime Now() override { return 1000; }
    } clock;
    TPlatformFiles files(CorePath(Files()));
    const std::string storedHistory = CorePath(Stored("История.txt"));
    TStatsWindowModel model(files, HistoriesToRead(files, storedHistory),
                            GameFiles(files, CorePath(Stored("Программа.ini")), storedHistory), W("Маша"), clock);
    model.Start();
    // Stepped until it returns false, so the saves below are tried on a model with no steps left.
    while (model.Step()) {
    }
    fs::create_hard_link(Files("История.txt"), Out("жёсткая.csv"));
    const std::map<std::string, std::string> before = Everything(dir.Sys());
    const struct {
        fs::path target;
        const char* kind;
    } rows[] = {{Files("История.txt"), kHistoryFile},
                {Out("жёсткая.csv"), kHistoryFile},
                {Stored("Программа.ini"), kSettingsFile}};
    for (const auto& r : rows) {
        const std::string target = CorePath(r.target);
        SCOPED_TRACE(Utf8FromCp1251(target));
        EXPECT_FALSE(model.SaveCsv(target));
        // SaveCsv reports only success or failure; the reason is read from the model afterwards,
        // in the 1251 code page.
        EXPECT_EQ(Utf8FromCp1251(model.ErrorText()),
                  "Файл «" + Utf8FromCp1251(target) + "» — это " + r.kind + "; статистика в него не сохраняется.");
        EXPECT_EQ(Everything(dir.Sys()), before);
    }
    const std::string folder = CorePath(Out());
    // A folder is no file of the game's, so this fails as an ordinary write error with the
    // system's reason, not as a refusal.
    EXPECT_FALSE(model.SaveCsv(folder));
    EXPECT_EQ(Utf8FromCp1251(model.ErrorText()), "Не удалось записать файл: " + Utf8FromCp1251(folder) + " (это папка)");
    // The same model saves after four failed attempts, so a failure does not block later saves.
    EXPECT_TRUE(model.SaveCsv(CorePath(Out("Маша.csv"))));
}

// A game's file that is not there yet is not made by an export either:
// once the name is held, it is the game's.
TEST_F(CsvTarget, AGamesFileThatIsNotThereYetIsNotMade) {
    fs::remove(Files("Программа.ini"));
    // Taken after the removal, so a settings file made by the export would show as a new entry.
    // With no file there to compare identities with, the target has to be known by its name.
    const std::map<std::string, std::string> before = Everything(dir.Sys());
    std::string err;
    const std::string target = CorePath(Files("Программа.ini"));
    EXPECT_EQ(Export(target, err), 1);
    EXPECT_EQ(err, Refusal(target, kSettingsFile));
    EXPECT_EQ(Everything(dir.Sys()), before);
}

TEST_F(CsvTarget, AFileThatCannotBeWrittenIsNamedWithTheReason) {
    WriteBytes(Out("только.csv"), "old\r\n");
    MakeReadOnly(Out("только.csv"));
    fs::create_directories(Out("папка.csv"));
    // Each row has its own obstacle: a folder in the file's place, a missing parent folder, a
    // read-only file and, outside Windows, a name hidden by its leading dot.
    const struct {
        fs::path target;
        const char* reason;
    } rows[] = {
        {Out("папка.csv"), "это папка"},
        {Out("нет такой") / "итог.csv", "путь не найден"},
        {Out("только.csv"), "только для чтения"},
#ifndef _WIN32
        {Out(".скрытый.csv"), "скрытый файл"},
#endif
    };
    const std::map<std::string, std::string> before = Everything(dir.Sys());
    for (const auto& r : rows) {
        const std::string target = CorePath(r.target);
        SCOPED_TRACE(Utf8FromCp1251(target));
        std::string err;
        EXPECT_EQ(Export(target, err), 1);
        EXPECT_EQ(err, "zorkubik: не удалось записать файл " + Utf8FromCp1251(target) + ": " + r.reason + "\n");
        // Besides the old bytes, this shows that the missing folder was not created and no partial
        // file was left behind.
        EXPECT_EQ(Everything(dir.Sys()), before);
    }
}

TEST_F(CsvTarget, AFileAnotherProgramHoldsIsNamedAsBusy) {
    WriteBytes(Out("занят.csv"), "old\r\n");
    const std::string target = CorePath(Out("занят.csv"));
#ifdef _WIN32
    // A share mode of 0 makes every other open of the file fail while this handle lives, even from
    // the same process.
    const HANDLE held =
        CreateFileW(Out("занят.csv").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
#else
    const int held = ::open(Out("занят.csv").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // A flock lock is advisory: it stops only code that asks for the lock too. It belongs to this
    // open of the file, so a second open in the same process conflicts with it.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
#endif
    std::string err;
    EXPECT_EQ(Export(target, err), 1);
    EXPECT_EQ(err, "zorkubik: не удалось записать файл " + Utf8FromCp1251(target) + ": файл занят другой программой\n");
#ifdef _WIN32
    // Closed before the bytes are read back, as the handle would shut out that read too.
    CloseHandle(held);
#else
    ::close(held);
#endif
    EXPECT_EQ(ReadBytes(Out("занят.csv")), "old\r\n");
}

#ifndef _WIN32
// Another user's folder: the player, here user nobody, may not add a file.
TEST_F(CsvTarget, AFolderThePlayerMayNotWriteIsNamedAsNoAccess) {
    ZK_SKIP_WITHOUT_USERS();
    // User nobody must be able to reach the folders, or the export would fail for another reason
    // than the one tested.
    dir.LetOthersIn();
    // Each folder gets mode 0755: others may list and enter it, so the histories can be found, but
    // may not create a file in it.
    for (const fs::path& folder : {dir.Sys("данные"), dir.Sys("копия"), dir.Sys("выгрузка")})
        fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    const std::string target = CorePath(Out("итог.csv"));
    // A failed expectation inside the child would not reach this process's test result, so both
    // checks are folded into one code, 0 when the exit code and the message match. An empty result
    // means the user was not changed.
    const std::optional<int> code = AsNobody([&] {
        std::string err;
        const int exit = Export(target, err);
        const std::string expected =
            "zorkubik: не удалось записать файл " + Utf8FromCp1251(target) + ": нет доступа\n";
        return exit == 1 && err == expected ? 0 : 1;
    });
    // This must stop the test, because the next line dereferences the result.
    ASSERT_TRUE(code) << "the child could not become user nobody";
    EXPECT_EQ(*code, 0);
    EXPECT_FALSE(fs::exists(Out("итог.csv")));
}
#endif

} // namespace
} // namespace zk::test
