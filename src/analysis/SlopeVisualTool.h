#pragma once

#include "CurveToolSupport.h"

#include <cstdint>
#include <string>

// Measures the slope of the selected run's curve with one slope coefficient of the graph's slope kind:
// fitted over a dragged stretch, searched automatically (a fit placed with one click), as the tangent
// at one position or as the chord between two. It draws the stretch or the tangent point, the slope
// line through the result position and the result box. GUI thread only.
class SlopeVisualTool final : public WithFixedOffsetPlacing<WithScopeIndexFromValue<VisualTool>> {
public:
    SlopeVisualTool(CurvePosition first, CurvePosition second, bool addToDataStep, std::int32_t graphKind,
                    const std::wstring& algorithm);

    // The tangent's own phrase; the common slope phrase otherwise, also without a coefficient.
    std::wstring shortName() const override;
    // Empty without a coefficient.
    std::wstring getTitleText() const override;
    // A tangent is placed by its start alone.
    bool placesBothRangeEndsOnFirstMove() const override;
    void drawBody(Context& context, std::int32_t graphKind, std::int32_t pass) override;
    // A fit placed by a click without a move becomes the automatic search.
    void positionsChanged(std::int32_t graphKind, std::int32_t phase, Mapping& mapping) override;
    std::int32_t rangeMarkerCount() const override;
    // The fitted stretch (code 3) of a fit or an automatic search; false otherwise.
    bool getResultSpan(std::int32_t& code, double& startIndex, double& endIndex) const override;

private:
    // The first coefficient's algorithm; empty without a coefficient.
    std::wstring algorithm() const;
    bool isTangent() const;
};
