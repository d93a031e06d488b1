/*
 * Reads the display name by field key; the header only forward-declares the user type, so its full
 * definition is included here.
 */
#include "UserRecordDisplayName.h"

#include "ZendalSecurityUser.h"

std::wstring UserRecordDisplayName(ZendalSecurityUser& user) {
    return user.fieldText(L"UserDisplayName");
}
