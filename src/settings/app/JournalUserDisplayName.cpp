/*
 * Turns a user key into a readable name, falling back to the key also when the account is found
 * but lacks its name field.
 */
#include "JournalUserDisplayName.h"

#include "UserRecordDisplayName.h"
#include "ZendalSecurityManager.h"

std::wstring JournalUserDisplayName(const std::wstring& userKey) {
    const ZendalSecurityManager::UserPtr user = ZendalSecurityManager::instance().findUser(userKey);
    if (!user || !user->holdsField(L"UserDisplayName"))
        return userKey;
    return UserRecordDisplayName(*user);
}
