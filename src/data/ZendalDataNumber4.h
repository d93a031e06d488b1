#pragma once

#include "ZendalData.h"

// A 32-bit signed integer; its texts are "%d".
class ZendalDataNumber4 : public ZendalData {
public:
    ZendalDataNumber4() = default;
    explicit ZendalDataNumber4(std::int32_t value) : m_value(value) {}
    ZendalDataNumber4(const ZendalDataNumber4&) = default;
    ZendalDataNumber4& operator=(const ZendalDataNumber4&) = default;

    bool toBool() const override;
    void fromBool(bool value) override;
    // In line: a field's kind is asked at every solve of a kept coefficient.
    std::int32_t toInt() const override { return m_value; }
    void fromInt(std::int32_t value) override;
    double toDouble() const override;
    // Truncates toward zero; beyond the 32-bit range the value holds at the nearest limit.
    void setDouble(double value) override;

    // A text that does not start with a number stores 0; fromNarrowString answers the items read (0 or 1).
    int fromNarrowString(const std::string& text) override;
    std::wstring toWideString() const override;
    void fromWideString(const std::wstring& text) override;

    std::wstring typeName() const override;

private:
    // 1 when the text started with a number.
    int storeText(const std::wstring& text);

    std::int32_t m_value = 0;
};
