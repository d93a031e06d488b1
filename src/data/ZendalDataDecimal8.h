#pragma once

#include "ZendalData.h"
#include "ZendalDataGuid.h"

// A double with the key of its unit (empty unless set); its text is "%14.12lf" (1.5 is
// "1.500000000000"), and a typed text takes its first comma as the decimal point.
class ZendalDataDecimal8 : public ZendalData {
public:
    explicit ZendalDataDecimal8(double value = 0.0) : m_value(value) {}

    bool toBool() const override;
    void fromBool(bool value) override;
    // Truncates toward zero; beyond the 32-bit range the answer holds at the nearest limit.
    std::int32_t toInt() const override;
    void fromInt(std::int32_t value) override;
    double toDouble() const override;
    void setDouble(double value) override;

    // A narrow text has no comma step, so "3,25" reads as 3; answers the items read (0 or 1).
    int fromNarrowString(const std::string& text) override;
    std::wstring toWideString() const override;
    void fromWideString(const std::wstring& text) override;

    std::wstring typeName() const override;

    // Unit
    virtual ZendalDataGuid unitKey() const;
    virtual void setUnitKey(const ZendalDataGuid& key);

private:
    int storeText(const std::wstring& text);

    double m_value = 0.0;
    ZendalDataGuid m_unitKey;
};
