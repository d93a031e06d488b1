#pragma once

#include "SettingsRecord.h"
#include "ZendalDataGuid.h"

#include <string>

// One counted action of the usage journal: "cId" (the action, its key), "AnalyticsTimesUsed" (decimal
// text, "1" when made) and "AnalyticsUser" (the key of the user of the first use).
class ZendalAnalytics : public SettingsRecord {
public:
    ZendalAnalytics() = default;
    // Needs a logged-in user: without one it throws BaseException "operator->() NULL PTR".
    explicit ZendalAnalytics(const ZendalDataGuid& action);

    std::wstring elementName() const override { return L"analytics"; }
};
