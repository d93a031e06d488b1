/*
 * Caches two tolerance settings in optionals, where an empty one means not yet read, so a changed
 * INI file goes unnoticed until the values are dropped.
 */
#include "ToleranceSettings.h"

#include "IniSettings.h"

#include <optional>

namespace {

std::optional<int> gFailOnUndefined;
std::optional<double> gWarningPercent;

} // namespace

bool IsFailOnUndefinedSetting() {
    if (!gFailOnUndefined)
        gFailOnUndefined = ReadIniInt(IniFileName, L"Tolerances", L"FailOnUndefined", L"1");
    // Only 1 switches it on; 2 or -1 count as off.
    return *gFailOnUndefined == 1;
}

double WarningPercentSetting() {
    if (!gWarningPercent)
        gWarningPercent = ReadIniDouble(IniFileName, L"Tolerances", L"WarningPercent", L"0");
    return *gWarningPercent;
}

void ForgetToleranceSettings() {
    gFailOnUndefined.reset();
    gWarningPercent.reset();
}
