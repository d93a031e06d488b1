#include "ZendiXMLEscape.h"

std::wstring EscapeLessThanAndAmpersand(std::wstring_view text) {
    if (text.find_first_of(L"<&") == std::wstring_view::npos)
        return std::wstring(text);
    std::wstring escaped;
    escaped.reserve(text.size() + 16);
    for (const wchar_t c : text) {
        if (c == L'<')
            escaped += L"&lt;";
        else if (c == L'&')
            escaped += L"&amp;";
        else
            escaped += c;
    }
    return escaped;
}
