#pragma once
#include <QWidget>
#include <map>
#include <memory>
#include <string>

#include "game/GameScreen.h"

class QAction;
class QDialog;
class QEventLoop;
class QLabel;
class QMenu;
class QMenuBar;
class QTimer;

namespace zk {

class TFieldLabel;
class TStatsForm;
struct TGameSettings;

// The game window on Qt: the playing field on the left, the status and
// key-help lines on the right, the menu and the 100 ms timer. It is the
// core's game screen's port: it does what the screen asks of its parts and
// forwards its events to the model; what happens is the model's.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    // Builds the window hidden, in its design layout; the field's cell size
    // is the settings' delta.
    explicit TForm2(const TGameSettings& settings, QWidget* parent = nullptr);
    ~TForm2() override;

    // The model that the window's events go to; its creation handler runs now.
    void Attach(TGameWindowModel& model);
    TGameWindowModel& Model() { return *model_; }

    // The parameters dialog and the help window that the menu opens
    // modally; the start-up hands in the program's own.
    void SetParametersDialog(QDialog* dialog) { parametersDialog_ = dialog; }
    void SetHelpWindow(QDialog* window) { helpWindow_ = window; }
    void SetStatsWindow(TStatsForm* window) { statsWindow_ = window; }
    void SetAboutWindow(QDialog* window) { aboutWindow_ = window; }

    // Shows the window modally and returns when it has been closed.
    void ShowModal();

    // The part of the window below the menu bar.
    QWidget* ClientArea() const { return client_; }
    // A menu item by its name ("N2"), and a menu ("N1").
    QAction* Item(const std::string& name) const;
    QMenu* Menu(const std::string& name) const;

    // The screen that the model draws on.
    TGameScreen& Screen();
    bool IsShown() const { return isVisible(); }
    // The window's timer on or off.
    void RunTimer(bool on);

    QMenuBar* MainMenu1;
    TFieldLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4; // the training's line
    QTimer* Timer1;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class TPort;
    void BuildMenu();
    void SetClientSize(int width, int height);

    QWidget* client_;
    TGameWindowModel* model_ = nullptr;
    std::map<std::string, QAction*> items_;
    std::map<std::string, QMenu*> menus_;
    QDialog* parametersDialog_ = nullptr;
    QDialog* helpWindow_ = nullptr;
    TStatsForm* statsWindow_ = nullptr;
    QDialog* aboutWindow_ = nullptr;
    bool centred_ = false;
    QEventLoop* modalLoop_ = nullptr;
    std::unique_ptr<TPort> port_;
    std::unique_ptr<TGameWindowScreen> screen_;
};

} // namespace zk
