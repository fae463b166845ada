#pragma once
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "game/GameScreen.h"
#include "ui/win32/Controls.h"
#include "ui/win32/FieldPane.h"
#include "ui/win32/Window.h"

namespace zk {

class TDialogWindow;
class TStatsForm;
struct TGameSettings;

// The game window on Windows: the playing field on the left, the status and
// key-help lines on the right, the menu and the 100 ms timer. It is the
// core's game screen's port: it does what the screen asks of its parts and
// forwards its events to the model; what happens is the model's.
class TForm2 : public TWindow {
public:
    // Creates the window hidden, in its design layout; the field's cell size
    // is the settings' delta.
    explicit TForm2(const TGameSettings& settings);
    ~TForm2() override;

    // The model that the window's events go to; its creation handler runs now.
    void Attach(TGameWindowModel& model);
    TGameWindowModel& Model() { return *model_; }

    // The parameters dialog and the help window that the menu opens modally.
    void SetParametersDialog(TDialogWindow* dialog) { parametersDialog_ = dialog; }
    void SetHelpWindow(TDialogWindow* window) { helpWindow_ = window; }
    void SetStatsWindow(TStatsForm* window) { statsWindow_ = window; }
    void SetAboutWindow(TDialogWindow* window) { aboutWindow_ = window; }

    // Shows the window modally and returns when it has been closed.
    void ShowModal();

    // The command id of a menu item by its name ("N2"); 0 when there is none.
    static int ItemId(const std::string& name);
    // The menu's shortcuts, which the window's modal loop translates.
    HACCEL Accelerators() const { return accelerators_; }
    // Whether the system's timer of the 100 ms ticks is set.
    bool TicksRunning() const { return timerRunning_; }

    // The screen that the model draws on.
    TGameScreen& Screen();
    bool IsShown() const { return IsWindowVisible(Handle()) != FALSE; }
    // The system's timer of the ticks set or killed.
    void RunTimer(bool on);

    HMENU MainMenu1 = nullptr;
    std::unique_ptr<TFieldPane> Label1;
    std::unique_ptr<TLabel> Label2;
    std::unique_ptr<TLabel> Label3;
    std::unique_ptr<TLabel> Label4; // the training's line

protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    class TPort;
    void BuildMenu();
    // Runs one of the model's handlers and then shows what it painted.
    void Forward(const std::function<void()>& handler);

    TGameWindowModel* model_ = nullptr;
    HACCEL accelerators_ = nullptr;
    TDialogWindow* parametersDialog_ = nullptr;
    TDialogWindow* helpWindow_ = nullptr;
    TStatsForm* statsWindow_ = nullptr;
    TDialogWindow* aboutWindow_ = nullptr;
    bool centred_ = false;
    bool inModal_ = false;
    bool closed_ = false;
    bool timerRunning_ = false; // the system's timer is set
    std::unique_ptr<TPort> port_;
    std::unique_ptr<TGameWindowScreen> screen_;
};

} // namespace zk
