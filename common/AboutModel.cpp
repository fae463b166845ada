/*
 * Holds the about window's content as a list of items with fixed places and turns it into a dialog
 * plan free of any toolkit. The constructor fills the list once; Plan walks it and asks Press
 * which action each button gets; the action that comes back from the dialog goes to Act, which
 * calls the two screen interfaces. The folder path and the items stay as constructed, but Caption
 * reads the application title anew, so a title set later shows there and not in the heading.
 */
#include "common/AboutModel.h"

#include "common/App.h"
#include "common/Cp1251.h"
#include "common/TextHelpers.h"
#include "common/Version.h"

namespace zk {

TAboutModel::TAboutModel(std::string filesDir) : filesDir_(std::move(filesDir)) {
    const std::string title = ApplicationTitle();
    // The folder item copies filesDir_, since the parameter has already been moved from. Places
    // don't follow list order: the last two texts fill the gap between the licence, which ends at
    // 58 + 42 = 100, and the folder's caption at 194.
    items_ = {
        {TAboutKind::Heading, Fill(W("%s, версия %s"), {title, ProgramVersion()}), {16, 14, 408, 18}},
        {TAboutKind::Text, CopyrightLine(), {16, 38, 408, 16}},
        {TAboutKind::Text, LicenceLine() + " " + WarrantyLine(), {16, 58, 408, 42}},
        {TAboutKind::Text, W("Настройки «Программа.ini» и история «История.txt» хранятся в папке:"),
         {16, 194, 408, 16}},
        {TAboutKind::Folder, filesDir_, {16, 214, 408, 21}},
        {TAboutKind::Button, W("Открыть папку"), {16, 247, 121, 25}, TAboutAction::OpenFolder},
        {TAboutKind::Button, W("Закрыть"), {343, 247, 81, 25}, TAboutAction::Close, true},
        // Every key and option, under the licence; last in the list, as
        // texts take no part in the tab order.
        {TAboutKind::Text,
         W("Клавиши: F2 — новая игра, F3 — тренировка, F5 — параметры, F4 — статистика, F1 — справка, "
           "Alt+F4 — выход."),
         {16, 108, 408, 30}},
        {TAboutKind::Text,
         W("Параметры командной строки: -h, --help или /? — их список; -v, --version — версия; "
           "--stats [ИМЯ] — итоги игрока (без имени всех); --csv ФАЙЛ — все партии в ФАЙЛ (CSV)."),
         {16, 142, 408, 44}},
    };
}

std::string TAboutModel::Caption() const { return Fill(W("О программе \"%s\""), {ApplicationTitle()}); }

std::string TAboutModel::OpenFailedText() const {
    return Fill(W("Не удалось открыть папку «%s»."), {filesDir_});
}

TDialogPlan TAboutModel::Plan() const {
    TDialogPlan plan;
    plan.Name = "AboutWindow";
    plan.Caption = Caption();
    plan.Client = Client();
    // Pixels at 96 per inch: 8 * 96 / 72 = 10.67, rounded to 11; the heading's 10 points give
    // 13.33, so 13.
    plan.FontPixels = 11; // 8 points
    // Numbered by kind in list order, so the keys' text, listed after both buttons, is Label5.
    int labels = 0;
    int buttons = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        const TAboutItem& item = items_[i];
        TDialogControl c;
        c.Bounds = item.Place;
        c.Text = item.Text;
        switch (item.Kind) {
        case TAboutKind::Heading:
        case TAboutKind::Text:
            c.Kind = TControlKind::Label;
            c.Name = "Label" + std::to_string(++labels);
            c.Wrap = true;
            if (item.Kind == TAboutKind::Heading) {
                c.Bold = true;
                c.FontPixels = 13; // 10 points
            }
            break;
        case TAboutKind::Folder:
            c.Kind = TControlKind::Edit;
            c.Name = "Edit1";
            c.ReadOnly = true;
            break;
        case TAboutKind::Button:
            c.Kind = TControlKind::Button;
            c.Name = "Button" + std::to_string(++buttons);
            c.Default = item.Default;
            // Press is asked instead of reading item.Action, so with an empty folder path the open
            // button gets None.
            switch (Press(i)) {
            case TAboutAction::OpenFolder: c.Action = TDialogAction::OpenFolder; break;
            case TAboutAction::Close: c.Action = TDialogAction::Close; break;
            case TAboutAction::None: c.Action = TDialogAction::None; break;
            }
            break;
        }
        plan.Controls.push_back(c);
    }
    plan.CloseBox = TDialogAction::Close;
    plan.EscKey = Escape() == TAboutAction::Close ? TDialogAction::Close : TDialogAction::None;
    return plan;
}

void TAboutModel::Act(TDialogAction action, TAboutScreen& about, TDialogScreen& dialog) const {
    switch (action) {
    case TDialogAction::OpenFolder:
        // The path is checked first, so an empty one neither calls ShowFolder nor reports an
        // error.
        if (!filesDir_.empty() && !about.ShowFolder()) about.ShowError(OpenFailedText());
        break;
    case TDialogAction::Close: dialog.CloseDialog(); break;
    case TDialogAction::Apply:
    case TDialogAction::ApplyAndClose:
    case TDialogAction::NextPicture:
    case TDialogAction::None: break;
    }
}

TAboutAction TAboutModel::Press(size_t item) const {
    // The range check must come first, as it guards the indexing after it.
    if (item >= items_.size() || items_[item].Kind != TAboutKind::Button) return TAboutAction::None;
    // A folder that was never chosen (no data folder to be had) has nothing
    // to open.
    if (items_[item].Action == TAboutAction::OpenFolder && filesDir_.empty()) return TAboutAction::None;
    return items_[item].Action;
}

} // namespace zk
