/*
 * Describes the parameters dialog as a plan of controls and carries out its actions on settings
 * that it shares by reference with its owner. Showing it fills the edits from those settings;
 * applying reads the edits back by position, stores the result, then saves it and adds a history
 * line. Conversion errors leave as EConvertError, but only after the texts or settings that go
 * with them are in place.
 */
#include "settings/ParamsDialog.h"

#include "common/Cp1251.h"
#include "common/TextFiles.h"
#include "common/TextHelpers.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"

namespace zk {

namespace {

TDialogControl Label(const char* name, int left, int top, const char* utf8Text, bool bold = false,
                     int32_t colour = -1) {
    TDialogControl c;
    c.Kind = TControlKind::Label;
    c.Name = name;
    c.Bounds = {left, top, 0, 0};
    c.Text = W(utf8Text);
    c.Bold = bold;
    c.Colour = colour;
    return c;
}

TDialogControl Edit(const char* name, int left, int top, const char* utf8Hint = nullptr) {
    TDialogControl c;
    c.Kind = TControlKind::Edit;
    c.Name = name;
    c.Bounds = {left, top, 33, 21};
    if (utf8Hint != nullptr) c.Hint = W(utf8Hint);
    return c;
}

// The buttons share one row and size, so only the left edge is passed.
TDialogControl Button(const char* name, int left, const char* utf8Text, TDialogAction action,
                      bool isDefault = false) {
    TDialogControl c;
    c.Kind = TControlKind::Button;
    c.Name = name;
    c.Bounds = {left, 96, 75, 25};
    c.Text = W(utf8Text);
    c.Action = action;
    c.Default = isDefault;
    return c;
}

TDialogPlan MakePlan() {
    TDialogPlan plan;
    plan.Caption = W("Параметры игры (настройки игры)");
    plan.Client = {342, 148};
    // At 96 pixels per inch, 8 * 96 / 72 = 10.67, rounded to 11.
    plan.FontPixels = 11; // 8 points
    plan.Controls = {
        Button("Button1", 40, "OK", TDialogAction::ApplyAndClose, true),
        Button("Button2", 128, "Отмена", TDialogAction::Close),
        Button("Button3", 216, "Применить", TDialogAction::Apply),
        Edit("Edit1", 72, 24),
        Edit("Edit2", 72, 48),
        Edit("Edit3", 232, 24, "Размер появляющихся кубиков на поле"),
        Edit("Edit4", 248, 48, "Размер выставляемого кубика меньше погрешности"),
        Edit("Edit5", 264, 72),
        Label("Label1", 8, 8, "Размер поля:", true),
        Label("Label2", 24, 24, "Ширина:               кубиков"),
        Label("Label3", 24, 48, "Высота:               кубиков"),
        Label("Label4", 176, 8, "Размер кубиков:", true),
        Label("Label5", 176, 24, "Основной:             пикселов"),
        Label("Label6", 176, 48, "Погрешность:             пикселов"),
        Label("Label7", 32, 72, "Количество появляющихся кубиков на поле:"),
        Label("Label8", 8, 128, "В устанавливаемых значениях есть свои пределы.", false, 0xFF0000),
    };
    plan.CloseBox = TDialogAction::Close;
    return plan;
}

} // namespace

// Only references are kept, so all three objects must outlive the dialog.
TParamsDialog::TParamsDialog(TSettingsFile& settingsFile, TTextFiles& files, TGameSettings& settings)
    : settingsFile_(settingsFile), files_(files), settings_(settings) {}

const TDialogPlan& TParamsDialog::Plan() {
    static const TDialogPlan plan = MakePlan();
    return plan;
}

// A conversion error in the reload is handed back instead of thrown, so that the texts are still
// made from the settings as they stand.
TParamsDialog::TOpened TParamsDialog::Open() {
    TOpened opened;
    try {
        settingsFile_.ReloadIfUnread();
    } catch (const EConvertError& e) {
        opened.Error = e.what();
    }
    opened.Texts = ParamsEditTexts(settings_);
    return opened;
}

void TParamsDialog::Apply(const TParamsTexts& texts) {
    const TParamsApply applied = ApplyParameters(settings_, texts);
    // Stored before the error check: if Edit3 fails, the new dlinax and dlinay stay in force, not
    // limited, while nothing is saved and no history line is written.
    settings_ = applied.Settings;
    if (applied.FailedEdit != 0) throw EConvertError(applied.Error);
    settingsFile_.SaveSettings();
    files_.AppendLine(files_.HistoryPath(), applied.HistoryLine);
}

void TParamsDialog::Shown(TDialogScreen& screen) {
    const TOpened opened = Open();
    // The edits are filled before the error is raised, so a failed reload does not leave them
    // without texts.
    screen.SetEditTexts({opened.Texts.begin(), opened.Texts.end()});
    if (opened.Error) throw EConvertError(*opened.Error);
}

void TParamsDialog::Act(TDialogAction action, TDialogScreen& screen) {
    const auto apply = [&] {
        const std::vector<std::string> edits = screen.EditTexts();
        TParamsTexts texts;
        // With fewer than five edits the remaining texts stay empty; extra ones are ignored.
        for (size_t i = 0; i < texts.size() && i < edits.size(); ++i) texts[i] = edits[i];
        Apply(texts);
    };
    switch (action) {
    case TDialogAction::Apply: apply(); break;
    case TDialogAction::ApplyAndClose:
        // If this throws, CloseDialog is not reached and the dialog is not closed by this action.
        apply();
        screen.CloseDialog();
        break;
    case TDialogAction::Close: screen.CloseDialog(); break;
    // No control of this plan carries these actions, so they do nothing here.
    case TDialogAction::OpenFolder:
    case TDialogAction::NextPicture:
    case TDialogAction::None: break;
    }
}

} // namespace zk
