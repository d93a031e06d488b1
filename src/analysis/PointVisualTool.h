#pragma once

#include "CurveToolSupport.h"

#include <cstdint>
#include <string>

// Marks one point of the selected run's curve and reports the quantities there, one point coefficient
// each (all with one algorithm): where the curve reaches a bound, the offset yield, a slope line's
// crossing of a bound or of another slope line, or a point of an envelope. For the offset yield the
// operator drags the point along the horizontal axis and the drag becomes the percent offset. GUI
// thread only.
class PointVisualTool final : public WithFixedOffsetPlacing<VisualTool> {
public:
    PointVisualTool(CurvePosition position, bool addToDataStep, std::int32_t graphKind, const std::wstring& algorithm);

    std::wstring shortName() const override;
    // True without a coefficient; for the offset yield while it has a value.
    bool hasScopeStartIndex() const override;
    // Empty without a coefficient.
    std::wstring getTitleText() const override;
    void drawBody(Context& context, std::int32_t graphKind, std::int32_t pass) override;
    // A drag of the offset yield's point sets the percent offset on every coefficient.
    void positionsChanged(std::int32_t graphKind, std::int32_t phase, Mapping& mapping) override;
    std::int32_t pointMarkerCount() const override;
    std::int32_t rangeMarkerCount() const override;
    std::wstring getPositionChannelName() const override;
    // The percent offset with its unit; without a coefficient it throws "operator->() NULL PTR".
    std::wstring getValueText() const override;

private:
    void makeCoefficient(std::int32_t inputAxisType, std::int32_t resultType, std::int32_t modesKind,
                         std::int32_t axisAfter, std::int32_t graphKind, const std::wstring& algorithm,
                         bool addToDataStep);
    // The first coefficient's algorithm; empty without a coefficient.
    std::wstring algorithm() const;
    void moveOffsetFromPoint();
};
