#pragma once
#include <memory>
#include <optional>
#include <string>

#include "common/AboutModel.h"
#include "common/LibraryInit.h"
#include "common/Program.h"
#include "common/Random.h"
#include "common/TextFiles.h"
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
          model_(game_->Screen(), files, settingsFile_, settings_, clock, localClock, random),
          parameters_(settingsFile_, files, settings_) {
        game_->Attach(model_);
    }
    TGameParts(const TGameParts&) = delete;
    TGameParts& operator=(const TGameParts&) = delete;

    TGameForm& Game() { return *game_; }
    TGameWindowModel& Model() { return model_; }
    TParamsDialog& Parameters() { return parameters_; }
    TGameSettings& Settings() { return settings_; }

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

// The forms' types of a front-end, as RunGameWindows makes them: a
// front-end's TFront derives from it.
template <class TSplash, class TGame, class TParams, class THelp, class TStats, class TAbout>
struct TFrontForms {
    using Splash = TSplash;
    using Game = TGame;
    using Params = TParams;
    using Help = THelp;
    using Stats = TStats;
    using About = TAbout;
};

// The game's windows from the splash to the end, the same on every system,
// on a front-end's forms. TFront gives the forms' types (Splash, Game,
// Params, Help, Stats, About) and what only the system does:
// StartSplash(splash) starts the splash's timeline, SystemDir(dir) is the
// program's folder as the system names it, Show(splash) shows the splash,
// RunLoop() runs the event loop until the program ends and gives its exit
// code, and Tell(text) shows a message box captioned with the program's
// title. The settings file is read and rewritten as the game window is made;
// the dialogs are made once the splash's first frame is out, or when the
// game window is shown if that comes sooner. History lines that could not be
// written get one more try at the end, and the player hears of any that
// still wait.
template <class TFront>
int RunGameWindows(TFront& front, TTextFiles& files, const std::string& storedSettings,
                   const std::string& storedHistory, TClock& clock, TLocalClock& localClock, TRandomSource& random) {
    // Each form's creation handler shows its own errors in the error box and
    // start-up goes on.
    auto splash = std::make_unique<typename TFront::Splash>();
    TGameParts<typename TFront::Game> parts(files, storedSettings, clock, localClock, random);
    splash->SetGameWindow(&parts.Game());
    front.StartSplash(*splash);
    TGameDialogs<typename TFront::Params, typename TFront::Help, typename TFront::Stats, typename TFront::About>
        dialogs;
    const auto systemDir = front.SystemDir(files.ProgramDir());
    const auto makeDialogs = [&] { dialogs.Make(parts, files.ProgramDir(), systemDir); };
    splash->FirstFrameShown = makeDialogs;
    splash->ShowGameModal = [&] {
        makeDialogs();
        parts.Game().ShowModal();
    };
    parts.Model().SetStoredHistory(storedHistory);
    front.Show(*splash);
    const int result = front.RunLoop();
    if (!files.WritePending()) front.Tell(files.PendingNotice());
    return result;
}

// The program from its command line to its end, on a front-end: the start
// before any window, and when the game is to start, the front-end made by
// makeFront (a std::unique_ptr to a TFront of RunGameWindows, with the
// holder Watcher of the common library's key watcher), the common library
// started, the files' folder chosen, and the game's windows run. The exit
// code.
template <class TMakeFront>
int RunProgram(const TStartCommand& command, TProgramSystem& system, TRandom& random, TClock& clock,
               TLocalClock& localClock, TMakeFront makeFront) {
    if (const std::optional<int> exitCode = RunWithoutWindows(command, system, random)) return *exitCode;
    // The front-end's application object comes before any timer or window.
    const auto front = makeFront();
    front->Watcher.reset(InitCommonLibrary(random, system.ClockSeed(), system.CriticalErrors));
    const TFilesPlace place = ProgramFilesPlace(system);
    TTextFiles files(system.FileSystem, random, place.Dir, system.FileSystem.PrivateFolder());
    return RunGameWindows(*front, files, place.StoredFile(system.Folders, SettingsFileName()),
                          place.StoredFile(system.Folders, HistoryFileName()), clock, localClock, random);
}

} // namespace zk
