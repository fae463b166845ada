/*
 * Converts the five parameter texts to settings and back through one table of fields, so that both
 * directions agree on which edit is which. Applying works on a copy: it converts in edit order,
 * then limits, then builds the history line, and leaves storing and saving to the caller.
 */
#include "settings/ParamsApply.h"

#include <cstdio>

#include "common/Cp1251.h"
#include "common/TextHelpers.h"

namespace zk {

namespace {

// Entry i is the field of text i, so order and length must match TParamsTexts.
constexpr int32_t TGameSettings::*kEditSettings[] = {
    &TGameSettings::dlinax, &TGameSettings::dlinay, &TGameSettings::delta,
    &TGameSettings::zazor, &TGameSettings::count,
};

int32_t Limited(int32_t value, int32_t low, int32_t high) {
    return MinOf({MaxOf({value, low}), high});
}

} // namespace

TParamsTexts ParamsEditTexts(const TGameSettings& settings) {
    TParamsTexts texts;
    for (size_t i = 0; i < texts.size(); ++i) texts[i] = std::to_string(settings.*kEditSettings[i]);
    return texts;
}

TParamsApply ApplyParameters(const TGameSettings& current, const TParamsTexts& texts) {
    TParamsApply r;
    TGameSettings& s = r.Settings;
    s = current;
    // Each value is stored as soon as it is read: an edit that cannot be
    // converted leaves the ones before it changed.
    for (size_t i = 0; i < texts.size(); ++i) {
        try {
            // The low 32 bits of the filtered number, signed.
            s.*kEditSettings[i] =
                static_cast<int32_t>(static_cast<uint32_t>(StrToIntFiltered(texts[i])));
        } catch (const EConvertError& e) {
            r.FailedEdit = static_cast<int>(i) + 1;
            r.Error = e.what();
            return r;
        }
    }

    s.dlinax = Limited(s.dlinax, 10, 100);
    s.dlinay = Limited(s.dlinay, 10, 100);
    s.delta = Limited(s.delta, 5, 30);
    // Must follow the limiting of delta, which sets the upper bound: delta 5 gives 5 / 2 - 1 = 1
    // and delta 30 gives 14, so the range is never empty.
    s.zazor = Limited(s.zazor, 0, s.delta / 2 - 1);
    s.count = Limited(s.count, 1, 10);

    r.HistoryLine = ParametersLine(s);
    return r;
}

std::string ParametersLine(const TGameSettings& s) {
    const std::string format =
        W("   Параметры: dlinax = %d; dlinay = %d; delta = %d; zazor = %d; count = %d");
    char line[256];
    std::snprintf(line, sizeof line, format.c_str(), s.dlinax, s.dlinay, s.delta, s.zazor,
                  s.count);
    return line;
}

} // namespace zk
