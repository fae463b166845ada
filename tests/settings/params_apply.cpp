/*
 * Passes five dialog texts to ApplyParameters over the same starting settings and checks the
 * settings, failed edit number, error and history line that come back. Values flattens the
 * settings in edit order so that a table row can compare them at once, and ParamsLine builds the
 * expected history line from that same row. One table covers texts that convert and are then
 * limited, another a conversion that fails midway. The last test checks the texts made from
 * settings.
 */
#include "settings/ParamsApply.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/Cp1251.h"

using namespace zk;

namespace {

std::vector<int32_t> Values(const TGameSettings& s) {
    return {s.dlinax, s.dlinay, s.delta, s.zazor, s.count};
}

std::string ParamsLine(const std::vector<int32_t>& v) {
    return W("   Параметры: dlinax = ") + std::to_string(v[0]) + "; dlinay = " + std::to_string(v[1]) +
           "; delta = " + std::to_string(v[2]) + "; zazor = " + std::to_string(v[3]) +
           "; count = " + std::to_string(v[4]);
}

const TGameSettings kDefaults{50, 45, 10, 1, 4};

} // namespace

// The rows fit an upper bound for zazor of delta / 2 - 1 in whole numbers, taken after delta is
// limited: delta 7 allows 2, while delta 3 first becomes 5 and allows 1.
TEST(ParamsApply, LimitsInOrderWithZazorBoundByTheLimitedDelta) {
    const struct {
        const char* name;
        // Conversion keeps the low 32 bits before limiting: 4294967306 is 2^32 + 10 and gives 10,
        // while 2147483648 turns negative and is raised to 10.
        TParamsTexts texts;
        std::vector<int32_t> expected;
    } cases[] = {
        {"unchanged", {"50", "45", "10", "1", "4"}, {50, 45, 10, 1, 4}},
        {"wide field", {"500", "45", "10", "1", "4"}, {100, 45, 10, 1, 4}},
        {"upper bounds", {"101", "1000", "31", "99", "11"}, {100, 100, 30, 14, 10}},
        {"lower bounds", {"9", "-3", "4", "-4", "0"}, {10, 10, 5, 0, 1}},
        {"exact bounds", {"10", "100", "5", "1", "10"}, {10, 100, 5, 1, 10}},
        {"zazor bound from delta 7", {"50", "45", "7", "9", "4"}, {50, 45, 7, 2, 4}},
        {"delta 3 becomes 5, zazor at most 1", {"50", "45", "3", "9", "4"}, {50, 45, 5, 1, 4}},
        {"delta 100 becomes 30, zazor up to 14", {"50", "45", "100", "14", "4"}, {50, 45, 30, 14, 4}},
        {"no digits count as 0", {"", "abc", "-", "", ""}, {10, 10, 5, 0, 1}},
        {"filtered digits", {"1a2b", "1-5", "a-5", "1", "4"}, {12, 15, 5, 1, 4}},
        {"low 32 bits", {"2147483648", "45", "10", "1", "4294967306"}, {10, 45, 10, 1, 10}},
        {"the 64-bit limit itself", {"9223372036854775807", "-9223372036854775808", "10", "1", "4"},
         {10, 10, 10, 1, 4}},
    };
    for (const auto& c : cases) {
        const TParamsApply r = ApplyParameters(kDefaults, c.texts);
        EXPECT_EQ(r.FailedEdit, 0) << c.name;
        EXPECT_EQ(r.Error, "") << c.name;
        EXPECT_EQ(Values(r.Settings), c.expected) << c.name;
        // The history line shows the limited values, not the typed ones.
        EXPECT_EQ(r.HistoryLine, ParamsLine(c.expected)) << c.name;
    }
    // Values from the file outside the limits are limited by the first apply.
    const TParamsApply fromFile = ApplyParameters({-7, 0, 1000, -1, 99}, ParamsEditTexts({-7, 0, 1000, -1, 99}));
    EXPECT_EQ(Values(fromFile.Settings), (std::vector<int32_t>{10, 10, 30, 0, 10}));
}

// Edits are converted and stored one by one, and limiting waits until all five succeed. In the
// third row dlinax 60 and dlinay 5 are kept, with 5 still below its limit of 10, while delta and
// the later fields keep their defaults.
TEST(ParamsApply, AConversionErrorStopsAtItsEdit) {
    // Twenty digits exceed the 64-bit range, so conversion fails instead of wrapping.
    const std::string twenty(20, '9');
    const struct {
        const char* name;
        TParamsTexts texts;
        int failedEdit;
        std::string error;
        std::vector<int32_t> settings; // converted before the edit, not limited
    } cases[] = {
        {"first edit", {twenty, "5", "3", "0", "0"}, 1, "'" + twenty + "' is not a valid integer value",
         {50, 45, 10, 1, 4}},
        {"third edit", {"60", "5", "x" + twenty + "y", "7", "7"}, 3,
         "'" + twenty + "' is not a valid integer value", {60, 5, 10, 1, 4}},
        {"last edit", {"1", "2", "3", "4", "-9223372036854775809"}, 5,
         "'-9223372036854775809' is not a valid integer value", {1, 2, 3, 4, 4}},
    };
    for (const auto& c : cases) {
        const TParamsApply r = ApplyParameters(kDefaults, c.texts);
        EXPECT_EQ(r.FailedEdit, c.failedEdit) << c.name;
        EXPECT_EQ(r.Error, c.error) << c.name;
        EXPECT_EQ(Values(r.Settings), c.settings) << c.name;
        EXPECT_EQ(r.HistoryLine, "") << c.name << ": nothing to save or record";
    }
}

// No limiting happens here: -7 is shown as it stands.
TEST(ParamsApply, TheDialogOpensOnTheSettingsAsDecimalTexts) {
    EXPECT_EQ(ParamsEditTexts({-7, 45, 10, 0, 2147483647}),
              (TParamsTexts{"-7", "45", "10", "0", "2147483647"}));
}
