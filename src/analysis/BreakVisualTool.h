#pragma once

#include "VisualTool.h"

#include <cstdint>
#include <string>

// Marks where the specimen broke: three break coefficients report, at the break point of the selected
// run, the load (or stress), the distance (or strain) and the time. The break algorithm is chosen at
// creation. GUI thread only.
class BreakVisualTool final : public RangeVisualTool {
public:
    BreakVisualTool(CurvePosition first, CurvePosition second, bool addToDataStep, std::int32_t graphKind,
                    const std::wstring& algorithm);

    std::wstring shortName() const override;
    // Empty without a coefficient.
    std::wstring getTitleText() const override;
    void drawBody(Context& context, std::int32_t graphKind, std::int32_t pass) override;
    void addFixedOffsetScopesForGraphKind(std::int32_t graphKind) override;
};

// The range tools' placing of a new range: fixed-offset scopes on the start position's axis, the tool
// selected and being placed, and a computation on the selected run.
void AddFixedOffsetScopesAndPlace(VisualTool& tool, std::int32_t graphKind);

// The break tool's body, which the single-run extreme tool shares: the two positions on the graph's
// anchors, the result dot while there is a value, and the result box.
void DrawRangeWithResultDot(VisualTool& tool, GraphAnnotation::Context& context, std::int32_t graphKind);
