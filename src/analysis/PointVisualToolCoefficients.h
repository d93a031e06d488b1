#pragma once

#include "VisualToolCoefficients.h"

#include <string>
#include <vector>

// The tool coefficient of a point tool ("TbPoint", "TbPointLimit", "TbPointSlopeIntersection",
// "TbPointEnvelope", "TbPointOffsetYield"): one start scope, the limit by default, and the editor's
// sections by the algorithm. GUI thread only.
class PointVisualToolCoefficients final : public ToolCoefficientsOfKind {
public:
    PointVisualToolCoefficients();

    // Every wrapped entry whose algorithm differs takes the name; when one did, the definition editor is
    // asked once to look again. Unwrapped, its own field.
    void setAlgorithmName(const std::wstring& name) override;
    void setAlgorithmNameFromEditor(const std::wstring& name) override { setAlgorithmName(name); }
    std::vector<std::wstring> algorithmNames() const override;
    bool hasInputAxisChoice() const override { return isOffsetYield(); }
    bool hasSensitivitySection() const override { return false; }
    // The point number: which crossing of the bound the limit takes.
    bool hasIndexConstraintSection() const override;
    bool hasSlopeIdSection() const override;
    bool hasSlopeId2Section() const override;
    bool hasScopeSection() const override { return !isOffsetYield(); }
    bool hasOffsetYieldSection() const override { return isOffsetYield(); }

private:
    bool isOffsetYield() const;
};
