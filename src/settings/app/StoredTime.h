#pragma once

#include <cstdint>
#include <string>

// A moment as stored in the settings file: the low and then the high 32-bit word of the signed 64-bit
// count of seconds since 1970, each written as a signed decimal and each followed by ",". The time
// 2147483648 is "-2147483648,0,".
std::wstring FormatStoredTime(std::int64_t time);

// Reads a stored time text over `now`: the word before the first comma replaces the low word, the word
// before the second the high word; a word that is not a number counts as 0. A text without a comma
// answers `now`, one with a single comma replaces only its low word.
std::int64_t ParseDateFields(const std::wstring& text, std::int64_t now);
// The same over the current time (StoredTimeClock).
std::int64_t ParseDateFields(const std::wstring& text);

// Whole days from the stored time to `now`: the difference in seconds truncated to 32 bits, divided by
// 86400 toward zero (a moment in the future gives a negative count).
std::int32_t DaysSinceDate(const std::wstring& text, std::int64_t now);
