#pragma once

#include "VisualToolCoefficients.h"

// The tool coefficient of a formula tool: the definition editor shows its Formula section. GUI thread
// only.
class FormulaVisualToolCoefficients final : public ToolCoefficientsOfKind {
public:
    FormulaVisualToolCoefficients();

    bool hasFormulaSection() const override { return true; }
    bool hasSensitivitySection() const override { return false; }
    bool hasIndexConstraintSection() const override { return false; }
};
