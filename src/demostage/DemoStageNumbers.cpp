/*
 * Converts between numbers and text with to_chars and from_chars, which ignore the locale. The
 * parsers share the plus-sign handling and report failure as an empty optional.
 */
#include "DemoStageNumbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// from_chars takes no leading '+'; "%f" and "%d" do.
std::string_view WithoutPlus(std::string_view text) {
    // "+5" becomes "5", but "+-5" keeps its plus and so fails instead of being read as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+')
        return text.substr(1);
    return text;
}

} // namespace

std::string FormatNumberG12(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 12);
    // to_chars writes no terminating null, so the length comes from result.ptr.
    return std::string(buffer, result.ptr);
}

std::optional<float> ScanLeadingFloat(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && IsBlank(text[start]))
        ++start;
    const std::string_view number = WithoutPlus(text.substr(start));
    float value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars also accepts "inf" and "nan", hence the extra test. Text after the number is
    // ignored, so "12.5 N" gives 12.5.
    if (result.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<float> ParseWholeFloat(std::string_view text) {
    const std::string_view number = WithoutPlus(text);
    float value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // The end pointer must reach the end of the text: "12 " fails, and so does " 12", because
    // blanks are not skipped here.
    if (result.ec != std::errc() || result.ptr != number.data() + number.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> ParseWholeInteger(std::string_view text) {
    const std::string_view number = WithoutPlus(text);
    std::int64_t value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec != std::errc() || result.ptr != number.data() + number.size())
        return std::nullopt;
    return value;
}

std::int32_t TruncateToInt32(float value) {
    if (std::isnan(value))
        return 0;
    // A double holds both 32-bit limits exactly, while a float would round the upper one up to
    // 2147483648. -2.7 gives -2.
    const double truncated = std::trunc(static_cast<double>(value));
    if (truncated <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (truncated >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(truncated);
}
