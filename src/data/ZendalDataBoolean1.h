#pragma once

#include "ZendalData.h"

// One byte, 0 or 1; its texts are "0" and "1".
class ZendalDataBoolean1 : public ZendalData {
public:
    explicit ZendalDataBoolean1(bool value = false) : m_value(value ? 1 : 0) {}

    bool toBool() const override;
    void fromBool(bool value) override;
    std::int32_t toInt() const override;
    void fromInt(std::int32_t value) override;
    double toDouble() const override;
    void setDouble(double value) override;

    // Any number read that is not zero counts as true; fromNarrowString answers the stored 0 or 1.
    int fromNarrowString(const std::string& text) override;
    std::wstring toWideString() const override;
    void fromWideString(const std::wstring& text) override;

    std::wstring typeName() const override;

private:
    std::uint8_t m_value = 0;
};
