#pragma once

#include "ZendalDataGuid.h"

#include <string>
#include <string_view>

// The rules the typed value editors share: their character sets, the normalisation variants of a typed
// text, the automatic sign, the "%14.12f" stored number texts and the display items they read.
namespace TypedEditorRules {

// The stored text of an empty quantity field.
inline constexpr std::wstring_view kUnsetText = L"1000000000000.0";
inline constexpr double kUnsetValue = 1e12;

inline constexpr std::wstring_view kC1 = L"1234567890-+,.";
inline constexpr std::wstring_view kC2 = L"1234567890-,.";
inline constexpr std::wstring_view kC3 = L"1234567890,.";
inline constexpr std::wstring_view kC4 = L"1234567890+,.";
inline constexpr std::wstring_view kC5 = L"1234567890,.-";
inline constexpr std::wstring_view kC6 = L"1234567890,.'\"-";
inline constexpr std::wstring_view kC7 = L"1234567890-+,.%";
inline constexpr std::wstring_view kC8 = L"1234567890,.:";
inline constexpr std::wstring_view kC9 = L"1234567890-+";
inline constexpr std::wstring_view kC10 =
    L"1234567890.,'\"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ _+=-/*^!()&|<>";
inline constexpr std::wstring_view kC11 =
    L"1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_- ";
inline constexpr std::wstring_view kC12 = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";
inline constexpr std::wstring_view kF1 =
    L"1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_-,.@ %";
inline constexpr std::wstring_view kF2 =
    L"1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_,.@ %";
inline constexpr std::wstring_view kF3 =
    L"1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_-,.@ ";
inline constexpr std::wstring_view kF4 =
    L"1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_,.@ ";
inline constexpr std::wstring_view kF5 =
    L"1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_,.:@ ";

// Whether every character of the text is in the set.
bool AllIn(const std::wstring& text, std::wstring_view set);

// Normalisation of a typed text; false refuses the text.
// N: one '.' at most; two minus signs cancel; a lone minus moves to the front.
bool NormalizeNumber(std::wstring& text);
// P: one '.' at most; the first minus moves to the front, further ones stay.
bool NormalizePercent(std::wstring& text);
// A: as N, with up to two '.' in the degrees-minutes-seconds format.
bool NormalizeAngle(std::wstring& text, bool degreesMinutesSeconds);
// T: at most two each of '.', ',' and ':'.
bool NormalizeTime(const std::wstring& text);
// W: no '.'.
bool NormalizeWhole(const std::wstring& text);

// Which sign modes an editor's automatic sign handles.
struct AutoSignVariant {
    bool handlesModes4And5 = false;
    bool percentStaysAlone = false;
};

// The text a character starts an empty edit text with: "-" in front for mode 2 (and 5 where handled).
// Sets autoSignDone when the sign rule was applied.
std::wstring AutoSignText(char16_t character, bool signAllowed, int signMode, AutoSignVariant variant,
                          bool& autoSignDone);

// printf "%14.12f" in the "C" locale.
std::wstring StoredNumberText(double value);
// A typed or stored text as a number: the first comma is the decimal point, no number gives 0.
double ReadNumber(const std::wstring& text);
bool IsUnsetOrEmpty(const std::wstring& storedText);

// The value text of an item of the current display-format notation.
std::wstring DisplayItem(const ZendalDataGuid& key);
// True when the display settings' height mode is the height-mode button, active or not.
bool IsDisplayHeightMode();
// The degrees-minutes-seconds angle format of the display settings.
bool IsAngleDms();

// Grams from a mass or weight typed in the unit of the setting (the inverse of the display factors);
// a key that is none of the four leaves the number unchanged, as the display does.
double ToGrams(double value, const std::wstring& unitKey, const wchar_t* pounds, const wchar_t* kilograms,
               const wchar_t* grams, const wchar_t* ounces);

} // namespace TypedEditorRules

// Seconds from a time text: "h:m:s", "m:s" or "s", each with an optional decimal fraction after '.' or
// ','; 0 when the text holds no digit, point or colon.
double ParseTimeText(const std::wstring& text);
