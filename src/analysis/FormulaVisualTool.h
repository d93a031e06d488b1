#pragma once

#include "TargetPointVisualTool.h"

#include <cstdint>
#include <string>

// Shows one formula coefficient's result in a box the operator places anywhere on the plot, with a
// leader and an arrow head to its target point. It has no curve positions of its own and computes its
// coefficient on the selected run whenever it is moved. GUI thread only.
class FormulaVisualTool final : public TargetPointVisualTool {
public:
    FormulaVisualTool(CurvePosition position, bool addToDataStep, std::int32_t graphKind);

    std::wstring shortName() const override;
    // A formula result counts as there whatever it holds, so its leader is always drawn.
    bool isValueSet() const override { return true; }
    // Empty without a coefficient.
    std::wstring getTitleText() const override;
    bool showsInBodyPasses(std::int32_t) const override { return true; }
    bool showsInMarkerPasses(std::int32_t) const override { return true; }
    bool showsInBoxPasses(std::int32_t) const override { return true; }
    void drawBody(Context& context, std::int32_t graphKind, std::int32_t pass) override;
    void positionsChanged(std::int32_t, std::int32_t, Mapping&) override { computeOnSelectedRun(); }
    std::wstring getStartPositionValueText(std::int32_t) const override { return {}; }
};
