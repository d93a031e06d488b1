#pragma once

#include "SettingsRecord.h"

#include <string>

// The rules for deleting test runs kept as electronic records: whether deleting removes a run or only
// marks it deleted ("DeleteRunOrMarkDeleted": "DOMDelete" or "DOMMark"), and whether only the last run
// of a test may be deleted ("AllowDeleteOnlyLastRun"). Its key is always "Cfr11Settings-zodi".
class Cfr11Settings : public SettingsRecord {
public:
    static constexpr const wchar_t* kRecordKey = L"Cfr11Settings-zodi";

    // Every field with its default.
    Cfr11Settings();

    std::wstring elementName() const override { return L"cfr11Settings"; }
};
