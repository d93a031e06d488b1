#pragma once

#include "ZendalData.h"

// A 64-bit signed integer; its texts are "%lld". It has no 32-bit view: toInt answers 0 and fromInt
// is ignored, so a 64-bit count is never cut to 32 bits unnoticed.
class ZendalDataNumber8 : public ZendalData {
public:
    explicit ZendalDataNumber8(std::int64_t value = 0) : m_value(value) {}

    bool toBool() const override;
    void fromBool(bool value) override;
    double toDouble() const override;
    // Truncates toward zero; beyond the 64-bit range the value holds at the nearest limit.
    void setDouble(double value) override;

    // A text that does not start with a number stores 0; fromNarrowString answers the items read (0 or 1).
    int fromNarrowString(const std::string& text) override;
    std::wstring toWideString() const override;
    void fromWideString(const std::wstring& text) override;

    std::wstring typeName() const override;

    // 64-bit access
    virtual std::int64_t toInt64() const;
    virtual void fromInt64(std::int64_t value);

private:
    int storeText(const std::wstring& text);

    std::int64_t m_value = 0;
};
