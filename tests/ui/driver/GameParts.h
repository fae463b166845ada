#pragma once
// The game window with its dialogs as the start-up puts them together, on a
// front-end's own window types, for the drivers of the behaviour suite.
#include <memory>
#include <optional>
#include <string>

#include "common/TextFiles.h"
#include "game/GameWindow.h"
#include "settings/ParamsDialog.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"

namespace zk::test {

template <class TGameForm, class TParamsForm, class THelpForm>
class TGameParts {
public:
    ~TGameParts() {
        model_.reset();
        game_.reset();
    }

    // The files in `dir` (Windows-1251), the settings file, the game window
    // with its model (whose creation handler runs now), the parameters
    // dialog and the help window.
    void Start(TFileSystem& fileSystem, TRandom& fileRandom, const std::string& dir, TClock& clock,
               TLocalClock& localClock, TRandomSource& random) {
        files_.emplace(fileSystem, fileRandom, dir);
        settingsFile_.emplace(*files_, settings_);
        game_ = std::make_unique<TGameForm>(settings_);
        model_.emplace(*game_, *files_, *settingsFile_, settings_, clock, localClock, random);
        game_->Attach(*model_);
        parameters_.emplace(*settingsFile_, *files_, settings_);
        dialog_ = std::make_unique<TParamsForm>(*parameters_);
        help_ = std::make_unique<THelpForm>();
        game_->SetParametersDialog(dialog_.get());
        game_->SetHelpWindow(help_.get());
    }
    bool Started() const { return game_ != nullptr; }

    TTextFiles& Files() { return *files_; }
    TGameForm& Game() { return *game_; }
    TGameWindowModel& Model() { return *model_; }
    TParamsForm* Dialog() { return dialog_.get(); }
    THelpForm* Help() { return help_.get(); }

private:
    std::optional<TTextFiles> files_;
    TGameSettings settings_;
    std::optional<TSettingsFile> settingsFile_;
    std::optional<TParamsDialog> parameters_;
    std::unique_ptr<TGameForm> game_;
    std::optional<TGameWindowModel> model_;
    std::unique_ptr<TParamsForm> dialog_;
    std::unique_ptr<THelpForm> help_;
};

} // namespace zk::test
