#pragma once

#include "VisualToolCoefficients.h"

#include <string>
#include <vector>

// The tool coefficient of a break tool: the drop settings its algorithm uses, no sensitivity or peak
// number. GUI thread only.
class BreakVisualToolCoefficients final : public ToolCoefficientsOfKind {
public:
    BreakVisualToolCoefficients(const std::wstring& groupTypeId, const std::wstring& algorithm);

    std::vector<std::wstring> algorithmNames() const override;
    bool hasSensitivitySection() const override { return false; }
    bool hasIndexConstraintSection() const override { return false; }
    // Exact names: the drop percent for "BreakDropAlgorithm", the drop rate and the leg length for
    // "BreakRateAlgorithm".
    bool hasPercentDropSection() const override;
    bool hasDropRateSection() const override;
    bool hasLegLengthSection() const override;
};

// The tool coefficient of a work tool. GUI thread only.
class WorkVisualToolCoefficients final : public ToolCoefficientsOfKind {
public:
    WorkVisualToolCoefficients();

    bool hasSensitivitySection() const override { return false; }
    bool hasIndexConstraintSection() const override { return false; }
};
