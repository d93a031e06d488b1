#pragma once

#include "ZendalDataUnicodeString.h"

// A text line of a record form: validate trims it (when asked) and checks that it is present. The two
// limits travel with the value for its editor; validate does not consult them.
class ZendalDataUnicodeStringWithValidation : public ZendalDataUnicodeString {
public:
    ZendalDataUnicodeStringWithValidation(std::wstring text, bool emptyAccepted, bool textRequired, bool trim,
                                          double lowerLimit, double upperLimit);

    bool validate() override;
    std::wstring typeName() const override;

    bool emptyAccepted() const { return m_emptyAccepted; }
    bool textRequired() const { return m_textRequired; }
    bool trim() const { return m_trim; }
    double lowerLimit() const { return m_lowerLimit; }
    double upperLimit() const { return m_upperLimit; }

private:
    bool m_emptyAccepted;
    bool m_textRequired;
    bool m_trim;
    double m_lowerLimit;
    double m_upperLimit;
};
