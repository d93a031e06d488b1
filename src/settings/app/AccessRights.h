#pragma once

#include "ZendalDataGuid.h"

#include <string>
#include <vector>

class ZendalSecurityUser;

inline constexpr const wchar_t* kAccessReadWrite = L"AccessReadWrite";
inline constexpr const wchar_t* kAccessNone = L"AccessNone";

// The fourteen feature keys that carry an access right, in the order they are added to an account;
// built once and kept.
const std::vector<ZendalDataGuid>& AccessRightFeatureKeys();

// Adds every right the account lacks, granted ("AccessReadWrite", control type 0).
void AddMissingAccessRights(ZendalSecurityUser& user);

// Whether the account holds the right: "UserFactory" holds every right; any other account holds it when
// it has the right's field and its value is not "AccessNone".
bool UserHasAccess(ZendalSecurityUser& user, const ZendalDataGuid& right);

// The same for the logged-in account of ZendalSecurityManager; without one it throws BaseException
// "operator->() NULL PTR".
bool CurrentUserHasAccess(const ZendalDataGuid& right);
