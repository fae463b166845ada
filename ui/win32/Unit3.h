#pragma once
#include <windows.h>

#include <memory>

#include "ui/win32/Controls.h"
#include "ui/win32/Window.h"

namespace zk {

class TSettingsFile;
class TTextFiles;

// The parameters dialog: shows the five game settings and, on "Применить"
// or "OK", limits them, saves the settings file and writes a history line.
// Created once at start-up, shown modally.
class TForm3 : public TDialogWindow {
public:
    TForm3(TSettingsFile& settingsFile, TTextFiles& files);

    // Puts the current settings into the edits.
    void FormShow() override;
    // The apply step; may throw EConvertError (an edit with too many digits).
    void Button3Click();
    // Apply, then close.
    void Button1Click();
    // Close.
    void Button2Click();

    enum : int {
        Button1Id = 101, Button2Id, Button3Id,
        Edit1Id = 111, Edit2Id, Edit3Id, Edit4Id, Edit5Id,
    };
    std::unique_ptr<TLabel> Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8;
    HWND Button1 = nullptr, Button2 = nullptr, Button3 = nullptr;
    HWND Edit1 = nullptr, Edit2 = nullptr, Edit3 = nullptr, Edit4 = nullptr, Edit5 = nullptr;

protected:
    void ButtonClick(int id) override;
    void CloseBox() override { Button2Click(); }

private:
    std::unique_ptr<TLabel> NewLabel(int left, int top, const char* utf8Text, bool bold,
                                     COLORREF colour = GetSysColor(COLOR_BTNTEXT));
    HWND NewEdit(int id, int left, int top);

    TSettingsFile& settingsFile_;
    TTextFiles& files_;
};

} // namespace zk
