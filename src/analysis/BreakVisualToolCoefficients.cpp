/*
 * Supplies the coefficient settings of the break and work tools. Each constructor hands a constant
 * descriptor to the shared base, and the break coefficient then stores its group type and
 * algorithm name. Its section queries compare the current algorithm id on each call, so a change
 * of algorithm changes the sections without further state.
 */
#include "BreakVisualToolCoefficients.h"

namespace {

// The break tool's coefficient keeps the base's empty scope list; the work tool's starts with two.
constexpr ToolCoefficientKind kBreak{L"BreakVisualToolCoefficients", L"CoefBreakVisualTool", 1, 2, -1};
constexpr ToolCoefficientKind kWork{L"WorkVisualToolCoefficients", L"CoefWorkVisualTool", 1, 2, 2};

constexpr const wchar_t* kBreakDrop = L"BreakDropAlgorithm";
constexpr const wchar_t* kBreakRate = L"BreakRateAlgorithm";

} // namespace

BreakVisualToolCoefficients::BreakVisualToolCoefficients(const std::wstring& groupTypeId,
                                                         const std::wstring& algorithm)
    : ToolCoefficientsOfKind(kBreak) {
    setGroupTypeId(groupTypeId);
    setAlgorithmName(algorithm);
}

std::vector<std::wstring> BreakVisualToolCoefficients::algorithmNames() const {
    return {kBreakRate, kBreakDrop};
}

// With the drop algorithm current, this is true and the rate and leg-length queries are false; an
// id matching neither constant makes all three false.
bool BreakVisualToolCoefficients::hasPercentDropSection() const {
    return getCurrentAlgorithmId() == kBreakDrop;
}

bool BreakVisualToolCoefficients::hasDropRateSection() const {
    return getCurrentAlgorithmId() == kBreakRate;
}

bool BreakVisualToolCoefficients::hasLegLengthSection() const {
    return getCurrentAlgorithmId() == kBreakRate;
}

WorkVisualToolCoefficients::WorkVisualToolCoefficients() : ToolCoefficientsOfKind(kWork) {}
