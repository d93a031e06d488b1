/*
 * Keeps a truth value as 0 or 1: each setter reduces its input to one of the two, so the getters
 * can hand out m_value as it is.
 */
#include "ZendalDataBoolean1.h"

#include "WideTextFormat.h"
#include "ZendiTextConversion.h"

bool ZendalDataBoolean1::toBool() const {
    return m_value != 0;
}

void ZendalDataBoolean1::fromBool(bool value) {
    m_value = value ? 1 : 0;
}

std::int32_t ZendalDataBoolean1::toInt() const {
    return m_value;
}

void ZendalDataBoolean1::fromInt(std::int32_t value) {
    m_value = value != 0 ? 1 : 0;
}

double ZendalDataBoolean1::toDouble() const {
    return m_value;
}

void ZendalDataBoolean1::setDouble(double value) {
    // Minus zero gives 0; NaN gives 1, since it compares unequal to zero.
    m_value = value != 0.0 ? 1 : 0;
}

int ZendalDataBoolean1::fromNarrowString(const std::string& text) {
    fromWideString(Vantrel::Text::FromUtf8(text));
    return m_value;
}

std::wstring ZendalDataBoolean1::toWideString() const {
    return FormatWideText(L"%d", static_cast<int>(m_value));
}

void ZendalDataBoolean1::fromWideString(const std::wstring& text) {
    std::int32_t number = 0;
    // A text without a number replaces the old value with 0; "-3" gives 1.
    m_value = ScanWideInt32(text, number) && number != 0 ? 1 : 0;
}

std::wstring ZendalDataBoolean1::typeName() const {
    return L"number";
}
