#pragma once

#include <cstddef>
#include <string>

// The number texts every formatter shares. A resolution is a text such as "0.001": the decimals shown
// are its digits after the first point or comma, and values are rounded to its value. All are pure
// functions of their arguments, in the "C" locale.

// Digits after the first "." or ","; other characters are skipped ("0.00.01" gives 4).
int CountDecimals(const std::wstring& text);

// The resolution of n decimals, printed "%<n+2>.<n>f": 3 gives "0.001", 0 gives " 1". A negative count
// counts as 0.
std::wstring FormatWithDecimals(int decimals);

// floor(|x| / s + 0.500000001) x s with the sign of x kept (so -0 gives +0). A resolution that is not a
// positive finite number leaves the value unrounded.
double RoundToResolution(double value, double resolution);

// Engineering notation: the value scaled by a power of ten in steps of three, rounded to the resolution,
// printed with its decimals and followed by "e<exponent>" unless the exponent is 0.
std::wstring EngineeringText(double value, const std::wstring& resolutionText, bool commaRadix);

// Puts the chosen decimal separator in place of the other one, and drops the minus sign of a text
// that shows only zeros ("-0.00" is shown as "0.00").
void ApplyRadix(std::wstring& text, bool commaRadix);
// The same on an ASCII text in place; its new length.
std::size_t ApplyRadix(char* text, std::size_t length, bool commaRadix);

// Degrees from a degrees-minutes-seconds text of whole numbers ("12.30.05", "12\u00B030'05\"").
double ParseDms(const std::wstring& text);

// An angle in radians as degrees, minutes and whole seconds, rounded to the resolution in degrees:
// dotted "45.00.00" or "45\u00B000'00\"".
std::wstring FormatDms(double angle, double resolution, bool dotted);
