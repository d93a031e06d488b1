/*
 * Builds the definition-side coefficients for tools that work over a range of the curve. Each
 * concrete class passes its fixed kind up to RangeToolCoefficients, which stores the group type
 * and algorithm. The group type later drives the answers: it separates single-run from multi-run
 * tools and selects the algorithm names for differences and extremes, while averages and envelopes
 * leave the multi-run decision to shared mean rules.
 */
#include "RangeToolCoefficients.h"

#include "MinMaxSuperCoefficient.h"

namespace {

// The four kinds differ only in their two names; alongDistance supplies the rest alike for each.
constexpr ToolCoefficientKind kRangeDeltaKind =
    ToolCoefficientKind::alongDistance(L"DeltaVisualToolCoefficients", L"CoefDeltaVisualTool");
constexpr ToolCoefficientKind kRangeMinMaxKind =
    ToolCoefficientKind::alongDistance(L"MinMaxVisualToolCoefficients", L"CoefMinMaxVisualTool");
constexpr ToolCoefficientKind kRangeAverageKind =
    ToolCoefficientKind::alongDistance(L"AverageVisualToolCoefficients", L"CoefAverageVisualTool");
constexpr ToolCoefficientKind kRangeEnvelopeKind =
    ToolCoefficientKind::alongDistance(L"EnvelopeVisualToolCoefficients", L"CoefEnvelopeVisualTool");

} // namespace

RangeToolCoefficients::RangeToolCoefficients(const ToolCoefficientKind& kind, const std::wstring& groupTypeId,
                                             const std::wstring& algorithm)
    : ToolCoefficientsOfKind(kind) {
    setGroupTypeId(groupTypeId);
    // The qualified call goes straight to the KvCoefficient version, bypassing any override
    // between it and this class.
    KvCoefficient::setAlgorithmName(algorithm);
}

DeltaVisualToolCoefficients::DeltaVisualToolCoefficients(const std::wstring& groupTypeId,
                                                         const std::wstring& algorithm)
    : RangeToolCoefficients(kRangeDeltaKind, groupTypeId, algorithm) {}

bool DeltaVisualToolCoefficients::isMultiRunTool() const {
    return getGroupTypeId() == L"TbDeltaMultiRun";
}

std::vector<std::wstring> DeltaVisualToolCoefficients::algorithmNames() const {
    // The list has a single entry: "TbDelta" gives the single-run algorithm, and any other group
    // type gives the multi-run one.
    return {getGroupTypeId() == L"TbDelta" ? L"DeltaAlgorithm" : L"DeltaMultiRunAlgorithm"};
}

MinMaxVisualToolCoefficients::MinMaxVisualToolCoefficients(const std::wstring& groupTypeId,
                                                           const std::wstring& algorithm)
    : RangeToolCoefficients(kRangeMinMaxKind, groupTypeId, algorithm) {}

bool MinMaxVisualToolCoefficients::isMultiRunTool() const {
    return getGroupTypeId() != L"TbMinMax";
}

std::vector<std::wstring> MinMaxVisualToolCoefficients::algorithmNames() const {
    // A temporary coefficient answers for the definition, which keeps the two lists the same. It
    // gets the group type before it is asked for the names.
    MinMaxSuperCoefficient rules;
    rules.setGroupTypeId(getGroupTypeId());
    return rules.algorithmNames();
}

std::vector<std::wstring> MinMaxVisualToolCoefficients::inputAxisNames() const {
    return PeakToolInputAxisNames();
}

// The names are kept by reference, not copied, so the object passed in must outlive this
// coefficient.
MeanToolCoefficients::MeanToolCoefficients(const ToolCoefficientKind& kind, const CurveMeanNames& names,
                                           const std::wstring& groupTypeId, const std::wstring& algorithm)
    : RangeToolCoefficients(kind, groupTypeId, algorithm), m_names(names) {}

AverageVisualToolCoefficients::AverageVisualToolCoefficients(const std::wstring& groupTypeId,
                                                             const std::wstring& algorithm)
    : MeanToolCoefficients(kRangeAverageKind, kAverageNames, groupTypeId, algorithm) {}

EnvelopeVisualToolCoefficients::EnvelopeVisualToolCoefficients(const std::wstring& groupTypeId,
                                                               const std::wstring& algorithm)
    : MeanToolCoefficients(kRangeEnvelopeKind, kEnvelopeNames, groupTypeId, algorithm) {}
