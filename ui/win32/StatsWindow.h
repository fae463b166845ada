#pragma once
#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "stats/StatsWindow.h"
#include "ui/win32/Window.h"

namespace zk {

// The «Статистика» window on Win32: it draws with GDI what the model lays
// out, hands the model its events (a player, a span or the chart's line chosen, save, resize,
// cancel) and does what the model asks of it through its port. The history
// is read in slices from a timer, so that the game window behind it goes on.
class TStatsForm : public TDialogWindow {
public:
    // Asks where to save: the path chosen, or nothing when the player
    // cancels. The system's save dialog unless another one is handed in.
    using TFileChooser =
        std::function<std::optional<std::wstring>(HWND owner, const std::wstring& caption, const std::wstring& suggested)>;
    explicit TStatsForm(TFileChooser chooser = {});

    // Shows the window modally over the model's statistics, read anew.
    void Open(TStatsWindowModel& model);
    TStatsWindowModel* Model() const { return model_; }

    enum : int { PlayerListId = 101, SpanListId, SaveButtonId, CloseButtonId, CancelButtonId, ProgressBarId };
    enum : int { LineListId = ProgressBarId + 1 };
    enum : int { TableScrollId = LineListId + 1 };
    HWND PlayerList = nullptr;
    HWND SpanList = nullptr;
    HWND LineList = nullptr;
    HWND SaveButton = nullptr;
    HWND CloseButton = nullptr;
    HWND CancelButton = nullptr;
    HWND ProgressBar = nullptr;
    HWND TableScroll = nullptr;

    // The client area's picture as the window paints it, 0xRRGGBB by rows;
    // for tests, which read back what was drawn.
    std::vector<uint32_t> Picture(int& width, int& height);
    // Whether the reading's timer runs.
    bool ReadTimerRunning() const { return reading_; }

protected:
    void ButtonClick(int id) override;
    void EscKey() override { CloseModal(); }
    bool Message(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

private:
    class TPort;
    void Relayout();
    void Paint(HDC dc, int width, int height);
    void TableScrolled(int code);
    // The wheel turned at a point of the screen; the keys a control leaves
    // over: true when they moved the table.
    bool Wheel(POINT screen, int delta);
    bool TableKey(WPARAM virtualKey);
    // The client size the player gave the window, in logical pixels, kept
    // for its next change of scale.
    void KeepPlayersSize();
    static LRESULT CALLBACK ScaleProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                      DWORD_PTR self);
    static LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                        DWORD_PTR self);

    TFileChooser chooser_;
    // The controls by EStatsControl.
    std::array<HWND, kStatsControls> controls_{};
    TStatsWindowModel* model_ = nullptr;
    bool reading_ = false;
    TSize kept_ = TStatsWindowModel::kInitialSize;
    bool scaling_ = false;
};

} // namespace zk
