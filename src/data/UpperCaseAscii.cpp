/*
 * One template serves wide and narrow text, shifting the letters by plain arithmetic without
 * asking the locale.
 */
#include "UpperCaseAscii.h"

#include <utility>

namespace {

template <class Text> Text UpperCasedAscii(Text text) {
    using Char = typename Text::value_type;
    // Changes the copy passed by value.
    for (Char& c : text)
        if (c >= Char('a') && c <= Char('z'))
            c = static_cast<Char>(c - Char('a') + Char('A'));
    return text;
}

} // namespace

std::wstring UpperCaseAscii(std::wstring text) {
    return UpperCasedAscii(std::move(text));
}

std::string UpperCaseAscii(std::string text) {
    return UpperCasedAscii(std::move(text));
}
