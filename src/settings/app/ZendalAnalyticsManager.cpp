#include "ZendalAnalyticsManager.h"

#include "JournalUserDisplayName.h"
#include "ZendalSecurityManager.h"
#include "ZendiTextManager.h"

void ZendalAnalyticsManager::countUse(const ZendalDataGuid& action) {
    if (!ZendalSecurityManager::instance().currentUser())
        return;
    const RecordPtr entry = record(action);
    if (!entry) {
        addRecord(new ZendalAnalytics(action));
        return;
    }
    const SettingsFieldPtr timesUsed = entry->atKey(L"AnalyticsTimesUsed");
    timesUsed->fromInt(timesUsed->toInt() + 1);
}

std::int32_t ZendalAnalyticsManager::columnWidth(std::int32_t column) const {
    switch (column) {
    case 0:
    case 1:
        return 100;
    case 2:
        return 300;
    default:
        return 0;
    }
}

std::wstring ZendalAnalyticsManager::columnHeader(std::int32_t column) const {
    switch (column) {
    case 0:
        return ZendiTextManager::instance().phraseText(L"AnalyticsTimesUsed");
    case 1:
        return ZendiTextManager::instance().phraseText(L"AnalyticsUser");
    case 2:
        return ZendiTextManager::instance().phraseText(L"AnalyticsAction");
    default:
        return {};
    }
}

std::wstring ZendalAnalyticsManager::cellText(std::int32_t column, std::int32_t row, std::int32_t /*line*/) {
    if (row < 0 || row >= count())
        return {};
    const RecordPtr entry = at(row);
    switch (column) {
    case 0:
        return entry->fieldText(L"AnalyticsTimesUsed");
    case 1:
        return JournalUserDisplayName(entry->fieldText(L"AnalyticsUser"));
    case 2:
        return ZendiTextManager::instance().phraseText(entry->fieldText(L"cId"));
    default:
        return {};
    }
}
