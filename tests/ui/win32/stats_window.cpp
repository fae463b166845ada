// The «Статистика» window on Windows, opened from the game window with F4
// over a real history file: the current player's numbers, the chart painted
// where the model laid it out, the player list, and the save with a chooser
// put in place of the system's dialog.

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "common/App.h"
#include "common/Cp1251.h"
#include "common/Random.h"
#include "common/TextFiles.h"
#include "game/GameWindow.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32FileSystem.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "stats/StatsWindow.h"
#include "ui/win32/StatsWindow.h"
#include "ui/win32/Unit2.h"
#include "ui/win32/WinText.h"
#include "ui/win32/Window.h"

namespace zk {
namespace {

// The process number keeps runs side by side apart. The result of CreateDirectoryW is not looked
// at, so a folder left under the same name is used again.
std::wstring TempDir() {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    std::wstring dir = std::wstring(base) + L"zk-stats-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(dir.c_str(), nullptr);
    return dir;
}

// Opened by its wide name, since the file names are Russian, and in binary, so each \r\n in the
// text reaches the disk as it is.
void WriteFile(const std::wstring& path, const std::string& bytes) {
    FILE* f = _wfopen(path.c_str(), L"wb");
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// A file that cannot be opened reads as empty, so a save that wrote nothing fails the checks on
// its contents.
std::string ReadFile(const std::wstring& path) {
    std::string bytes;
    FILE* f = _wfopen(path.c_str(), L"rb");
    if (f == nullptr) return bytes;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    fclose(f);
    return bytes;
}

std::string ListText(HWND list) {
    const LRESULT i = SendMessageW(list, CB_GETCURSEL, 0, 0);
    // One character more than the item's length, for the zero that CB_GETLBTEXT writes; the resize
    // takes it off again.
    std::wstring text(static_cast<size_t>(SendMessageW(list, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
    SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    text.resize(wcslen(text.c_str()));
    return FromWide(text);
}

bool Shows(const TStatsScreen& s, const char* utf8) {
    for (const TScreenText& t : s.Texts)
        if (t.Text == W(utf8)) return true;
    return false;
}

// What the steps inside the two modal loops saw.
struct TSteps {
    TForm2* game = nullptr;
    TStatsForm* stats = nullptr;
    int step = 0;
    std::string firstPlayer;
    int players = 0;
    TStatsScreen screen;
    // Both begin true and are turned off by the first bar that fails. With no bars they would stay
    // true, hence the test's separate check that there are two.
    bool barsPainted = true, gapsWhite = true;
    bool masha = false, all = false, petya = false;
};
// A timer procedure gets no pointer of ours, so the steps are reached through this one; it is set
// as long as the timer runs.
TSteps* steps = nullptr;

// Called by whichever message loop is running, first the game window's, then the statistics
// window's inside it; step tells how far the script has come.
void CALLBACK Step(HWND, UINT, UINT_PTR, DWORD) {
    TSteps& s = *steps;
    TStatsForm& form = *s.stats;
    const bool open = form.InModal() && IsWindowVisible(form.Handle());
    switch (s.step) {
    case 0:
        // Posted, not sent: a sent key could hold this call until the statistics window closes,
        // with step still 0 for the ticks that come inside.
        PostMessageW(s.game->Handle(), WM_KEYDOWN, VK_F4, 1);
        ++s.step;
        return;
    case 1: {
        if (!open) break; // not yet
        s.firstPlayer = ListText(form.PlayerList);
        s.players = static_cast<int>(SendMessageW(form.PlayerList, CB_GETCOUNT, 0, 0));
        RECT client{};
        GetClientRect(form.Handle(), &client);
        // Laid out for the size the window really has, so the bars' places fit the picture taken
        // from it below.
        s.screen = form.Model()->Layout({client.right, client.bottom});
        // 6 of 7 is 85.7%, shown as 86. The loss ends the first streak at 2; the four wins of the
        // second sitting make the other one.
        s.masha = Shows(s.screen, "Партий: 7, побед: 6 (86%)") &&
                  Shows(s.screen, "Серия побед: текущая 4, самая длинная 4");
        int width = 0, height = 0;
        const std::vector<uint32_t> picture = form.Picture(width, height);
        for (const TChartBar& bar : s.screen.Chart.Bars) {
            // The last row but one of the bar: Top 10 and Height 20 give 28. In that row, one
            // pixel in from the left edge must be bar and two pixels out must be gap.
            const int y = bar.Rect.Top + bar.Rect.Height - 2;
            s.barsPainted = s.barsPainted && picture[static_cast<size_t>(y) * width + bar.Rect.Left + 1] == 0x4682B4;
            s.gapsWhite = s.gapsWhite && picture[static_cast<size_t>(y) * width + bar.Rect.Left - 2] == 0xFFFFFF;
        }
        // The second item: every player.
        SendMessageW(form.PlayerList, CB_SETCURSEL, 1, 0);
        // CB_SETCURSEL changes the list without telling the parent, so the notice that a player's
        // choice would bring is sent by hand.
        SendMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(TStatsForm::PlayerListId, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(form.PlayerList));
        s.all = Shows(form.Model()->Layout({client.right, client.bottom}), "Партий: 8, побед: 7 (88%)");
        SendMessageW(form.PlayerList, CB_SETCURSEL, 2, 0);
        SendMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(TStatsForm::PlayerListId, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(form.PlayerList));
        s.petya = ListText(form.PlayerList) == W("Петя") &&
                  Shows(form.Model()->Layout({client.right, client.bottom}), "Партий: 1, побед: 1 (100%)");
        // Back to the first player: the file saved next must hold that player's games alone.
        SendMessageW(form.PlayerList, CB_SETCURSEL, 0, 0);
        SendMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(TStatsForm::PlayerListId, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(form.PlayerList));
        SendMessageW(form.SaveButton, BM_CLICK, 0, 0);
        SendMessageW(form.CloseButton, BM_CLICK, 0, 0);
        ++s.step;
        return;
    }
    case 2:
        if (open) break;
        SendMessageW(s.game->Handle(), WM_CLOSE, 0, 0);
        ++s.step;
        return;
    default:
        break;
    }
    if (++s.step > 100) { // give up, never hang
        SendMessageW(form.Handle(), WM_CLOSE, 0, 0);
        SendMessageW(s.game->Handle(), WM_CLOSE, 0, 0);
    }
}

TEST(StatsWindow, F4OpensTheCurrentPlayersNumbersTheChartPaintedThePlayerListAndTheSave) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    SetApplicationTitle(W("Зоркубик"));
    RegisterWindowClasses();
    const std::wstring dir = TempDir();
    WriteFile(dir + L"\\" + ToWide(W("История.txt")),
              W("Маша :> 01.03.2024 10:00:00\r\n   Параметры: dlinax = 50; dlinay = 45; delta = 10; zazor = 1; "
                "count = 4\r\n   Победа!\r\n   Победа!\r\n   Поражение!\r\nПетя :> 02.03.2024 10:00:00\r\n"
                "   Победа!\r\nМаша :> 04.03.2024 10:00:00\r\n   Победа!\r\n   Победа!\r\n   Победа!\r\n"
                "   Победа!\r\nчужая строка\r\n"));
    const std::wstring csv = dir + L"\\" + ToWide(W("Маша.csv"));

    TWin32FileSystem fileSystem;
    TRandom random;
    TPerformanceCounterClock clock;
    TWin32LocalClock localClock;
    TTextFiles files(fileSystem, random, FromWide(dir));
    TGameSettings settings;
    TSettingsFile settingsFile(files, settings);
    TForm2 game(settings);
    TGameWindowModel model(game, files, settingsFile, settings, clock, localClock, random);
    game.Attach(model);
    int chooserCalls = 0;
    TStatsForm stats([&](HWND, const std::wstring& caption, const std::wstring&) -> std::optional<std::wstring> {
        ++chooserCalls;
        EXPECT_EQ(FromWide(caption), W("Сохранить статистику в CSV"));
        return csv;
    });
    game.SetStatsWindow(&stats);
    model.Session().PlayerName = W("Маша");

    TSteps s;
    s.game = &game;
    s.stats = &stats;
    steps = &s;
    // Without a window, the procedure is called as the thread's messages are dispatched, so it
    // goes on inside ShowModal, which returns only when the steps have closed the game.
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, Step);
    game.ShowModal();
    // Stopped before steps is cleared, as a late tick would follow a null pointer.
    KillTimer(nullptr, timer);
    steps = nullptr;

    EXPECT_EQ(s.firstPlayer, W("Маша"));
    EXPECT_EQ(s.players, 3);
    EXPECT_TRUE(s.masha);
    EXPECT_TRUE(s.all);
    EXPECT_TRUE(s.petya);
    ASSERT_EQ(s.screen.Chart.Bars.size(), 2u);
    EXPECT_TRUE(s.barsPainted);
    EXPECT_TRUE(s.gapsWhite);
    EXPECT_EQ(chooserCalls, 1);
    const std::string written = ReadFile(csv);
    EXPECT_EQ(written.substr(0, 3), "\xEF\xBB\xBF");
    // The second sitting has no parameters of its own in the history; its rows carry those of the
    // sitting before, 50, 45, 10, 1 and 4.
    EXPECT_NE(written.find("Маша;04.03.2024;10:00:00;50;45;10;1;4;Победа\r\n"), std::string::npos);
    EXPECT_EQ(written.find("Петя"), std::string::npos);
    // RemoveDirectoryW takes only an empty folder, so the files go first; a name that is not there
    // is passed over.
    for (const char* name : {"Маша.csv", "История.txt", "Программа.ini"})
        DeleteFileW((dir + L"\\" + ToWide(W(name))).c_str());
    RemoveDirectoryW(dir.c_str());
}

} // namespace
} // namespace zk
