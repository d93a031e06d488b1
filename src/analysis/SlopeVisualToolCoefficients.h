#pragma once

#include "VisualToolCoefficients.h"

#include <string>
#include <vector>

// The tool coefficient of a slope tool ("TbSlope", "TbSlopeFit"): a fit by default, the slope rates as
// input axes, the leg length for the tangent. GUI thread only.
class SlopeVisualToolCoefficients final : public ToolCoefficientsOfKind {
public:
    SlopeVisualToolCoefficients();

    std::vector<std::wstring> algorithmNames() const override;
    // The rates of stress and strain (and load per strain with a full shape) with sample geometry, of
    // load and distance without.
    std::vector<std::wstring> inputAxisNames() const override;
    bool hasSensitivitySection() const override { return false; }
    bool hasIndexConstraintSection() const override { return false; }
    bool hasLegLengthSection() const override;
    bool isLoadResult() const override { return false; }
};
