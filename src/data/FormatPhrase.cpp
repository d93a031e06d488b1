/*
 * Copies the phrase in one pass and puts the values in as text, so their own percent signs are not
 * read again.
 */
#include "FormatPhrase.h"

std::wstring FormatPhrase(const std::wstring& format, std::initializer_list<std::wstring> values) {
    std::wstring text;
    auto next = values.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != L'%' || i + 1 == format.size()) {
            text += format[i];
            continue;
        }
        const std::size_t start = i;
        if (format[i + 1] == L'%') {
            text += L'%';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        // An "l" is skipped only when a character follows it.
        if (format[j] == L'l' && j + 1 < format.size())
            ++j;
        const wchar_t kind = format[j];
        if ((kind == L'd' || kind == L'i' || kind == L'u' || kind == L's') && next != values.end()) {
            text += *next++;
            i = j;
            continue;
        }
        // An unknown kind, or no value left: just the percent sign is copied, and the rest follows
        // as ordinary text.
        text += format[start];
    }
    return text;
}
