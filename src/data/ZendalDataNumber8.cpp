/*
 * Holds one 64-bit integer, exact through toInt64, fromInt64 and text, but possibly rounded on the
 * way through a double.
 */
#include "ZendalDataNumber8.h"

#include "WideTextFormat.h"
#include "ZendalNumberConversion.h"
#include "ZendiTextConversion.h"

bool ZendalDataNumber8::toBool() const {
    return m_value != 0;
}

void ZendalDataNumber8::fromBool(bool value) {
    m_value = value ? 1 : 0;
}

double ZendalDataNumber8::toDouble() const {
    // Exact only up to 2^53 in magnitude: 9007199254740993 comes out as 9007199254740992.
    return static_cast<double>(m_value);
}

void ZendalDataNumber8::setDouble(double value) {
    m_value = Vantrel::Data::TruncateToward0<std::int64_t>(value);
}

int ZendalDataNumber8::fromNarrowString(const std::string& text) {
    return storeText(Vantrel::Text::FromUtf8(text));
}

std::wstring ZendalDataNumber8::toWideString() const {
    // std::int64_t may be long on some platforms, so the cast makes the argument match "%lld".
    return FormatWideText(L"%lld", static_cast<long long>(m_value));
}

void ZendalDataNumber8::fromWideString(const std::wstring& text) {
    storeText(text);
}

std::wstring ZendalDataNumber8::typeName() const {
    return L"number";
}

std::int64_t ZendalDataNumber8::toInt64() const {
    return m_value;
}

void ZendalDataNumber8::fromInt64(std::int64_t value) {
    m_value = value;
}

int ZendalDataNumber8::storeText(const std::wstring& text) {
    std::int64_t number = 0;
    const bool read = ScanWideInt64(text, number);
    // Unreadable text stores 0 instead of keeping the previous value; only the returned count
    // shows the difference.
    m_value = read ? number : 0;
    return read ? 1 : 0;
}
