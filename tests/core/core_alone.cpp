// The core linked with nothing but a file system held in memory: no platform
// layer, no windows. A settings file is rewritten, read and saved, and a
// whole round is played through the session, its lines going to the history.
#include <gtest/gtest.h>

#include "common/App.h"
#include "common/Cp1251.h"
#include "common/Random.h"
#include "common/TextFiles.h"
#include "game/PixelField.h"
#include "game/Session.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "tests/core/memory_file_system.h"
#include "tests/game/GameHarness.h"

namespace zk::test {
namespace {

// The scripted host, with the history going to the history file.
class TFilesHost final : public TScriptHost {
public:
    explicit TFilesHost(TTextFiles& files) : files_(files) {}
    void AppendHistory(const std::string& line) override { files_.AppendLine(files_.HistoryPath(), line); }

private:
    TTextFiles& files_;
};

TEST(CoreAlone, SettingsRewriteAndAWholeRoundOnAFileSystemInMemory) {
    SetApplicationTitle(W("Зоркубик"));
    const std::string dir = W("/Игры/Зоркубик");
    TMemoryFileSystem fs(dir + "/zorkubik");
    fs.dirs[dir][W("Программа.ini")] = "; old\r\ncount=2\r\ndlinax=20\r\ndlinax=30\r\n";
    TRandom random;
    TTextFiles files(fs, random, ExeDir(fs));
    const std::string ini = dir + files.PathDelim() + W("Программа.ini");
    const std::string layout = W("[Программа: Зоркубик]\r\n\r\n[Настройки пользователя программы]\r\n"
                                 "dlinax=30\r\ndlinay=45\r\ndelta=10\r\nzazor=1\r\ncount=2\r\n");

    TGameSettings settings;
    TSettingsFile settingsFile(files, settings);
    EXPECT_EQ(settingsFile.SettingsPath(), ini);
    EXPECT_EQ(fs.Bytes(ini), layout);
    settingsFile.ReadSettings();
    const TGameSettings& s = settings;
    EXPECT_EQ(std::vector<int32_t>({s.dlinax, s.dlinay, s.delta, s.zazor, s.count}),
              std::vector<int32_t>({30, 45, 10, 1, 2}));
    files.CreateFileIfMissing(files.HistoryPath());
    EXPECT_EQ(fs.Bytes(files.HistoryPath()), "");

    // The round: the name at the first tick, two cubes, six noise frames, the
    // player's cube on the last cube's cell, the answer and the judgement.
    TFilesHost host(files);
    TPixelField field(settings);
    field.Resize(300, 450);
    TGameSession session(host, field, settings);
    host.nameAnswer = W("Вася");
    host.stamp = "22.12.2026 09:00:00";
    TickOnce(session, host);
    host.cells = {3, 4, 7, 8};
    session.NewGame();
    int ticks = 0;
    while (session.State == StatePlay() && ticks++ < 100) TickOnce(session, host);
    ASSERT_EQ(session.State, StateSearch());
    EXPECT_EQ(field.PixelAt(75, 85), clWhite);
    session.PointerMoved(71, 81);
    session.PointerPressed(71, 81);
    while (session.State == StateAnswer() && ticks++ < 200) TickOnce(session, host);
    EXPECT_EQ(session.State, StateWon());
    EXPECT_EQ(field.PixelAt(70, 80), clRed) << "the answer ends on the last cube's cell";
    EXPECT_EQ(field.PixelAt(75, 85), clGreen) << "with the player's cube over it";
    EXPECT_EQ(fs.Bytes(files.HistoryPath()), W("Вася :> 22.12.2026 09:00:00\r\n   Победа!\r\n"));

    // The dialog's apply step saves clean numbers into the same eight lines.
    settings = TGameSettings{20, 12, 30, 1, 4};
    settingsFile.SaveSettings();
    EXPECT_EQ(fs.Bytes(ini), W("[Программа: Зоркубик]\r\n\r\n[Настройки пользователя программы]\r\n"
                               "dlinax=20\r\ndlinay=12\r\ndelta=30\r\nzazor=1\r\ncount=4\r\n"));
    EXPECT_EQ(fs.sleeps, 0);
}

} // namespace
} // namespace zk::test
