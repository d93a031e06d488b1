#pragma once

#include "VisualToolCoefficients.h"

// The tool coefficient of a markup-text tool: the definition editor offers the note in its Name section
// and the colour once a note is wrapped, and nothing of an analysis. GUI thread only.
class MarkupTextVisualToolCoefficients final : public ToolCoefficientsOfKind {
public:
    MarkupTextVisualToolCoefficients();

    bool hasMarkupText() const override { return true; }
    bool hasColorSection() const override { return toolCoefficientCount() > 0; }
    bool hasAlgorithmSection() const override { return false; }
    bool hasSensitivitySection() const override { return false; }
    bool hasIndexConstraintSection() const override { return false; }
    bool hasScopeSection() const override { return false; }
};
