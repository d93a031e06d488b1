#pragma once

#include <string>

class ZendalSecurityUser;

// The text of the user's "UserDisplayName" field, as the printed report's header and the security page
// show who the user is. A record without that field throws BaseException "operator->() NULL PTR".
std::wstring UserRecordDisplayName(ZendalSecurityUser& user);
