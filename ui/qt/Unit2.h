#pragma once
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/Session.h"
#include "game/SessionHost.h"

class QAction;
class QDialog;
class QEventLoop;
class QLabel;
class QMenu;
class QMenuBar;
class QTimer;

namespace zk {

class TClock;
class TFieldLabel;
class TRandom;
class TSettingsFile;
class TTextFiles;

// The game window: the playing field on the left, the status and key-help
// lines on the right, the menu and the 100 ms timer. It owns the session and
// the field and wires them to the settings file, the history file, the
// clock, the random source, the name prompt and the two dialogs it opens; it
// holds no game logic itself.
class TForm2 : public QWidget, public TSessionHost {
    Q_OBJECT
public:
    // Creates the window hidden and runs FormCreate.
    TForm2(TTextFiles& files, TSettingsFile& settingsFile, TClock& clock, TRandom& random,
           QWidget* parent = nullptr);
    ~TForm2() override;

    // The parameters dialog and the help window that the menu opens
    // modally; the start-up hands in the program's own. Until then the
    // commands only go back to the welcome screen (and lay the field out).
    void SetParametersDialog(QDialog* dialog) { parametersDialog_ = dialog; }
    void SetHelpWindow(QDialog* window) { helpWindow_ = window; }

    // Tests script the random numbers the session draws; an empty function
    // goes back to the generator.
    void SetRandom(std::function<int32_t(int32_t)> below);

    // Shows the window modally and returns when it has been closed.
    void ShowModal();

    TGameSession& Session() { return *session_; }
    // The part of the window below the menu bar.
    QWidget* ClientArea() const { return client_; }

    // Handlers. The window's signals run them through RunHandler, which
    // shows an escaping error, the field's new picture and gives the focus
    // back after a modal window; a new one is connected with ConnectHandler.
    void FormCreate();
    void Timer1Timer();
    void Label1MouseMove(int x, int y);
    void Label1MouseDown(int x, int y);
    void N2Click();
    void N5Click();
    void N14Click();
    void N16Click();

    // Sizes the field from the three settings and lays the window out
    // around it; the window keeps the screen position of its top-left
    // corner.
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

    QMenuBar* MainMenu1;
    QMenu* N1;
    QAction* N2;
    QAction* N4;
    QAction* N5;
    QAction* N6;
    QAction* N14;
    QMenu* N15;
    QAction* N16;
    TFieldLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QTimer* Timer1;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildMenu();
    void SetClientSize(int width, int height);
    void RunModal(QDialog* dialog);

    TTextFiles& files_;
    TSettingsFile& settingsFile_;
    TClock& clock_;
    TRandom& random_;
    QWidget* client_;
    // The texts the status and key-help lines show, once set.
    std::optional<std::string> statusShown_;
    std::optional<std::string> keysShown_;
    std::unique_ptr<TGameSession> session_;
    std::function<int32_t(int32_t)> below_;
    QDialog* parametersDialog_ = nullptr;
    QDialog* helpWindow_ = nullptr;
    bool centred_ = false;
    QEventLoop* modalLoop_ = nullptr;
};

} // namespace zk
