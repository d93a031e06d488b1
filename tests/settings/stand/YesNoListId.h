#pragma once

#include <string>

// The choice list a yes/no setting names.
inline const std::wstring kYesNo = L"FF26557B-8383-4E66-B422-656FFDD7EAEB";
