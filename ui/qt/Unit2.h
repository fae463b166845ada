#pragma once
#include <QWidget>
#include <map>
#include <string>

#include "game/GameWindow.h"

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

// The game window's screen on Qt: the playing field on the left, the status
// and key-help lines on the right, the menu and the 100 ms timer. It draws
// what the game window's model hands it and forwards its events to the
// model; what happens is the model's.
class TForm2 : public QWidget, public TGameScreen {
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

    // TGameScreen.
    TFieldView& Field() override;
    bool IsShown() override;
    void RunTimer(bool on) override;
    void CheckItem(const std::string& name, bool checked) override;
    void ShowTraining(const std::string& text) override;
    void ShowCaption(const std::string& text) override;
    void ShowStatus(const std::string& text) override;
    void ShowKeys(const std::string& text) override;
    void HidePointer() override;
    void ShowPointer() override;
    void ParkPointer() override;
    TClientBounds LayoutBounds() override;
    void PlaceBoxes(const TLayoutBoxes<int32_t>& boxes) override;
    void ShowField() override;
    void ShowParameters() override;
    void ShowHelp() override;
    void ShowStatistics(TStatsWindowModel& stats) override;
    void ShowAbout() override;
    void CloseWindow() override;
    void InputFields(const TInputRequest& request, TLineList& result) override;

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
};

} // namespace zk
