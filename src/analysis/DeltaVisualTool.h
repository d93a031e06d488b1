#pragma once

#include "CurveToolSupport.h"

#include <cstdint>
#include <string>

// Measures the difference of load (or stress), distance (or strain) and time between its start and end
// markers on the selected run, one difference coefficient each; it dots the two places and joins them.
// GUI thread only.
class DeltaVisualTool : public WithSideCoefficients<WithFixedOffsetPlacing<WithDefinitionFields<VisualTool>>> {
public:
    // The tool kind decides whether the coefficients take the single-run or the multi-run difference.
    DeltaVisualTool(CurvePosition first, CurvePosition second, bool addToDataStep, std::int32_t graphKind,
                    const std::wstring& toolKind);

    std::wstring shortName() const override;
    bool placesBothRangeEndsOnFirstMove() const override { return true; }
    void drawBody(Context& context, std::int32_t graphKind, std::int32_t pass) override;
    std::int32_t rangeMarkerCount() const override { return 2; }
};

// The spread of the three quantities at the start marker over the selected runs: a line from the
// smallest to the largest, shown on the graph and slope views only. GUI thread only.
class DeltaMultiRunTool final : public AsMultiRunTool<DeltaVisualTool> {
public:
    DeltaMultiRunTool(CurvePosition first, CurvePosition second, bool addToDataStep, std::int32_t graphKind);

    std::wstring shortName() const override;
    void drawBody(Context& context, std::int32_t graphKind, std::int32_t pass) override;
    std::int32_t rangeMarkerCount() const override { return 1; }
};
