#pragma once

// Keys of the fixed choice lists that the stand records name in their fields' `listId`.
namespace StandChoiceLists {

// "No", "Yes".
inline constexpr const wchar_t* kYesNo = L"FF26557B-8383-4E66-B422-656FFDD7EAEB";
// "IOUnused", "IOInput", "IOOutput".
inline constexpr const wchar_t* kIOInput = L"ListIOInput";
// "IOWakeupLow", "IOWakeupHigh".
inline constexpr const wchar_t* kIOWakeup = L"ListIOWakeup";
// Which loads are exported with a minus sign.
inline constexpr const wchar_t* kNegativeLoad = L"ListIdNegativeLoad";
// The keys of the load-cell catalogue.
inline constexpr const wchar_t* kLoadCell = L"ListLoadCell";

} // namespace StandChoiceLists
