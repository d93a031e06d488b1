#pragma once

#include <cstddef>
#include <string>

// The few printf conversions the formatters use, written with std::to_chars so they are the same in
// every locale and cost no format parsing: the digits are exactly those of printf in the "C" locale.
namespace Vantrel::Units {

// printf "%<width>.<precision>f" (with zeroPad: "%0<width>.<precision>f"), appended to the text.
void AppendFixed(std::wstring& text, double value, int width, int precision, bool zeroPad = false);
// printf "%<width>.<precision>f" as ASCII into `out`, for texts built in bulk: its length, 0 when the
// text does not fit `capacity` (AppendFixed writes those).
std::size_t PrintFixed(char* out, std::size_t capacity, double value, int width, int precision);

// printf "%<width>d" (with zeroPad: "%0<width>d"), appended to the text.
void AppendInt(std::wstring& text, long long value, int width = 0, bool zeroPad = false);

// A text read as a number by the rule of the typed values: leading blanks skipped, the first comma
// taken as the decimal point, the longest number at the start read, 0 when there is none.
double ReadNumberText(const std::wstring& text);

// The number at the start of the text, with "." as the only decimal point; 0 when there is none.
double ReadLeadingNumber(const std::wstring& text);

} // namespace Vantrel::Units
