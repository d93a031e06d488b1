/*
 * Turns reserved XML characters into entity references: one function builds a new string, the
 * other adds to a line the caller is still building.
 */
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

void AppendEscaped(std::wstring& line, std::wstring_view text) {
    // The stretches between entities go in whole: most cells have none.
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t* entity = nullptr;
        switch (text[i]) {
        case L'"': entity = L"&quot;"; break;
        case L'&': entity = L"&amp;"; break;
        case L'\'': entity = L"&apos;"; break;
        case L'<': entity = L"&lt;"; break;
        case L'>': entity = L"&gt;"; break;
        default: continue;
        }
        // For a"b the quote at i = 1 appends "a", then its entity, and plain becomes 2.
        line.append(text.substr(plain, i - plain));
        line += entity;
        plain = i + 1;
    }
    // Without any entity plain is still 0 and the whole text goes in here; after an escaped last
    // character this adds nothing.
    line.append(text.substr(plain));
}
