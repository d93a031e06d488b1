#pragma once

#include "ZendalEditingQuantity.h"

#include <optional>
#include <string>
#include <string_view>

// An angle, typed in degrees (or degrees, minutes and seconds) and stored in radians. Field kinds 6, 7.
class ZendalEditingAngle : public ZendalEditingQuantity {
public:
    explicit ZendalEditingAngle(const ZendalDataGuid& key);

    bool normalizeText(std::wstring& text) override;
    bool isAngleEditor() const override;

protected:
    std::wstring_view characterSet() const override;
    double readTyped(const std::wstring& typed) const override;
    std::optional<double> toStoredNumber(double typed) const override;
};
