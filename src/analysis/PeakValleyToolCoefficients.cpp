/*
 * Supplies the algorithm choice shared by the single peak and valley coefficient sets, and the
 * kind record behind each peak, valley and variable set. Constructors hand a constant record to
 * ToolCoefficientsOfKind, and the peak and valley classes add the name of their own extreme
 * algorithm. The current algorithm id then decides whether the result is an aggregate and whether
 * a peak number applies, while a change from the editor goes to the wrapped results first and is
 * announced afterwards.
 */
#include "PeakValleyToolCoefficients.h"

#include "AlgorithmNames.h"
#include "ApplicationMessagePoster.h"

namespace {

// These records are constexpr, so they are ready even when a coefficient set is constructed during
// static initialisation.
constexpr ToolCoefficientKind kPeak =
    ToolCoefficientKind::alongDistance(L"PeakVisualToolCoefficients", L"CoefSinglePeakVisualTool");
constexpr ToolCoefficientKind kValley =
    ToolCoefficientKind::alongDistance(L"ValleyVisualToolCoefficients", L"CoefSingleValleyVisualTool");
constexpr ToolCoefficientKind kSinglePeakOrValleyKind =
    ToolCoefficientKind::alongDistance(L"SinglePeakOrValleyVisualToolCoefficients", L"CoefSinglePeakOrValleyVisualTool");
constexpr ToolCoefficientKind kCountKind =
    ToolCoefficientKind::alongDistance(L"CountPeaksOrValleysVisualToolCoefficients", L"CoefCountPeaksOrValleysVisualTool", 8);
constexpr ToolCoefficientKind kPeakValleyAverageKind =
    ToolCoefficientKind::alongDistance(L"AveragePeaksOrValleysVisualToolCoefficients", L"CoefAveragePeaksOrValleysVisualTool");
constexpr ToolCoefficientKind kAverageValleys =
    ToolCoefficientKind::alongDistance(L"AverageValleysVisualToolCoefficients", L"CoefAverageValleysVisualTool");
constexpr ToolCoefficientKind kVariable =
    ToolCoefficientKind::alongDistance(L"VariableVisualToolCoefficients", L"CoefVariableVisualTool", 1, 0);

} // namespace

// Both names are kept as bare pointers, not copied, so they must outlive the object; the
// constructors below pass string literals.
PeakOrValleyToolCoefficients::PeakOrValleyToolCoefficients(const ToolCoefficientKind& kind,
                                                           const wchar_t* extremeAlgorithm, const wchar_t* toolName)
    : ToolCoefficientsOfKind(kind), m_extremeAlgorithm(extremeAlgorithm), m_toolName(toolName) {}

void PeakOrValleyToolCoefficients::setAlgorithmNameFromEditor(const std::wstring& name) {
    // Returning here when no entry changed keeps a repeated choice from posting the two messages.
    if (!setEntriesAlgorithm(name, &KvCoefficient::setAlgorithmNameFromEditor))
        return;
    PostApplicationMessage(L"CheckForNewAlgorithmSetting");
    PostApplicationMessage(L"UpdateWhateverCoefficientDefinition");
}

std::vector<std::wstring> PeakOrValleyToolCoefficients::algorithmNames() const {
    return {AlgorithmName::kNumbered, m_extremeAlgorithm, AlgorithmName::kCount, AlgorithmName::kAverage};
}

std::vector<std::wstring> PeakOrValleyToolCoefficients::inputAxisNames() const {
    return PeakToolInputAxisNames();
}

// The extreme algorithm is not an aggregate: like the numbered one it picks a single peak or
// valley.
bool PeakOrValleyToolCoefficients::isAggregateResult() const {
    const std::wstring algorithm = getCurrentAlgorithmId();
    return algorithm == L"CountAlgorithm" || algorithm == L"AverageAlgorithm";
}

bool PeakOrValleyToolCoefficients::hasIndexConstraintSection() const {
    return getCurrentAlgorithmId() == AlgorithmName::kNumbered;
}

PeakVisualToolCoefficients::PeakVisualToolCoefficients()
    : PeakOrValleyToolCoefficients(kPeak, L"MinimumAlgorithm", L"TbPeak") {}

ValleyVisualToolCoefficients::ValleyVisualToolCoefficients()
    : PeakOrValleyToolCoefficients(kValley, L"MaximumAlgorithm", L"TbValley") {}

// This class and those below derive straight from ToolCoefficientsOfKind, so they get none of the
// algorithm handling above.
SinglePeakOrValleyVisualToolCoefficients::SinglePeakOrValleyVisualToolCoefficients()
    : ToolCoefficientsOfKind(kSinglePeakOrValleyKind) {}

CountPeaksOrValleysVisualToolCoefficients::CountPeaksOrValleysVisualToolCoefficients()
    : ToolCoefficientsOfKind(kCountKind) {}

AveragePeaksOrValleysVisualToolCoefficients::AveragePeaksOrValleysVisualToolCoefficients()
    : ToolCoefficientsOfKind(kPeakValleyAverageKind) {}

AverageValleysVisualToolCoefficients::AverageValleysVisualToolCoefficients()
    : ToolCoefficientsOfKind(kAverageValleys) {}

VariableVisualToolCoefficients::VariableVisualToolCoefficients() : ToolCoefficientsOfKind(kVariable) {}
