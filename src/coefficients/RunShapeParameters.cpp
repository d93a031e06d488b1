/*
 * Looks up shape values by exact key and compares wide strings without regard to case, through a
 * fixed letter mapping that ignores the locale.
 */
#include "RunShapeParameters.h"

std::optional<double> FindShapeParameter(const RunShapeParameters& shape, const std::wstring& name) {
    // The first match wins if a key occurs twice.
    for (const auto& [key, value] : shape)
        if (key == name)
            return value;
    return std::nullopt;
}

wchar_t UpperCaseUnit(wchar_t unit) {
    if (unit >= L'a' && unit <= L'z')
        return static_cast<wchar_t>(unit - (L'a' - L'A'));
    // Latin-1 lower-case letters sit 0x20 above their capitals, except the division sign.
    if (unit >= 0xE0 && unit <= 0xFE && unit != 0xF7)
        return static_cast<wchar_t>(unit - 0x20);
    // Everything else stays as it is, including 0xDF and 0xFF, whose capitals lie outside Latin-1.
    return unit;
}

bool EqualsNoCase(const std::wstring& first, const std::wstring& second) {
    // Equal lengths also make the shared index below valid for both strings.
    if (first.size() != second.size())
        return false;
    for (std::size_t i = 0; i < first.size(); ++i)
        if (UpperCaseUnit(first[i]) != UpperCaseUnit(second[i]))
            return false;
    return true;
}
