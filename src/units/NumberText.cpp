/*
 * Turns numbers into display texts and back: decimal counts, rounding, engineering notation,
 * separators and degree texts. A resolution text plays two parts, its digits setting the decimals
 * printed and its value the step rounded to. EngineeringText shows the usual order: scale, round,
 * print with a point, and let ApplyRadix put in the separator last. The degree functions do their
 * own rounding and use no decimal separator.
 */
#include "NumberText.h"

#include "NumberPrinting.h"
#include "ZendalNumberConversion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using Vantrel::Data::TruncateToward0;
using Vantrel::Units::AppendFixed;
using Vantrel::Units::AppendInt;

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr wchar_t kDegreeSign = L'\u00B0';

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// Consecutive digits from i as a whole number (held as a double, so no length overflows).
double ReadDigits(const std::wstring& text, std::size_t& i) {
    // Moves i past the digits it reads; with no digit at i it gives 0 and leaves i where it was.
    double number = 0.0;
    while (i < text.size() && IsDigit(text[i])) {
        number = number * 10.0 + static_cast<double>(text[i] - L'0');
        ++i;
    }
    return number;
}

} // namespace

int CountDecimals(const std::wstring& text) {
    bool counting = false;
    int decimals = 0;
    for (const wchar_t c : text) {
        // A later separator does not restart the count, it is just skipped.
        if (c == L'.' || c == L',')
            counting = true;
        else if (counting && IsDigit(c))
            ++decimals;
    }
    return decimals;
}

std::wstring FormatWithDecimals(int decimals) {
    if (decimals < 0)
        decimals = 0;
    std::wstring text;
    AppendFixed(text, std::pow(10.0, -decimals), decimals + 2, decimals);
    return text;
}

double RoundToResolution(double value, double resolution) {
    // Written as a negated comparison so that NaN is caught along with zero and negative steps.
    if (!(resolution > 0.0) || !std::isfinite(resolution))
        return value;
    // The extra billionth lifts halves that the division leaves a hair too low. With a step of
    // 0.01, 1.234 is 123.4 steps, floored to 123 after the addition, and gives 1.23.
    const double rounded = std::floor(std::fabs(value) / resolution + 0.500000001) * resolution;
    return value < 0.0 ? -rounded : rounded;
}

std::wstring EngineeringText(double value, const std::wstring& resolutionText, bool commaRadix) {
    const int decimals = CountDecimals(resolutionText);
    int exponent = 0;
    // Zero has no logarithm, so it skips the scaling and prints without an exponent.
    if (value != 0.0) {
        int magnitude = TruncateToward0<int>(std::log10(std::fabs(value)));
        // Both the cast and the division cut toward 0, so values below 1 are moved down one group
        // of three. For 0.05 the logarithm -1.3 becomes -1, then -4, which gives exponent -3 and a
        // scaled value of 50.
        if (std::fabs(value) < 1.0)
            magnitude -= 3;
        exponent = (magnitude / 3) * 3;
        value /= std::pow(10.0, exponent);
    }
    const double resolution = Vantrel::Units::ReadLeadingNumber(resolutionText);
    // Rounding follows the scaling, so the resolution applies to the number before the "e": 12345
    // with "0.01" becomes 12.345 and prints as "12.35e3".
    const double rounded = RoundToResolution(value, resolution);

    std::wstring text;
    if (decimals < 1)
        AppendFixed(text, rounded, 1, 0);
    else
        AppendFixed(text, rounded, decimals + 2, decimals);
    if (exponent != 0) {
        text.push_back(L'e');
        AppendInt(text, exponent);
    }
    ApplyRadix(text, commaRadix);
    return text;
}

namespace {

// Swaps the separators in place and answers whether a minus sign stands before no digit 1 to 9.
template <class Char> bool SwapRadix(Char* text, std::size_t length, bool commaRadix) {
    bool nonZeroDigit = false;
    bool minus = false;
    for (std::size_t i = 0; i < length; ++i) {
        Char& c = text[i];
        if (commaRadix && c == '.')
            c = ',';
        else if (!commaRadix && c == ',')
            c = '.';
        // Digits of an exponent count as well, so the minus sign in "0e-3" is kept.
        nonZeroDigit = nonZeroDigit || (c >= '1' && c <= '9');
        minus = minus || c == '-';
    }
    return minus && !nonZeroDigit;
}

} // namespace

void ApplyRadix(std::wstring& text, bool commaRadix) {
    // A negative value rounded to zero still prints as "-0.00"; the sign can go only once the
    // whole text is known to show zeros.
    if (SwapRadix(text.data(), text.size(), commaRadix))
        std::erase(text, L'-');
}

std::size_t ApplyRadix(char* text, std::size_t length, bool commaRadix) {
    if (!SwapRadix(text, length, commaRadix))
        return length;
    // The characters close up in place and no terminator is written, so the caller must use the
    // returned length.
    char* const end = std::remove(text, text + length, '-');
    return static_cast<std::size_t>(end - text);
}

double ParseDms(const std::wstring& text) {
    std::size_t i = 0;
    // Skips whatever stands before the first digit or minus sign; a text with neither gives 0.
    while (i < text.size() && !IsDigit(text[i]) && text[i] != L'-')
        ++i;
    const bool negative = i < text.size() && text[i] == L'-';
    if (negative)
        ++i;
    const double degrees = ReadDigits(text, i);
    // Exactly one character, whatever it is, separates two fields. With two of them the middle
    // field reads as 0: "12. 30" gives 12 degrees, 0 minutes and 30 seconds.
    if (i < text.size())
        ++i;
    const double minutes = ReadDigits(text, i);
    double seconds = 0.0;
    if (i < text.size()) {
        ++i;
        seconds = ReadDigits(text, i);
    }
    // The result is in degrees, while FormatDms takes radians. "12.30.05" gives 12 + 0.5 +
    // 0.00139, about 12.50139.
    const double result = degrees + minutes / 60.0 + seconds / 3600.0;
    return negative ? -result : result;
}

std::wstring FormatDms(double angle, double resolution, bool dotted) {
    bool negative = angle < 0.0;
    const double magnitude = std::fabs(angle);
    // The resolution is in degrees and the angle in radians, so the step is converted first. It
    // must be above 0, as the next line divides by it.
    const double step = resolution * kRadiansPerDegree;
    const double steps = std::floor(magnitude / step + 0.500000001);
    // The millionth of a degree keeps exact multiples from falling just below a whole second.
    const double degrees = steps * step * 180.0 / std::numbers::pi + 0.000001;

    const int wholeDegrees = TruncateToward0<int>(std::floor(degrees));
    const double fraction = degrees - std::floor(degrees);
    // Each field is cut, not rounded, since the rounding to steps is already done. For 12.50139
    // the fraction 0.50139 gives 30 minutes, and the 0.00139 left over gives 5 seconds.
    const int minutes = TruncateToward0<int>(std::floor(fraction * 60.0));
    const int seconds = TruncateToward0<int>(std::floor((fraction - minutes / 60.0) * 3600.0));
    // An angle that rounds to zero must not show as "-0", so the sign is dropped once all three
    // fields are known.
    if (negative && wholeDegrees == 0 && minutes == 0 && seconds == 0)
        negative = false;

    std::wstring text;
    if (negative)
        text.push_back(L'-');
    AppendInt(text, wholeDegrees);
    text.push_back(dotted ? L'.' : kDegreeSign);
    AppendInt(text, minutes, 2, true);
    text.push_back(dotted ? L'.' : L'\'');
    AppendInt(text, seconds, 2, true);
    if (!dotted)
        text.push_back(L'"');
    return text;
}
