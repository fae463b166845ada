#pragma once
#include <memory>
#include <string>

#include "common/AboutModel.h"
#include "game/GameWindow.h"
#include "settings/ParamsDialog.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"

namespace zk {

// The game window as the start-up puts it together, on a front-end's window
// type: the settings and their file (with a read-only copy's stored one,
// when there is one), the window with its model, whose creation handler
// runs now, and the parameters dialog's model.
template <class TGameForm>
class TGameParts {
public:
    TGameParts(TTextFiles& files, const std::string& storedSettings, TClock& clock, TLocalClock& localClock,
               TRandomSource& random)
        : settingsFile_(files, settings_, storedSettings), game_(std::make_unique<TGameForm>(settings_)),
          model_(*game_, files, settingsFile_, settings_, clock, localClock, random),
          parameters_(settingsFile_, files, settings_) {
        game_->Attach(model_);
    }
    TGameParts(const TGameParts&) = delete;
    TGameParts& operator=(const TGameParts&) = delete;

    TGameForm& Game() { return *game_; }
    TGameWindowModel& Model() { return model_; }
    TParamsDialog& Parameters() { return parameters_; }

private:
    TGameSettings settings_;
    TSettingsFile settingsFile_;
    std::unique_ptr<TGameForm> game_;
    // Made after the window and gone before it.
    TGameWindowModel model_;
    TParamsDialog parameters_;
};

// The windows that the game window opens, hidden until then: the parameters
// dialog, the help, the statistics and the about window, made on the first
// call of Make and handed to the game window. systemDir is the program's
// folder as the front-end's system names it (the about window shows and
// opens it), made by the composition root with its platform's codec.
template <class TParamsForm, class THelpForm, class TStatsForm, class TAboutForm>
class TGameDialogs {
public:
    template <class TGameForm, class TSystemDir>
    void Make(TGameParts<TGameForm>& parts, const std::string& programDir, const TSystemDir& systemDir) {
        if (params_) return;
        params_ = std::make_unique<TParamsForm>(parts.Parameters());
        help_ = std::make_unique<THelpForm>();
        stats_ = std::make_unique<TStatsForm>();
        about_ = std::make_unique<TAboutForm>(TAboutModel(programDir), systemDir);
        TGameForm& game = parts.Game();
        game.SetParametersDialog(params_.get());
        game.SetHelpWindow(help_.get());
        game.SetStatsWindow(stats_.get());
        game.SetAboutWindow(about_.get());
    }

private:
    std::unique_ptr<TParamsForm> params_;
    std::unique_ptr<THelpForm> help_;
    std::unique_ptr<TStatsForm> stats_;
    std::unique_ptr<TAboutForm> about_;
};

} // namespace zk
