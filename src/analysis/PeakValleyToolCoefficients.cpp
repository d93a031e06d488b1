#include "PeakValleyToolCoefficients.h"

#include "ApplicationMessagePoster.h"

namespace {

constexpr std::int32_t kDistanceKind = 2;
constexpr std::int32_t kTwoScopes = 2;

constexpr ToolCoefficientKind Kind(const wchar_t* className, const wchar_t* keyPhrase, std::int32_t textType = 1,
                                   std::int32_t scopeCount = kTwoScopes) {
    return {className, keyPhrase, textType, kDistanceKind, scopeCount};
}

constexpr ToolCoefficientKind kPeak = Kind(L"PeakVisualToolCoefficients", L"CoefSinglePeakVisualTool");
constexpr ToolCoefficientKind kValley = Kind(L"ValleyVisualToolCoefficients", L"CoefSingleValleyVisualTool");
constexpr ToolCoefficientKind kSingle =
    Kind(L"SinglePeakOrValleyVisualToolCoefficients", L"CoefSinglePeakOrValleyVisualTool");
constexpr ToolCoefficientKind kCount =
    Kind(L"CountPeaksOrValleysVisualToolCoefficients", L"CoefCountPeaksOrValleysVisualTool", 8);
constexpr ToolCoefficientKind kAverage =
    Kind(L"AveragePeaksOrValleysVisualToolCoefficients", L"CoefAveragePeaksOrValleysVisualTool");
constexpr ToolCoefficientKind kAverageValleys =
    Kind(L"AverageValleysVisualToolCoefficients", L"CoefAverageValleysVisualTool");
constexpr ToolCoefficientKind kVariable = Kind(L"VariableVisualToolCoefficients", L"CoefVariableVisualTool", 1, 0);

constexpr const wchar_t* kNumbered = L"NumberedAlgorithm";

void Post(const wchar_t* id) {
    ApplicationMessagePoster::instance().postMessage(ZendalDataGuid(id), ApplicationMessagePoster::kApplicationMessage,
                                                     {}, {}, {}, {}, {});
}

} // namespace

PeakOrValleyToolCoefficients::PeakOrValleyToolCoefficients(const ToolCoefficientKind& kind,
                                                           const wchar_t* extremeAlgorithm, const wchar_t* toolName)
    : ToolCoefficientsOfKind(kind), m_extremeAlgorithm(extremeAlgorithm), m_toolName(toolName) {}

void PeakOrValleyToolCoefficients::setAlgorithmNameFromEditor(const std::wstring& name) {
    if (!setEntriesAlgorithm(name, &KvCoefficient::setAlgorithmNameFromEditor))
        return;
    Post(L"CheckForNewAlgorithmSetting");
    Post(L"UpdateWhateverCoefficientDefinition");
}

std::vector<std::wstring> PeakOrValleyToolCoefficients::algorithmNames() const {
    return {kNumbered, m_extremeAlgorithm, L"CountAlgorithm", L"AverageAlgorithm"};
}

std::vector<std::wstring> PeakOrValleyToolCoefficients::inputAxisNames() const {
    return PeakToolInputAxisNames();
}

bool PeakOrValleyToolCoefficients::isAggregateResult() const {
    const std::wstring algorithm = getCurrentAlgorithmId();
    return algorithm == L"CountAlgorithm" || algorithm == L"AverageAlgorithm";
}

bool PeakOrValleyToolCoefficients::hasIndexConstraintSection() const {
    return getCurrentAlgorithmId() == kNumbered;
}

PeakVisualToolCoefficients::PeakVisualToolCoefficients()
    : PeakOrValleyToolCoefficients(kPeak, L"MinimumAlgorithm", L"TbPeak") {}

ValleyVisualToolCoefficients::ValleyVisualToolCoefficients()
    : PeakOrValleyToolCoefficients(kValley, L"MaximumAlgorithm", L"TbValley") {}

SinglePeakOrValleyVisualToolCoefficients::SinglePeakOrValleyVisualToolCoefficients() : ToolCoefficientsOfKind(kSingle) {}

CountPeaksOrValleysVisualToolCoefficients::CountPeaksOrValleysVisualToolCoefficients()
    : ToolCoefficientsOfKind(kCount) {}

AveragePeaksOrValleysVisualToolCoefficients::AveragePeaksOrValleysVisualToolCoefficients()
    : ToolCoefficientsOfKind(kAverage) {}

AverageValleysVisualToolCoefficients::AverageValleysVisualToolCoefficients()
    : ToolCoefficientsOfKind(kAverageValleys) {}

VariableVisualToolCoefficients::VariableVisualToolCoefficients() : ToolCoefficientsOfKind(kVariable) {}
