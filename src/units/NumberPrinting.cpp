/*
 * Prints and reads numbers without regard to the locale. Printing lets std::to_chars make ASCII
 * digits in a local or caller's buffer, then pads them to the field width. Reading first tries
 * ReadDecimal, which works on a narrow copy of the text; where that declines, the slower wide
 * scanner decides. The two public readers differ in whether the first comma counts as the decimal
 * point.
 */
#include "NumberPrinting.h"

#include "WideTextFormat.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <cwctype>
#include <system_error>
#include <vector>

namespace Vantrel::Units {

namespace {

// Enough for every double in fixed notation with up to 40 decimals.
constexpr std::size_t kStackDigits = 360;

// Pads on the left to the width; a longer text is appended whole. Zeros go between the sign and
// the digits: "-1.50" at width 8 becomes "-0001.50".
void AppendPadded(std::wstring& text, const char* digits, std::size_t length, int width, bool zeroPad) {
    const std::size_t wanted = width > 0 ? static_cast<std::size_t>(width) : 0;
    const std::size_t padding = length < wanted ? wanted - length : 0;
    const bool hasSign = length > 0 && (digits[0] == '-' || digits[0] == '+');
    // False for "inf" and "nan", with or without a sign, so these are padded with blanks even when
    // zeros are asked for.
    const bool numeric = length > static_cast<std::size_t>(hasSign) && digits[hasSign ? 1 : 0] >= '0' &&
                         digits[hasSign ? 1 : 0] <= '9';
    std::size_t start = 0;
    if (zeroPad && numeric) {
        if (hasSign) {
            text.push_back(static_cast<wchar_t>(digits[0]));
            start = 1;
        }
        text.append(padding, L'0');
    } else {
        text.append(padding, L' ');
    }
    for (std::size_t i = start; i < length; ++i)
        text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(digits[i])));
}

// The narrow ASCII prefix of a text, up to the first character that cannot be part of a number.
std::size_t NarrowPrefix(const std::wstring& text, std::size_t from, char* out, std::size_t capacity) {
    std::size_t length = 0;
    for (std::size_t i = from; i < text.size() && length < capacity; ++i) {
        const wchar_t c = text[i];
        // A zero character ends the prefix too, and the range check keeps the cast to char
        // lossless.
        if (c <= 0 || c > 127)
            break;
        out[length++] = static_cast<char>(c);
    }
    return length;
}

// strtod's rule for a decimal number at the start of the text, optionally with the first comma read as
// the point; false where only the scanner knows (hexadecimal forms, overflow, very long texts).
bool ReadDecimal(const std::wstring& text, bool firstCommaIsPoint, double& value) {
    std::size_t i = 0;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i])))
        ++i;
    bool negative = false;
    // The sign is taken off here because std::from_chars accepts no leading plus.
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    char narrow[128];
    const std::size_t length = NarrowPrefix(text, i, narrow, sizeof narrow);
    if (firstCommaIsPoint) {
        // The comma is searched in the whole text, so its place is shifted by i to index the
        // narrow copy. A comma before the number or past the copied prefix changes nothing.
        const std::size_t comma = text.find(L',');
        if (comma != std::wstring::npos && comma >= i && comma - i < length)
            narrow[comma - i] = '.';
    }
    // A full buffer may have cut the number short, so the scanner gets the whole text instead.
    if (length == sizeof narrow ||
        (length >= 2 && narrow[0] == '0' && (narrow[1] == 'x' || narrow[1] == 'X')))
        return false;
    // A second sign means there is no number. Without this check "+-5" would read as -5, since
    // std::from_chars accepts a minus itself.
    if (length == 0 || narrow[0] == '-' || narrow[0] == '+') {
        value = 0.0;
        return true;
    }
    double parsed = 0.0;
    const std::from_chars_result result = std::from_chars(narrow, narrow + length, parsed);
    if (result.ec == std::errc::result_out_of_range)
        return false;
    // Text after the number is ignored, so "12.5 kN" gives 12.5, and a text that starts with no
    // number gives 0.
    value = result.ec == std::errc() ? (negative ? -parsed : parsed) : 0.0;
    return true;
}

} // namespace

void AppendFixed(std::wstring& text, double value, int width, int precision, bool zeroPad) {
    if (precision < 0)
        precision = 0;
    char digits[kStackDigits];
    std::to_chars_result result =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, precision);
    if (result.ec == std::errc()) {
        AppendPadded(text, digits, static_cast<std::size_t>(result.ptr - digits), width, zeroPad);
        return;
    }
    // The largest double has 309 digits before the point, so 360 characters beyond the decimals
    // leave room for the sign and the point as well.
    std::vector<char> longer(static_cast<std::size_t>(precision) + kStackDigits);
    result = std::to_chars(longer.data(), longer.data() + longer.size(), value, std::chars_format::fixed,
                           precision);
    if (result.ec == std::errc())
        AppendPadded(text, longer.data(), static_cast<std::size_t>(result.ptr - longer.data()), width,
                     zeroPad);
}

std::size_t PrintFixed(char* out, std::size_t capacity, double value, int width, int precision) {
    const std::to_chars_result result =
        std::to_chars(out, out + capacity, value, std::chars_format::fixed, precision < 0 ? 0 : precision);
    if (result.ec != std::errc())
        return 0;
    const std::size_t length = static_cast<std::size_t>(result.ptr - out);
    const std::size_t wanted = width > 0 ? static_cast<std::size_t>(width) : 0;
    if (length >= wanted)
        return length;
    // The digits fit but the padded field does not. Leaving here keeps the move below inside the
    // buffer, though out already holds the unpadded digits.
    if (wanted > capacity)
        return 0;
    // Blanks before, as printf pads a field without the zero flag.
    std::memmove(out + (wanted - length), out, length);
    std::memset(out, ' ', wanted - length);
    return wanted;
}

void AppendInt(std::wstring& text, long long value, int width, bool zeroPad) {
    // The longest long long takes 20 characters with its sign, so this conversion cannot run out
    // of room.
    char digits[32];
    const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
    AppendPadded(text, digits, static_cast<std::size_t>(result.ptr - digits), width, zeroPad);
}

double ReadNumberText(const std::wstring& text) {
    double value = 0.0;
    if (ReadDecimal(text, true, value))
        return value;
    // The scanner knows no comma rule, so the first comma is turned into a point before it sees
    // the text.
    return ScanWideDouble(FirstCommaToPoint(text), value) ? value : 0.0;
}

// Commas stay as they are and end the number: "1,5" gives 1 here but 1.5 from ReadNumberText.
double ReadLeadingNumber(const std::wstring& text) {
    double value = 0.0;
    if (ReadDecimal(text, false, value))
        return value;
    return ScanWideDouble(text, value) ? value : 0.0;
}

} // namespace Vantrel::Units
