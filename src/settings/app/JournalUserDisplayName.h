#pragma once

#include <string>

// The "UserDisplayName" of the account under the key, as the journals' lists show who acted; the key
// itself when the user catalogue no longer holds that account, so an old row never stops a list from
// drawing.
std::wstring JournalUserDisplayName(const std::wstring& userKey);
