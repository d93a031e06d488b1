/*
 * Trims and judges a form's text line: validate changes the held text in place, when trimming is
 * asked for, and then decides by the two presence flags.
 */
#include "ZendalDataUnicodeStringWithValidation.h"

ZendalDataUnicodeStringWithValidation::ZendalDataUnicodeStringWithValidation(
    std::wstring text, bool emptyAccepted, bool textRequired, bool trim, double lowerLimit, double upperLimit)
    : ZendalDataUnicodeString(std::move(text)), m_emptyAccepted(emptyAccepted), m_textRequired(textRequired),
      m_trim(trim), m_lowerLimit(lowerLimit), m_upperLimit(upperLimit) {}

bool ZendalDataUnicodeStringWithValidation::validate() {
    if (m_trim) {
        constexpr const wchar_t* kBlanks = L" \t\r\n";
        // Text of blanks alone gives npos and becomes empty; "  ab " gives 2 and keeps 2
        // characters.
        const std::size_t first = m_text.find_first_not_of(kBlanks);
        if (first == std::wstring::npos)
            m_text.clear();
        else
            m_text = m_text.substr(first, m_text.find_last_not_of(kBlanks) - first + 1);
    }
    // Empty text passes only with emptyAccepted true and textRequired false.
    if (!m_emptyAccepted && m_text.empty())
        return false;
    if (!m_textRequired)
        return true;
    return !m_text.empty();
}

std::wstring ZendalDataUnicodeStringWithValidation::typeName() const {
    return L"stringWithValidation";
}
