#pragma once
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "common/App.h"
#include "game/GameParts.h"
#include "ui/win32/AboutWindow.h"
#include "ui/win32/AuthorWindow.h"
#include "ui/win32/InputDialog.h"
#include "ui/win32/StatsWindow.h"
#include "ui/win32/Unit1.h"
#include "ui/win32/Unit2.h"
#include "ui/win32/Unit3.h"
#include "ui/win32/Unit4.h"
#include "ui/win32/Window.h"

namespace zk {

// The game's windows on Win32, as the program's start (RunProgram) runs
// them: the window classes, the splash's timeline, the folder as the about
// window shows it (systemDir, the platform's name of a folder), the message
// loop and the message box.
struct TWin32Front : TFrontForms<TForm1, TForm2, TForm3, TForm4, TStatsForm, TAboutWindow> {
    explicit TWin32Front(std::function<std::wstring(const std::string&)> systemDir)
        : systemDir_(std::move(systemDir)) {
        RegisterWindowClasses();
    }
    void StartSplash(TForm1& splash) { splash.StartTimeline(); }
    std::wstring SystemDir(const std::string& dir) const { return systemDir_(dir); }
    void Show(TForm1& splash) { splash.Show(); }
    int RunLoop() {
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        return 0;
    }
    void Tell(const std::string& text) { ShowMessageBox(ApplicationTitle(), text); }

    std::function<std::wstring(const std::string&)> systemDir_;
    std::unique_ptr<tFotoAutor> Watcher;
};

} // namespace zk
