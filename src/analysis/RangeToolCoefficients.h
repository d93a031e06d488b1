#pragma once

#include "AverageSuperCoefficient.h"
#include "VisualToolCoefficients.h"

#include <string>
#include <vector>

// The tool coefficients a test definition holds for the difference, extreme, average and envelope
// tools, single-run or over the selected runs by their group type (the tool kind). GUI thread only.

// Made with the group type and the algorithm; a start and an end scope at fixed distance offsets; no
// sensitivity or peak number.
class RangeToolCoefficients : public ToolCoefficientsOfKind {
public:
    RangeToolCoefficients(const ToolCoefficientKind& kind, const std::wstring& groupTypeId,
                          const std::wstring& algorithm);
    bool hasSensitivitySection() const override { return false; }
    bool hasIndexConstraintSection() const override { return false; }
};

class DeltaVisualToolCoefficients final : public RangeToolCoefficients {
public:
    DeltaVisualToolCoefficients(const std::wstring& groupTypeId, const std::wstring& algorithm);
    // Only the multi-run difference's group type ("TbDeltaMultiRun") is multi-run.
    bool isMultiRunTool() const override;
    std::vector<std::wstring> algorithmNames() const override;
};

class MinMaxVisualToolCoefficients final : public RangeToolCoefficients {
public:
    MinMaxVisualToolCoefficients(const std::wstring& groupTypeId, const std::wstring& algorithm);
    // Any group type but the single-run "TbMinMax".
    bool isMultiRunTool() const override;
    std::vector<std::wstring> algorithmNames() const override;
    std::vector<std::wstring> inputAxisNames() const override;
};

// The average's and the envelope's: the multi-run and aggregate rules of their mean result.
class MeanToolCoefficients : public RangeToolCoefficients {
public:
    MeanToolCoefficients(const ToolCoefficientKind& kind, const CurveMeanNames& names,
                         const std::wstring& groupTypeId, const std::wstring& algorithm);
    bool isMultiRunTool() const override { return IsMultiRunMean(*this, m_names); }
    bool isAggregateResult() const override { return IsAggregateMean(*this, m_names); }

private:
    const CurveMeanNames& m_names;
};

class AverageVisualToolCoefficients final : public MeanToolCoefficients {
public:
    AverageVisualToolCoefficients(const std::wstring& groupTypeId, const std::wstring& algorithm);
};

class EnvelopeVisualToolCoefficients final : public MeanToolCoefficients {
public:
    EnvelopeVisualToolCoefficients(const std::wstring& groupTypeId, const std::wstring& algorithm);
    // The envelope follows the curve as drawn: no input axis to choose.
    bool hasInputAxisChoice() const override { return false; }
};
