#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/InputDialogModel.h"
#include "game/FieldView.h"
#include "game/Layout.h"
#include "game/Session.h"
#include "game/SessionHost.h"
#include "stats/History.h"
#include "stats/Training.h"

namespace zk {

class TRandomSource;
class TSettingsFile;
class TStatsWindowModel;
class TTextFiles;
struct TGameSettings;

// The game window's menu commands.
enum class TGameCommand { NewGame, Training, Parameters, Statistics, Exit, Help, About };

// One item of a menu: a command with its caption and shortcut (a function
// key, with Alt or not), or a separator (no caption).
struct TMenuItem {
    std::string Name;    // "N2"
    std::string Caption; // Windows-1251
    TGameCommand Command = TGameCommand::NewGame;
    int FunctionKey = 0; // 1 to 12; 0: no shortcut
    bool Alt = false;
    bool Checkable = false; // shows a check mark while its command is on
    bool Separator() const { return Caption.empty(); }
};

struct TMenu {
    std::string Name; // "N1"
    std::string Caption;
    std::vector<TMenuItem> Items;
};

// The game window's menu bar, left to right.
const std::vector<TMenu>& GameMenu();
// The shortcut as a menu shows it: "F2", "Alt+F4".
std::string ShortcutText(const TMenuItem& item);

// The window as designed, before the settings lay it out, and what does not
// change with them.
struct TGameWindowDesign {
    static constexpr int ClientWidth = 862;
    static constexpr int ClientHeight = 577;
    static constexpr int FieldWidth = 593;
    static constexpr int FieldHeight = 505;
    static constexpr int LinesLeft = 600;
    static constexpr int StatusTop = 8;
    static constexpr int KeysTop = 64;
    static constexpr int LinesFontPixels = 19;
    static constexpr int WindowFontPixels = 11;
    static constexpr int TickMs = 100;
    // The training's line, below the key-help line while the training is
    // on, in the window's font; the client area is at least this tall then.
    static constexpr int TrainingTop = 116;
    static constexpr int TrainingMinClientHeight = 150;
    static constexpr TColor TrainingColour = clBlue;
    static constexpr TColor StatusColour = clGreen;
    static constexpr TColor KeysColour = clRed;
};

// What the game window's screen does for the model: each front-end's window
// implements it, drawing and asking nothing of its own.
class TGameScreen : public TInputScreen {
public:
    // The field control's drawing surface.
    virtual TFieldView& Field() = 0;
    virtual bool IsShown() = 0;
    // The window's one timer, of TDesign::TickMs: on or off, as the model's
    // tick rule asks; each tick goes to TGameWindowModel::Tick.
    virtual void RunTimer(bool on) = 0;
    // A checkable menu item's check mark, by the item's name.
    virtual void CheckItem(const std::string& name, bool checked) = 0;
    // The training's line: shown with that text, or hidden when it is empty.
    virtual void ShowTraining(const std::string& text) = 0;
    virtual void ShowCaption(const std::string& text) = 0;
    // The status line and the key-help line; a CR starts a new line. The
    // model hands each text once, when it changes.
    virtual void ShowStatus(const std::string& text) = 0;
    virtual void ShowKeys(const std::string& text) = 0;
    // The mouse pointer over the field, and its move to the window's
    // top-left corner.
    virtual void HidePointer() = 0;
    virtual void ShowPointer() = 0;
    virtual void ParkPointer() = 0;
    // The largest client area the window system allows the window.
    virtual TClientBounds LayoutBounds() = 0;
    // Places the field and the two lines and sizes the client area; the
    // window keeps the screen position of its top-left corner.
    virtual void PlaceBoxes(const TLayoutBoxes<int32_t>& boxes) = 0;
    // What has been painted on the field reaches the screen now.
    virtual void ShowField() = 0;
    // The parameters dialog, the help window and the about window, modal;
    // each returns once closed.
    virtual void ShowParameters() = 0;
    virtual void ShowHelp() = 0;
    virtual void ShowAbout() = 0;
    // The statistics window over the model's history, modal; returns once
    // closed.
    virtual void ShowStatistics(TStatsWindowModel& stats) = 0;
    // Closes the window: its modal showing ends.
    virtual void CloseWindow() = 0;
};

// The game window without its window: the session and its host, the
// creation sequence, the menu commands, the layout of the field after the
// settings and the history's lines. A front-end's window forwards its
// events here (each run as one of its handlers, which shows an escaping
// error in the error box) and draws what the model hands its screen.
class TGameWindowModel final : public TSessionHost {
public:
    TGameWindowModel(TGameScreen& screen, TTextFiles& files, TSettingsFile& settingsFile,
                     TGameSettings& settings, TClock& clock, TLocalClock& localClock, TRandomSource& random);
    TGameWindowModel(const TGameWindowModel&) = delete;
    TGameWindowModel& operator=(const TGameWindowModel&) = delete;

    // The window's creation: caption, the history file made sure of, the
    // welcome lines, the settings read and the field laid out. A conversion
    // error in the settings file ends it where it arises (the window keeps
    // the design layout).
    void FormCreate();
    // The 100 ms timer. The tick rule: the timer runs while the ticks are
    // started and not resting. A rest stops it at once, so that nothing
    // wakes the program. Stopped within a tick (every idle tick stops and
    // starts the ticks around the name prompt) it is left running, so that
    // an idle tick costs no call to the window system, and goes when a tick
    // comes while the ticks are stopped (the prompt is open: no tick reaches
    // the session then) or when the tick ends stopped.
    void Tick();
    // Whether the model has the screen's timer running.
    bool TimerRunning() const { return timerOn_; }
    // Pointer events over the field, in field pixels.
    void PointerMoved(int32_t x, int32_t y);
    void PointerPressed(int32_t x, int32_t y);
    void Command(TGameCommand command);
    // Lays the field out from the settings as they are now.
    void LayOut();

    TGameSession& Session() { return session_; }
    // The full path of the history file, once created.
    const std::string& HistoryPath() const { return historyPath_; }
    // A read-only copy's own history, which the statistics read before the
    // one the program writes; empty for none.
    void SetStoredHistory(const std::string& path) { storedHistory_ = path; }

    // TSessionHost.
    bool IsShown() override;
    void StopTicks() override;
    void StartTicks() override;
    void RestTicks(bool resting) override;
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
    void Judged(bool won) override;

    const TTrainingStaircase& Training() const { return training_; }

private:
    void ShowTrainingLine();

    TGameScreen& screen_;
    TTextFiles& files_;
    TSettingsFile& settingsFile_;
    TGameSettings& settings_;
    TClock& clock_;
    TLocalClock& localClock_;
    TRandomSource& random_;
    TGameSession session_;
    std::string historyPath_;
    std::string storedHistory_;
    // The texts the two lines show, once set.
    std::optional<std::string> status_;
    std::optional<std::string> keys_;
    // The tick rule's state (Tick).
    void ApplyTimer();
    bool ticksStarted_ = true; // since the last StartTicks, or from the start
    bool ticksResting_ = false;
    bool inTick_ = false;
    bool timerOn_ = false; // as last asked of the screen
    TTrainingStaircase training_;
    // The settings as read at start, which a history that records none was
    // played at.
    std::optional<TRoundSettings> startSettings_;
};

} // namespace zk
