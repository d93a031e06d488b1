/*
 * Fills the unit list with its three built-in records, each a new unit filed under the same key
 * that names it.
 */
#include "ZendalUnitManager.h"

ZendalUnitManager::ZendalUnitManager() {
    setModuleVersion(kModuleVersion);
    const auto addUnit = [this](const wchar_t* key, const wchar_t* abbreviation, const wchar_t* conversion) {
        const SmartCountedPtr<ZendalUnit> unit(new ZendalUnit(key, abbreviation, conversion));
        add(key, unit);
    };
    addUnit(L"Distmm", L"mm", L"in*25.4");
    // Inverse of the formula above: 25.4 mm give 1 in.
    addUnit(L"Distin", L"in", L"mm/25.4");
    addUnit(L"UnitDegree", L"deg", L"rad*180/3.1415926535");
}

VANTREL_RECORD_LIST_TEMPLATES(, ZendalUnit);
