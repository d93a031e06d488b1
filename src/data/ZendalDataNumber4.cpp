/*
 * Holds one 32-bit integer and converts it to and from flags, doubles and text, with both text
 * readers sharing storeText.
 */
#include "ZendalDataNumber4.h"

#include "WideTextFormat.h"
#include "ZendalNumberConversion.h"
#include "ZendiTextConversion.h"

bool ZendalDataNumber4::toBool() const {
    return m_value != 0;
}

void ZendalDataNumber4::fromBool(bool value) {
    m_value = value ? 1 : 0;
}

void ZendalDataNumber4::fromInt(std::int32_t value) {
    m_value = value;
}

double ZendalDataNumber4::toDouble() const {
    return m_value;
}

void ZendalDataNumber4::setDouble(double value) {
    // By the header's rule -2.9 becomes -2 and 3e9 becomes 2147483647; a plain cast of the latter
    // would be undefined in C++.
    m_value = Vantrel::Data::TruncateToward0<std::int32_t>(value);
}

int ZendalDataNumber4::fromNarrowString(const std::string& text) {
    return storeText(Vantrel::Text::FromUtf8(text));
}

std::wstring ZendalDataNumber4::toWideString() const {
    return FormatWideText(L"%d", static_cast<int>(m_value));
}

void ZendalDataNumber4::fromWideString(const std::wstring& text) {
    storeText(text);
}

std::wstring ZendalDataNumber4::typeName() const {
    return L"number";
}

int ZendalDataNumber4::storeText(const std::wstring& text) {
    std::int32_t number = 0;
    const bool read = ScanWideInt32(text, number);
    // A failed read overwrites the earlier value with 0, and fromWideString drops the result that
    // would tell it from a real 0.
    m_value = read ? number : 0;
    return read ? 1 : 0;
}
