/*
 * Builds the fields of one journal entry, either from an action happening now or from texts read
 * back from the journal. Both constructors end in addFields, so a new entry and a reread one hold
 * the same fields in the same order.
 */
#include "ZendalHistory.h"

#include "NimbralOSDateTime.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "ZendalSecurityManager.h"

ZendalHistory::ZendalHistory(const ZendalDataGuid& action, const ZendalDataGuid& uniqueKey) {
    const ZendalSecurityManager::UserPtr& user = ZendalSecurityManager::instance().currentUser();
    if (!user)
        return;
    // The time is kept as display text, so a reread entry shows it exactly as first written.
    addFields(action.toWideString(), OSMainAccess::current()->newDateTime()->toDisplayText(),
              user->fieldText(L"cId"), uniqueKey.toWideString());
}

ZendalHistory::ZendalHistory(const std::wstring& action, const std::wstring& when, const std::wstring& user,
                             const std::wstring& uniqueKey) {
    addFields(action, when, user, uniqueKey);
}

void ZendalHistory::addFields(const std::wstring& action, const std::wstring& when, const std::wstring& user,
                              const std::wstring& uniqueKey) {
    addField(L"cId", action, 0);
    addField(L"HistoryWhen", when, 1, 20, 0, 0);
    addField(L"HistoryUser", user, 1, 12, 0, 0);
    addField(L"cId2", uniqueKey, 0);
}
