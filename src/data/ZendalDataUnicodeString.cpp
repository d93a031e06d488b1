/*
 * Keeps the text as its only state: number getters parse it afresh on every call, and number
 * setters replace it with formatted text.
 */
#include "ZendalDataUnicodeString.h"

#include "WideTextFormat.h"

bool ZendalDataUnicodeString::toBool() const {
    std::int32_t number = 0;
    // A text that is not a number, such as "true", counts as false.
    return ScanWideInt32(m_text, number) && number != 0;
}

void ZendalDataUnicodeString::fromBool(bool value) {
    AssignWideDecimal(m_text, value ? 1 : 0);
}

std::int32_t ZendalDataUnicodeString::toInt() const {
    std::int32_t number = 0;
    return ScanWideInt32(m_text, number) ? number : 0;
}

void ZendalDataUnicodeString::fromInt(std::int32_t value) {
    AssignWideDecimal(m_text, value);
}

double ZendalDataUnicodeString::toDouble() const {
    double number = 0.0;
    if (ReadPlainDecimal(m_text, true, number))
        return number;
    // Reached only when the plain reader refuses the text; the first comma then becomes a point,
    // as in "1,5" to "1.5".
    return ScanWideDouble(FirstCommaToPoint(m_text), number) ? number : 0.0;
}

void ZendalDataUnicodeString::setDouble(double value) {
    // Twelve decimals are kept, so 1.5 becomes "1.500000000000" and 1e-13 is stored as zero.
    AssignWideFixed(m_text, value, 14, 12);
}

std::wstring ZendalDataUnicodeString::toWideString() const {
    return m_text;
}

void ZendalDataUnicodeString::fromWideString(const std::wstring& text) {
    m_text = text;
}

std::wstring ZendalDataUnicodeString::typeName() const {
    return L"string";
}

std::int64_t ZendalDataUnicodeString::toInt64() const {
    std::int64_t number = 0;
    return ScanWideInt64(m_text, number) ? number : 0;
}

void ZendalDataUnicodeString::fromInt64(std::int64_t value) {
    AssignWideDecimal(m_text, value);
}
