/*
 * Holds a double and converts it to and from the other kinds of value. Both text setters end in
 * storeText, but only the wide one turns a comma into a point first, so a wide "3,25" gives 3.25.
 * The unit key is kept beside the number, and no conversion uses it.
 */
#include "ZendalDataDecimal8.h"

#include "WideTextFormat.h"
#include "ZendalNumberConversion.h"
#include "ZendiTextConversion.h"

bool ZendalDataDecimal8::toBool() const {
    return m_value != 0.0;
}

void ZendalDataDecimal8::fromBool(bool value) {
    m_value = value ? 1.0 : 0.0;
}

std::int32_t ZendalDataDecimal8::toInt() const {
    return Vantrel::Data::TruncateToward0<std::int32_t>(m_value);
}

void ZendalDataDecimal8::fromInt(std::int32_t value) {
    m_value = value;
}

double ZendalDataDecimal8::toDouble() const {
    return m_value;
}

void ZendalDataDecimal8::setDouble(double value) {
    m_value = value;
}

int ZendalDataDecimal8::fromNarrowString(const std::string& text) {
    return storeText(Vantrel::Text::FromUtf8(text));
}

std::wstring ZendalDataDecimal8::toWideString() const {
    // 14 is only the least width: 123.5 takes 16 characters, "123.500000000000".
    return FormatWideText(L"%14.12lf", m_value);
}

void ZendalDataDecimal8::fromWideString(const std::wstring& text) {
    storeText(FirstCommaToPoint(text));
}

std::wstring ZendalDataDecimal8::typeName() const {
    return L"decimal";
}

ZendalDataGuid ZendalDataDecimal8::unitKey() const {
    return m_unitKey;
}

void ZendalDataDecimal8::setUnitKey(const ZendalDataGuid& key) {
    m_unitKey = key;
}

int ZendalDataDecimal8::storeText(const std::wstring& text) {
    double number = 0.0;
    const bool read = ScanWideDouble(text, number);
    // A failed read stores 0.0 instead of keeping the old number; only the returned 0 tells it
    // from a typed zero.
    m_value = read ? number : 0.0;
    return read ? 1 : 0;
}
