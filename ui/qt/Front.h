#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "common/App.h"
#include "game/GameParts.h"
#include "ui/qt/AboutWindow.h"
#include "ui/qt/Application.h"
#include "ui/qt/AuthorWindow.h"
#include "ui/qt/InputDialog.h"
#include "ui/qt/QtText.h"
#include "ui/qt/StatsWindow.h"
#include "ui/qt/Unit1.h"
#include "ui/qt/Unit2.h"
#include "ui/qt/Unit3.h"
#include "ui/qt/Unit4.h"

namespace zk {

// The game's windows on Qt, as the program's start (RunProgram) runs them:
// the application object, the splash's timeline, the folder as the about
// window shows it (systemDir, the platform's name of a folder), the event
// loop and the message box.
struct TQtFront : TFrontForms<TForm1, TForm2, TForm3, TForm4, TStatsForm, TAboutWindow> {
    TQtFront(char** argv, std::function<QString(const std::string&)> systemDir)
        : systemDir_(std::move(systemDir)), app(argc, argv) {
        // The program ends when the fade is over, not when the game window,
        // the last window on the screen at that moment, closes.
        QApplication::setQuitOnLastWindowClosed(false);
        // Only the application name: a display name would be appended to
        // every window caption by the window system integration.
        QCoreApplication::setApplicationName(ToQ(ApplicationTitle()));
    }
    void StartSplash(TForm1& splash) { splash.EnableTimer1(); }
    QString SystemDir(const std::string& dir) const { return systemDir_(dir); }
    void Show(TForm1& splash) { splash.show(); }
    int RunLoop() { return app.exec(); }
    void Tell(const std::string& text) { ShowMessageBox(ApplicationTitle(), text); }

    // Qt sees the program's name alone, so no argument can change its
    // platform, style or layout.
    int argc = 1;
    std::function<QString(const std::string&)> systemDir_;
    TApplication app;
    std::unique_ptr<tFotoAutor> Watcher;
};

} // namespace zk
