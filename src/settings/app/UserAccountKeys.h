#pragma once

#include "ZendalDataGuid.h"

#include <cstdint>

// n when the key text is "ExtraUser" followed by a number n ("%d"; 0 when the rest is not a number);
// 0 for every other key.
std::int32_t ExtraUserNumber(const ZendalDataGuid& key);

// The place of an account among all accounts, from its key alone: "UserFactory" 0, "UserSubsidary" 1,
// "UserOEM" 2, "UserDistributor" 3, "UserAdministrator" 4, "User1" to "User5" 5 to 9,
// "UserTechSupport" 10, "ExtraUser" n n + 9; -1 for any other key. The visible window and the passing-on
// of rights go by this rank, never by where a record happens to stand in a loaded list.
std::int32_t AccountRank(const ZendalDataGuid& key);

// The built-in service and administration accounts ("UserFactory" to "UserAdministrator"), whose
// stored rights are passed on to the accounts ranked after them.
bool IsBuiltInAdministrationAccount(const ZendalDataGuid& key);
