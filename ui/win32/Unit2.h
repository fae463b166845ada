#pragma once
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "game/Session.h"
#include "game/SessionHost.h"
#include "ui/win32/Controls.h"
#include "ui/win32/FieldPane.h"
#include "ui/win32/Window.h"

namespace zk {

class TClock;
class TDialogWindow;
class TRandom;
class TSettingsFile;
class TTextFiles;

// The game window: the playing field on the left, the status and key-help
// lines on the right, the menu and the 100 ms timer. It owns the session and
// the field and wires them to the settings file, the history file, the
// clock, the random source, the name prompt and the two dialogs it opens; it
// holds no game logic itself.
class TForm2 : public TWindow, public TSessionHost {
public:
    // Creates the window hidden and runs FormCreate.
    // `clock` times the rounds; `localNow` gives the local wall clock for the
    // time stamps.
    TForm2(TTextFiles& files, TSettingsFile& settingsFile, TClock& clock, TRandom& random,
           std::function<TDateTime()> localNow);
    ~TForm2() override;

    // The parameters dialog and the help window that the menu opens modally.
    void SetParametersDialog(TDialogWindow* dialog) { parametersDialog_ = dialog; }
    void SetHelpWindow(TDialogWindow* window) { helpWindow_ = window; }

    // Shows the window modally and returns when it has been closed.
    void ShowModal();

    TGameSession& Session() { return *session_; }

    // Handlers.
    void FormCreate();
    void Timer1Timer();
    void Label1MouseMove(int x, int y);
    void Label1MouseDown(int x, int y);
    void N2Click();
    void N5Click();
    void N14Click();
    void N16Click();

    // Sizes the field from the three settings and lays the window out
    // around it; the window keeps the screen position of its top-left corner.
    void LayoutField(int32_t delta, int32_t dlinax, int32_t dlinay);

    // TSessionHost.
    bool IsShown() override;
    void StopTicks() override;
    void StartTicks() override;
    std::string AskName() override;
    void AppendHistory(const std::string& line) override;
    std::string TimeStamp() override;
    TDateTime CurrentTime() override;
    int32_t RandomBelow(int32_t n) override;
    void RandomBelowMany(int32_t n, int32_t* out, int32_t count) override;
    void SetStatus(const std::string& text) override;
    void SetKeys(const std::string& text) override;
    void HidePointer() override;
    void ShowPointer() override;
    void ParkPointer() override;
    std::string Title() override;

    // The full path of the history file.
    std::string HistoryPath;

    HMENU MainMenu1 = nullptr;
    HMENU N1 = nullptr;  // "Игра"
    HMENU N15 = nullptr; // "Справка"
    std::unique_ptr<TFieldPane> Label1;
    std::unique_ptr<TLabel> Label2;
    std::unique_ptr<TLabel> Label3;

    // Command ids of the menu items.
    enum : int { N2 = 1002, N5 = 1005, N14 = 1014, N16 = 1016 };

protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void BuildMenu();
    // Runs one handler and then shows what it painted on the field.
    void HandleAndShow(const std::function<void()>& handler);
    void RunDialog(TDialogWindow* dialog);
    void SetCaption(TLabel& label, std::string& shown, const std::string& text);

    TTextFiles& files_;
    TSettingsFile& settingsFile_;
    TClock& clock_;
    TRandom& random_;
    std::function<TDateTime()> localNow_;
    std::unique_ptr<TGameSession> session_;
    HACCEL accelerators_ = nullptr;
    TDialogWindow* parametersDialog_ = nullptr;
    TDialogWindow* helpWindow_ = nullptr;
    std::string status_;
    std::string keys_;
    bool centred_ = false;
    bool inModal_ = false;
    bool closed_ = false;
};

} // namespace zk
