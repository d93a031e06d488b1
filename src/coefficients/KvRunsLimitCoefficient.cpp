/*
 * Overwrites the default text set by the base with the INI setting.
 */
#include "KvRunsLimitCoefficient.h"

#include "IniSettings.h"

KvRunsLimitCoefficient::KvRunsLimitCoefficient() {
    valueHolder()->fromWideString(
        ReadIniString(IniFileName, L"Runs", L"DefaultLimit", kIdentity.defaultText));
}
