/*
 * Builds the stored record of one load cell's deflection and turns its numbers into text. The
 * constructor passes distance and force through storedNumberText, which writes the shortest exact
 * decimal text and then pads it with zeros.
 */
#include "DeflectionSettings.h"

#include "StandChoiceLists.h"

#include <charconv>
#include <cmath>
#include <cstddef>

namespace {

constexpr std::size_t kLeastDecimals = 6;

} // namespace

DeflectionSettings::DeflectionSettings(const ZendalDataGuid& id, const std::wstring& serialNumber,
                                       bool enabled, double distance, double force) {
    addField(L"cId", id.toWideString(), 0);
    addField(L"LoadCellSerialNumber", serialNumber, 1, 10, 0, 0);
    addField(L"EnabledFlagDeflection", enabled ? L"Yes" : L"No", 5, StandChoiceLists::kYesNo);
    addField(L"DeflectionDistance", storedNumberText(distance), 1, 10, 2, 0);
    addField(L"DeflectionForce", storedNumberText(force), 1, 10, 1, 0);
}

std::wstring DeflectionSettings::storedNumberText(double value) {
    // The shortest fixed-point text that reads back as the same double ("C" locale by definition).
    char digits[400];
    // Fixed notation writes all zeros out: the largest double has 309 digits and the tiniest need
    // fewer than 330 characters, so the buffer is long enough.
    const std::to_chars_result written =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    std::wstring text(digits, written.ec == std::errc() ? written.ptr : digits);
    // Infinity and NaN come out as words, which must not get a point and zeros.
    if (!std::isfinite(value))
        return text;
    std::size_t point = text.find(L'.');
    // A whole number has no point yet: 12 gives "12", then "12.", and the padding makes
    // "12.000000".
    if (point == std::wstring::npos) {
        point = text.size();
        text += L'.';
    }
    const std::size_t decimals = text.size() - point - 1;
    // Only short texts are padded: 0.5 has one decimal and gets five zeros, while 0.00000025 has
    // eight and stays as it is.
    if (decimals < kLeastDecimals)
        text.append(kLeastDecimals - decimals, L'0');
    return text;
}
