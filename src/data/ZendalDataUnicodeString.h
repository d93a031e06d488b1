#pragma once

#include "ZendalData.h"

#include <string>
#include <utility>

// A wide text that also reads and writes numbers as their texts: "%d", "%14.12lf" (a typed double
// takes its first comma as the decimal point) and decimal 64-bit integers. A narrow text is not taken.
class ZendalDataUnicodeString : public ZendalData {
public:
    ZendalDataUnicodeString() = default;
    explicit ZendalDataUnicodeString(std::wstring text) : m_text(std::move(text)) {}

    bool toBool() const override;
    void fromBool(bool value) override;
    std::int32_t toInt() const override;
    void fromInt(std::int32_t value) override;
    double toDouble() const override;
    void setDouble(double value) override;

    std::wstring toWideString() const override;
    void fromWideString(const std::wstring& text) override;

    std::wstring typeName() const override;

    // 64-bit access
    virtual std::int64_t toInt64() const;
    virtual void fromInt64(std::int64_t value);

protected:
    std::wstring m_text;
};
