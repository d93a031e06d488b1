/*
 * Makes the journal entry for the first use of an action, counted as one and tied to the current
 * user.
 */
#include "ZendalAnalytics.h"

#include "ZendalSecurityManager.h"

ZendalAnalytics::ZendalAnalytics(const ZendalDataGuid& action) {
    // Read before the fields are added, so a missing user ends construction with the record still
    // empty.
    const std::wstring user = ZendalSecurityManager::instance().currentUser()->fieldText(L"cId");
    addField(L"cId", action.toWideString(), 0);
    addField(L"AnalyticsTimesUsed", L"1", 1, 10, 0, 0);
    addField(L"AnalyticsUser", user, 1, 12, 0, 0);
}
