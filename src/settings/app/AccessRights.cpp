/*
 * Defines which rights exist and decides whether an account has one. A right is a field of the
 * user record, keyed by the right's name, whose text is the access type. The access list and
 * AddMissingAccessRights both walk the same key table.
 */
#include "AccessRights.h"

#include "ZendalSecurityManager.h"
#include "ZendalSecurityUser.h"

// The order here is the row order of the access list. The table is built on the first call and the
// reference stays valid afterwards.
const std::vector<ZendalDataGuid>& AccessRightFeatureKeys() {
    static const std::vector<ZendalDataGuid> keys = {
        ZendalDataGuid(L"LanguagesSettings"), ZendalDataGuid(L"DisplayFormatsSettings"),
        ZendalDataGuid(L"FileLocFH"),         ZendalDataGuid(L"TestsSettings"),
        ZendalDataGuid(L"PrintoutsSettings"), ZendalDataGuid(L"SecuritySettings"),
        ZendalDataGuid(L"SoundsSettings"),    ZendalDataGuid(L"DesktopSettings"),
        ZendalDataGuid(L"LECSettings-zodi"),  ZendalDataGuid(L"LoadsSettings"),
        ZendalDataGuid(L"MotionSettings"),    ZendalDataGuid(L"TestAuthoring"),
        ZendalDataGuid(L"Cfr11Settings"),     ZendalDataGuid(L"InputLineSettings")};
    return keys;
}

void AddMissingAccessRights(ZendalSecurityUser& user) {
    for (const ZendalDataGuid& right : AccessRightFeatureKeys()) {
        // Only absent rights are added, so one already set to none keeps that setting.
        if (!user.holdsField(right))
            user.addField(right.toWideString(), kAccessReadWrite, 0);
    }
}

bool UserHasAccess(ZendalSecurityUser& user, const ZendalDataGuid& right) {
    // This account passes before its fields are looked at, so even a right stored as none does not
    // bar it.
    if (user.recordKey() == ZendalDataGuid(L"UserFactory"))
        return true;
    // A right the account does not hold counts as refused; a held one is granted by any text other
    // than none.
    return user.holdsField(right) && !user.fieldEquals(right, kAccessNone);
}

bool CurrentUserHasAccess(const ZendalDataGuid& right) {
    const ZendalSecurityManager::UserPtr user = ZendalSecurityManager::instance().currentUser();
    // An empty pointer throws here, as every reader of a missing record does.
    user->recordKey();
    return UserHasAccess(*user.get(), right);
}
