/*
 * Shortens the printed number from its end, working on its own copy.
 */
#include "TrimTrailingZeros.h"

std::wstring TrimTrailingZeros(std::wstring text) {
    if (text.find(L'.') == std::wstring::npos)
        return text;
    const std::size_t kept = text.find_last_not_of(L'0');
    if (kept == std::wstring::npos)
        return text;
    text.erase(kept + 1);
    if (text.back() == L'.')
        text.pop_back();
    // ".000" loses all its characters, so "0" stands in.
    return text.empty() ? std::wstring(L"0") : text;
}
