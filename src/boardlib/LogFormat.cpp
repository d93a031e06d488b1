/*
 * Numbers become log text through std::to_chars, which ignores the locale; one template owns the
 * buffer and each format picks its options.
 */
#include "LogFormat.h"

#include <charconv>

namespace Vantrel::Board {

namespace {

template <class... Options> std::string Chars(Options... options) {
    // The longest fixed text, a negative double near 1.8e308, takes 317 characters: sign, 309
    // digits, point and six decimals.
    char text[400] = {};
    const auto result = std::to_chars(text, text + sizeof text, options...);
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string();
}

} // namespace

std::string FormatG12(double value) {
    return Chars(value, std::chars_format::general, 12);
}

std::string FormatFixed6(double value) {
    return Chars(value, std::chars_format::fixed, 6);
}

std::string FormatHex(std::uint32_t value, int digits) {
    std::string text = Chars(value, 16);
    for (char& c : text) {
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
    }
    // FormatHex(0x1F, 4) gives 001F; text already long enough stays whole.
    if (static_cast<int>(text.size()) < digits)
        text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
    return text;
}

} // namespace Vantrel::Board
