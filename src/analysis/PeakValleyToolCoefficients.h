#pragma once

#include "VisualToolCoefficients.h"

#include <string>
#include <vector>

// The tool coefficients a test definition holds for peak and valley results, one class per kind of
// result the definition editor offers. GUI thread only.

// The single peak (valley) tool's: the algorithm choice passed to every wrapped result, which asks the
// editor to look again when one changed.
class PeakOrValleyToolCoefficients : public ToolCoefficientsOfKind {
public:
    PeakOrValleyToolCoefficients(const ToolCoefficientKind& kind, const wchar_t* extremeAlgorithm,
                                 const wchar_t* toolName);
    void setAlgorithmNameFromEditor(const std::wstring& name) override;
    std::vector<std::wstring> algorithmNames() const override;
    std::vector<std::wstring> inputAxisNames() const override;
    bool isAggregateResult() const override;
    // The peak number applies to the numbered algorithm only.
    bool hasIndexConstraintSection() const override;
    std::wstring getToolName() const { return m_toolName; }

private:
    const wchar_t* m_extremeAlgorithm;
    const wchar_t* m_toolName;
};

class PeakVisualToolCoefficients final : public PeakOrValleyToolCoefficients {
public:
    PeakVisualToolCoefficients();
};

class ValleyVisualToolCoefficients final : public PeakOrValleyToolCoefficients {
public:
    ValleyVisualToolCoefficients();
};

class SinglePeakOrValleyVisualToolCoefficients final : public ToolCoefficientsOfKind {
public:
    SinglePeakOrValleyVisualToolCoefficients();
};

// Its value is a count.
class CountPeaksOrValleysVisualToolCoefficients final : public ToolCoefficientsOfKind {
public:
    CountPeaksOrValleysVisualToolCoefficients();
};

class AveragePeaksOrValleysVisualToolCoefficients final : public ToolCoefficientsOfKind {
public:
    AveragePeaksOrValleysVisualToolCoefficients();
};

class AverageValleysVisualToolCoefficients final : public ToolCoefficientsOfKind {
public:
    AverageValleysVisualToolCoefficients();
    bool hasIndexConstraintSection() const override { return false; }
};

// A calc step's discovered variable: no scopes.
class VariableVisualToolCoefficients final : public ToolCoefficientsOfKind {
public:
    VariableVisualToolCoefficients();
    bool isVariableTool() const override { return true; }
};
