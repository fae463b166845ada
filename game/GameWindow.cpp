#include "game/GameWindow.h"

#include <algorithm>

#include "common/App.h"
#include "common/Cp1251.h"
#include "common/Random.h"
#include "common/TextFiles.h"
#include "common/TextHelpers.h"
#include "settings/ParamsApply.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "stats/StatsCommand.h"
#include "stats/StatsWindow.h"

namespace zk {

namespace {

TMenuItem Item(const char* name, const char* utf8Caption, TGameCommand command, int functionKey,
               bool alt = false, bool checkable = false) {
    return {name, W(utf8Caption), command, functionKey, alt, checkable};
}

TMenuItem Separator(const char* name) { return {name, "", TGameCommand::NewGame, 0, false, false}; }

std::vector<TMenu> MakeMenu() {
    return {
        {"N1", W("Игра"),
         {Item("N2", "Новая игра", TGameCommand::NewGame, 2),
          Item("N18", "Тренировка", TGameCommand::Training, 3, false, true), Separator("N4"),
          Item("N5", "Параметры...", TGameCommand::Parameters, 5),
          Item("N7", "Статистика...", TGameCommand::Statistics, 4), Separator("N6"),
          Item("N14", "Выход", TGameCommand::Exit, 4, true)}},
        {"N15", W("Справка"),
         {Item("N16", "Вызов справки...", TGameCommand::Help, 1), Item("N17", "О программе...", TGameCommand::About, 0)}},
    };
}

} // namespace

const std::vector<TMenu>& GameMenu() {
    static const std::vector<TMenu> menu = MakeMenu();
    return menu;
}

std::string ShortcutText(const TMenuItem& item) {
    if (item.FunctionKey == 0) return std::string();
    return (item.Alt ? "Alt+F" : "F") + std::to_string(item.FunctionKey);
}

TGameWindowModel::TGameWindowModel(TGameScreen& screen, TTextFiles& files, TSettingsFile& settingsFile,
                                   TGameSettings& settings, TClock& clock, TLocalClock& localClock,
                                   TRandomSource& random)
    : screen_(screen), files_(files), settingsFile_(settingsFile), settings_(settings), clock_(clock),
      localClock_(localClock), random_(random), session_(*this, screen.Field(), settings) {}

void TGameWindowModel::FormCreate() {
    ApplyTimer(); // the timer runs from the window's creation
    screen_.ShowCaption(ApplicationTitle());
    historyPath_ = files_.HistoryPath();
    files_.CreateFileIfMissing(historyPath_);
    SetStatus(W("Нет имени игрока!"));
    SetKeys("");
    settingsFile_.ReadSettings();
    const TGameSettings& s = settings_;
    startSettings_ = TRoundSettings{s.dlinax, s.dlinay, s.delta, s.zazor, s.count};
    LayOut();
}

void TGameWindowModel::Tick() {
    if (!ticksStarted_ || ticksResting_) {
        ApplyTimer(); // a tick of a timer that was left running
        return;
    }
    struct TInTick {
        bool& flag;
        ~TInTick() { flag = false; }
    } inTick{inTick_};
    inTick_ = true;
    session_.Tick();
    ApplyTimer();
}

void TGameWindowModel::ApplyTimer() {
    const bool on = ticksStarted_ && !ticksResting_;
    if (on == timerOn_) return;
    timerOn_ = on;
    screen_.RunTimer(on);
}

void TGameWindowModel::PointerMoved(int32_t x, int32_t y) { session_.PointerMoved(x, y); }

void TGameWindowModel::PointerPressed(int32_t x, int32_t y) { session_.PointerPressed(x, y); }

void TGameWindowModel::Command(TGameCommand command) {
    switch (command) {
    case TGameCommand::NewGame:
        session_.NewGame();
        break;
    case TGameCommand::Training:
        // Turned on or off between rounds and during one alike; off, it
        // leaves the settings where it brought them.
        training_.SetOn(!training_.On());
        screen_.CheckItem("N18", training_.On());
        LayOut();
        ShowTrainingLine();
        break;
    case TGameCommand::Parameters: {
        // The welcome screen is on the field before the dialog covers it.
        session_.GoIdle();
        screen_.ShowField();
        const int32_t zazor = settings_.zazor;
        screen_.ShowParameters();
        if (settings_.zazor != zazor) training_.ToleranceSet();
        // The dialog may have changed the field's size.
        LayOut();
        ShowTrainingLine();
        break;
    }
    case TGameCommand::Statistics: {
        session_.GoIdle();
        screen_.ShowField();
        // The history is read anew each time, the current player's first.
        TStatsWindowModel stats(files_, HistoriesToRead(files_, storedHistory_),
                                GameFiles(files_, settingsFile_.StoredPath(), storedHistory_), session_.PlayerName,
                                clock_, startSettings_);
        screen_.ShowStatistics(stats);
        break;
    }
    case TGameCommand::Help:
        session_.GoIdle();
        screen_.ShowField();
        screen_.ShowHelp();
        break;
    case TGameCommand::About:
        // Like the help window, it ends a round in progress.
        session_.GoIdle();
        screen_.ShowField();
        screen_.ShowAbout();
        break;
    case TGameCommand::Exit:
        screen_.CloseWindow();
        break;
    }
}

void TGameWindowModel::LayOut() {
    TLayoutBoxes<int32_t> boxes =
        LayoutField(settings_.delta, settings_.dlinax, settings_.dlinay, screen_.LayoutBounds()).Applied;
    // The training's line below the others needs room of its own.
    if (training_.On()) boxes.ClientHeight = std::max(boxes.ClientHeight, TGameWindowDesign::TrainingMinClientHeight);
    screen_.PlaceBoxes(boxes);
    // A field of a new size starts blank.
    session_.FieldChanged();
}

bool TGameWindowModel::IsShown() { return screen_.IsShown(); }
void TGameWindowModel::StopTicks() {
    ticksStarted_ = false;
    if (!inTick_) ApplyTimer();
}
void TGameWindowModel::StartTicks() {
    ticksStarted_ = true;
    ApplyTimer();
}
void TGameWindowModel::RestTicks(bool resting) {
    ticksResting_ = resting;
    ApplyTimer();
}
std::string TGameWindowModel::AskName() { return AskPlayerName(screen_); }
void TGameWindowModel::AppendHistory(const std::string& line) { files_.AppendLine(historyPath_, line); }
std::string TGameWindowModel::TimeStamp() { return NowStamp(localClock_); }
TDateTime TGameWindowModel::CurrentTime() { return clock_.Now(); }
int32_t TGameWindowModel::RandomBelow(int32_t n) { return random_.Below(n); }
void TGameWindowModel::RandomBelowMany(int32_t n, int32_t* out, int32_t count) {
    random_.BelowMany(n, out, count);
}
// The session sets both lines at every tick; the screen is handed a text
// only when it changes.
void TGameWindowModel::SetStatus(const std::string& text) {
    if (status_ && text == *status_) return;
    status_ = text;
    screen_.ShowStatus(text);
}
void TGameWindowModel::SetKeys(const std::string& text) {
    if (keys_ && text == *keys_) return;
    keys_ = text;
    screen_.ShowKeys(text);
}
void TGameWindowModel::HidePointer() { screen_.HidePointer(); }
void TGameWindowModel::ShowPointer() { screen_.ShowPointer(); }
void TGameWindowModel::ParkPointer() { screen_.ParkPointer(); }
std::string TGameWindowModel::Title() { return ApplicationTitle(); }

// A step of the training is applied as the parameters dialog applies a
// change: the settings saved, and the parameters line written to the
// history after the result's line. No step, no line.
void TGameWindowModel::Judged(bool won) {
    if (const std::optional<int32_t> next = training_.Result(won, settings_.zazor, settings_.delta)) {
        settings_.zazor = *next;
        settingsFile_.SaveSettings();
        files_.AppendLine(historyPath_, ParametersLine(settings_));
    }
    ShowTrainingLine();
}

void TGameWindowModel::ShowTrainingLine() { screen_.ShowTraining(TrainingLine(training_, settings_.zazor)); }

} // namespace zk
