#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// printf and scanf over wide text, always in the "C" locale: values are stored and exchanged as texts
// with a decimal point, whatever locale the user runs under.

// Formats like the standard wide printf into `buffer` (capacity in characters, terminating zero
// included); the number of characters written, or -1 when the text does not fit or cannot be made.
int FormatWideString(wchar_t* buffer, std::size_t capacity, const wchar_t* format, ...);

// The standard wide scanf over `text`; the number of items read (0 when nothing matched, also at the
// end of the text).
int ScanWideText(const wchar_t* text, const wchar_t* format, ...);

// FormatWideString into a text of whatever length the result needs; empty when formatting fails.
std::wstring FormatWideText(const wchar_t* format, ...);

// The text FormatWideText(L"%lld", value) makes, written over `text` in place: values are set at every
// computation of a run's results, where the printf machinery costs more than the rest of the work.
void AssignWideDecimal(std::wstring& text, std::int64_t value);
// The text FormatWideText(L"%*.*lf", width, decimals, value) makes, written over `text` in place. A
// finite value is rounded as the standard printf rounds it (exactly, ties to even).
void AssignWideFixed(std::wstring& text, double value, int width, int decimals);

// The single conversions the value types use, each true when a number was read. "%d" is scanned as a
// 64-bit number and held to the 32-bit range, so an over-long number never wraps to another value.
bool ScanWideInt32(const std::wstring& text, std::int32_t& value);
bool ScanWideInt64(const std::wstring& text, std::int64_t& value);
bool ScanWideDouble(const std::wstring& text, double& value);

// Typed numbers take the first comma as the decimal point.
std::wstring FirstCommaToPoint(std::wstring text);

// The plain decimal most number texts are: a sign, digits and at most one point, nothing else (with
// commaIsPoint the first comma stands for the point). Read to the same double as the scan reads it, but
// without it; false, the value untouched, for any other text, which is then the scan's to read. A
// float is rounded once from the decimal, as strtof and the streams round it.
bool ReadPlainDecimal(std::wstring_view text, bool commaIsPoint, double& value);
bool ReadPlainDecimal(std::wstring_view text, bool commaIsPoint, float& value);
