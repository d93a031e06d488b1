#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Number text of the demonstration stage, always in the "C" locale whatever the user's locale.

// The "%.12g" form of a value.
std::string FormatNumberG12(double value);

// The leading number of a text read as "%f" does: blanks skipped, an optional sign, the longest number
// that fits. Nothing when no number starts the text, or when it is not a finite 32-bit float.
std::optional<float> ScanLeadingFloat(std::string_view text);

// The whole text as one finite 32-bit float (an optional sign, then a decimal number); else nothing.
std::optional<float> ParseWholeFloat(std::string_view text);

// The whole text as one decimal integer with an optional sign; else nothing.
std::optional<std::int64_t> ParseWholeInteger(std::string_view text);

// A float argument truncated towards zero as an integer argument; NaN gives 0 and values beyond the
// 32-bit range give its nearest end, so no argument reaches an undefined conversion.
std::int32_t TruncateToInt32(float value);
