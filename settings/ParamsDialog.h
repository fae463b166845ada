#pragma once
#include <optional>
#include <string>

#include "common/DialogPlan.h"
#include "settings/ParamsApply.h"

namespace zk {

class TSettingsFile;
class TTextFiles;
struct TGameSettings;

// The parameters dialog without its window: its controls as data, what its
// edits show when it opens and the apply step of "Применить" and "OK".
// A front-end builds the controls from Plan() (its five edits, in order,
// are dlinax, dlinay, delta, zazor and count) and hands the dialog's
// opening and its buttons' actions, with its screen, to Shown() and Act().
class TParamsDialog {
public:
    TParamsDialog(TSettingsFile& settingsFile, TTextFiles& files, TGameSettings& settings);

    static const TDialogPlan& Plan();

    struct TOpened {
        TParamsTexts Texts;
        // The conversion error of a settings file read only now, to be shown
        // in the error box once the edits are filled.
        std::optional<std::string> Error;
    };
    // A settings file that could not be read at start is read now, so that
    // the dialog shows, and saves, what it holds rather than the defaults.
    TOpened Open();

    // Limits and stores the settings, saves the settings file and appends
    // the parameters line to the history. An edit with digits beyond the
    // 64-bit range throws EConvertError, the settings keeping the edits
    // converted before it, and nothing is written.
    void Apply(const TParamsTexts& texts);

    // The dialog opens: its edits show what Open() gives, and then the
    // conversion error, if any, is thrown for the handler to show.
    void Shown(TDialogScreen& screen);
    // A button's or the close box's action: "Применить" applies the edits,
    // "OK" applies them and then closes (not when applying throws),
    // "Отмена" closes.
    void Act(TDialogAction action, TDialogScreen& screen);

private:
    TSettingsFile& settingsFile_;
    TTextFiles& files_;
    TGameSettings& settings_;
};

} // namespace zk
