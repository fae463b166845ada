/*
 * Moves the game settings between the shared GameSettings() object and five edits, as an array of
 * texts. The constructor builds the window once, and FormShow refills the edits at each showing,
 * so text typed but not applied is gone at the next one. Clicks arrive through ButtonClick:
 * Button3Click reads the edits back, has ApplyParameters turn them into settings, then stores and
 * logs them, and Button1Click adds the closing. A failed conversion leaves Button1Click as an
 * exception before it closes, so the dialog stays open.
 */
#include "ui/win32/Unit3.h"

#include "common/Cp1251.h"
#include "common/TextFiles.h"
#include "common/TextHelpers.h"
#include "settings/ParamsApply.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "ui/win32/Controls.h"
#include "ui/win32/Fonts.h"
#include "ui/win32/WinText.h"

namespace zk {

namespace {
constexpr int kFontPixels = 11; // 8 points
} // namespace

TForm3::TForm3(TSettingsFile& settingsFile, TTextFiles& files)
    : settingsFile_(settingsFile), files_(files) {
    // The dialog has to exist before the rest, since the controls and labels are made from its
    // handle.
    CreateDialogHandle(ToWide(W("Параметры игры (настройки игры)")), 342, 148);
    HFONT font = SansSerifFont(kFontPixels);
    // In tab order, and above the labels that they lie over.
    Button1 = AddControl(L"BUTTON", Button1Id, L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 40, 96, 75, 25, font);
    Button2 = AddControl(L"BUTTON", Button2Id, ToWide(W("Отмена")), WS_TABSTOP | BS_PUSHBUTTON, 128, 96,
                         75, 25, font);
    Button3 = AddControl(L"BUTTON", Button3Id, ToWide(W("Применить")), WS_TABSTOP | BS_PUSHBUTTON, 216,
                         96, 75, 25, font);
    Edit1 = NewEdit(Edit1Id, 72, 24);
    Edit2 = NewEdit(Edit2Id, 72, 48);
    Edit3 = NewEdit(Edit3Id, 232, 24);
    Edit4 = NewEdit(Edit4Id, 248, 48);
    Edit5 = NewEdit(Edit5Id, 264, 72);
    AddHint(Edit3, ToWide(W("Размер появляющихся кубиков на поле")));
    AddHint(Edit4, ToWide(W("Размер выставляемого кубика меньше погрешности")));
    Label1 = NewLabel(8, 8, "Размер поля:", true);
    Label2 = NewLabel(24, 24, "Ширина:               кубиков", false);
    Label3 = NewLabel(24, 48, "Высота:               кубиков", false);
    Label4 = NewLabel(176, 8, "Размер кубиков:", true);
    Label5 = NewLabel(176, 24, "Основной:             пикселов", false);
    Label6 = NewLabel(176, 48, "Погрешность:             пикселов", false);
    Label7 = NewLabel(32, 72, "Количество появляющихся кубиков на поле:", false);
    Label8 = NewLabel(8, 128, "В устанавливаемых значениях есть свои пределы.", false, RGB(255, 0, 0));
    SetDefaultButton(Button1Id);
}

std::unique_ptr<TLabel> TForm3::NewLabel(int left, int top, const char* utf8Text, bool bold,
                                         COLORREF colour) {
    auto label = std::make_unique<TLabel>(Handle(), left, top, SansSerifFont(kFontPixels, bold), colour);
    label->SetText(ToWide(W(utf8Text)));
    return label;
}

HWND TForm3::NewEdit(int id, int left, int top) {
    HWND edit = AddControl(L"EDIT", id, L"", WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT, left, top, 33, 21,
                           SansSerifFont(kFontPixels), WS_EX_CLIENTEDGE);
    SendMessageW(edit, EM_SETLIMITTEXT, 0, 0); // no length limit
    return edit;
}

void TForm3::FormShow() {
    const TParamsTexts texts = ParamsEditTexts(GameSettings());
    // The order here is the order of the texts in TParamsTexts, and Button3Click repeats it.
    // Swapping two handles in one place alone would put a value under the wrong setting.
    const HWND edits[] = {Edit1, Edit2, Edit3, Edit4, Edit5};
    for (size_t i = 0; i < texts.size(); ++i) SetWindowTextW(edits[i], ToWide(texts[i]).c_str());
}

void TForm3::Button3Click() {
    TParamsTexts texts;
    const HWND edits[] = {Edit1, Edit2, Edit3, Edit4, Edit5};
    for (size_t i = 0; i < texts.size(); ++i) {
        // One more than the length, for the terminating null that GetWindowTextW writes. Its
        // return value leaves the null out, so for "12" the buffer holds 3 characters and is then
        // cut to 2.
        std::wstring text(static_cast<size_t>(GetWindowTextLengthW(edits[i])) + 1, L'\0');
        text.resize(static_cast<size_t>(
            GetWindowTextW(edits[i], text.data(), static_cast<int>(text.size()))));
        texts[i] = FromWide(text);
    }
    TGameSettings& s = GameSettings();
    const TParamsApply applied = ApplyParameters(s, texts);
    // Stored before the failure check, so whatever applied.Settings holds is in force even when an
    // edit failed; the throw skips only the settings file and the history line.
    s = applied.Settings;
    if (applied.FailedEdit != 0) throw EConvertError(applied.Error);
    settingsFile_.SaveSettings();
    files_.AppendLine(files_.HistoryPath(), applied.HistoryLine);
}

void TForm3::Button1Click() {
    Button3Click();
    Button2Click();
}

void TForm3::Button2Click() { CloseModal(); }

void TForm3::ButtonClick(int id) {
    switch (id) {
    case Button1Id: Button1Click(); break;
    case Button2Id: Button2Click(); break;
    case Button3Id: Button3Click(); break;
    default: break;
    }
}

} // namespace zk
