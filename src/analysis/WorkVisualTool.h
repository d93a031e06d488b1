#pragma once

#include "VisualTool.h"

#include <cstdint>

// Marks a stretch of the selected run's curve between two markers; one work coefficient reports the
// area under the curve there, and the graph is given the span of samples it was taken over. GUI
// thread only.
class WorkVisualTool final : public RangeVisualTool {
public:
    WorkVisualTool(CurvePosition first, CurvePosition second, bool addToDataStep, std::int32_t graphKind);

    std::wstring shortName() const override;
    void drawBody(Context& context, std::int32_t graphKind, std::int32_t pass) override;
    // Code 1 with the first coefficient's result indexes truncated; without a coefficient it throws
    // "operator->() NULL PTR".
    bool getResultSpan(std::int32_t& code, double& startIndex, double& endIndex) const override;
    void addFixedOffsetScopesForGraphKind(std::int32_t graphKind) override;
};
