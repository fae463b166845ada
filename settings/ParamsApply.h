#pragma once
#include <array>
#include <string>

#include "settings/Settings.h"

namespace zk {

// The texts of the parameters dialog's five edits, Edit1 to Edit5: dlinax,
// dlinay, delta, zazor and count.
using TParamsTexts = std::array<std::string, 5>;

// What the dialog shows when it opens: the five settings as decimal texts.
TParamsTexts ParamsEditTexts(const TGameSettings& settings);

// The outcome of the apply step ("Применить", and "OK" before it closes).
struct TParamsApply {
    // The settings as the step leaves them: all five limited when it
    // completed; after a conversion error, the edits before the failing one
    // converted but not limited, the failing one and those after it as they
    // were.
    TGameSettings Settings;
    // 1 to 5: the edit whose digits lie beyond the 64-bit range; 0: none.
    int FailedEdit = 0;
    // That edit's conversion error, "'%s' is not a valid integer value".
    std::string Error;
    // When the step completed: the settings file is to be saved with
    // Settings, and this line appended to the history file.
    std::string HistoryLine;
};

// Each edit's text is converted with StrToIntFiltered, its low 32 bits read
// as a signed number, in edit order; then the values are limited: dlinax and
// dlinay to 10..100, delta to 5..30, zazor to 0..(delta div 2) - 1 with the
// limited delta, count to 1..10. A front-end stores Settings, and then either
// raises the error (as an EConvertError escaping the handler) or saves the
// settings and appends the line.
TParamsApply ApplyParameters(const TGameSettings& current, const TParamsTexts& texts);

// The history's line of the settings as they are applied:
// "   Параметры: dlinax = 25; dlinay = 20; delta = 20; zazor = 3; count = 1".
std::string ParametersLine(const TGameSettings& settings);

} // namespace zk
