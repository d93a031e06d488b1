#include "KvTestStep.h"

#include "XMLElement.h"
#include "XMLElementWriters.h"
#include "XMLReadFunctions.h"

#include <algorithm>
#include <utility>

namespace {

struct StepTypeTable {
    std::vector<std::wstring> names{
        L"KvPreTestStep", L"KvPostTestStep", L"KvExportStep", L"KvPullToLoadStep", L"KvPullToLoadAtRateStep",
        L"KvPullToDistanceStep", L"KvPullToBreakStep", L"KvPullToBreakLoadRateStep",
        L"KvPushToBurstLoadRateStep", L"KvPushToLoadAtRateStep", L"KvPullToIOStep", L"KvOutputStep",
        L"KvCycleForNumberStep", L"KvLoopTestStep", L"KvCycleForDurationStep", L"KvCycleWhileTrueStep",
        L"KvTellStep", L"KvCommentStep", L"KvAskStep", L"KvCalcStep", L"KvEndTestStep", L"KvIfStep",
        L"KvElseStep", L"KvClearRunsStep", L"KvPresetStep", L"KvSampleStep", L"KvPushToLoadStep",
        L"KvPushToIOStep", L"KvPushToDistanceStep", L"KvPushToBreakStep", L"KvPushToHomeStep",
        L"KvHoldLoadStep", L"KvHoldIOLoadStep", L"KvHoldDistanceStep", L"KvHoldIODistanceStep", L"KvDataStep",
        L"KvPauseStep", L"KvPreTestLoadTemplateStep", L"KvGenericTestLoadTemplateStep",
        L"KvPreTestDistanceTemplateStep", L"KvGenericTestDistanceTemplateStep", L"KvPreTestBreakTemplateStep",
        L"KvGenericTestBreakTemplateStep", L"KvGenericTestCycleTemplateStep", L"KvPreTestCycleTemplateStep",
        L"KvPreTestSpringTemplateStep", L"KvGenericTestSpringTemplateStep", L"KvPreTestSpringStep"};
    std::vector<StepMaker> makers = std::vector<StepMaker>(names.size(), nullptr);

    // The row of a stored type; -1 for none.
    std::ptrdiff_t rowOf(const std::wstring& typeName) const {
        const auto found = std::find(names.begin(), names.end(), typeName);
        return found == names.end() ? -1 : found - names.begin();
    }
};

std::vector<std::pair<std::wstring, std::wstring>>& AskAnswers() {
    static std::vector<std::pair<std::wstring, std::wstring>> answers;
    return answers;
}

StepTypeTable& Table() {
    static StepTypeTable table;
    return table;
}

} // namespace

KvTestStep::~KvTestStep() = default;

void KvTestStep::setStepNumber(std::int32_t stepNumber) {
    m_stepNumber = stepNumber;
    for (const KvCoefficientPtr& coefficient : m_coefficients)
        coefficient->setStepNo(stepNumber);
}

KvCoefficientPtr KvTestStep::findCoefficient(const std::wstring& key) const {
    const ZendalDataGuid id(key);
    for (const KvCoefficientPtr& coefficient : m_coefficients) {
        if (coefficient->getCoefficientId() == id)
            return coefficient;
    }
    return {};
}

bool KvTestStep::writeXml(const SmartCountedPtr<NimbralOSFileForWriting>& file) {
    file->writeWide(L"<step>");
    file->writeWideLineEnd();
    XMLWriteInt(file, L"stepNo", m_stepNumber);
    XMLWriteInt(file, L"indentLevel", m_indentLevel);
    file->writeWide(L"</step>");
    file->writeWideLineEnd();
    return file->isGood();
}

bool KvTestStep::readAttributes(XMLElement* stepElement) {
    if (!stepElement || !stepElement->nameEquals(L"step"))
        return false;
    XMLElement* cursor = stepElement->firstChild();
    XMLReadInt(cursor, L"stepNo", m_stepNumber);
    XMLReadInt(cursor, L"indentLevel", m_indentLevel);
    return true;
}

bool KvTestStep::coefficientIs(const std::wstring& key, const std::wstring& text) const {
    const KvCoefficientPtr coefficient = findCoefficient(key);
    return coefficient && coefficient->valueHolder() && coefficient->valueHolder()->toWideString() == text;
}

const std::vector<std::wstring>& StepTypeNames() {
    return Table().names;
}

bool RegisterStepMaker(const std::wstring& typeName, StepMaker maker) {
    StepTypeTable& table = Table();
    const std::ptrdiff_t row = table.rowOf(typeName);
    if (row < 0)
        return false;
    table.makers[static_cast<std::size_t>(row)] = maker;
    return true;
}

KvTestStepPtr CreateStepByTypeName(const std::wstring& typeName) {
    const StepTypeTable& table = Table();
    const std::ptrdiff_t row = table.rowOf(typeName);
    if (row < 0)
        return {};
    const StepMaker maker = table.makers[static_cast<std::size_t>(row)];
    return maker ? maker() : KvTestStepPtr();
}

std::int32_t AskAnswerIndex(const std::wstring& name) {
    const auto& answers = AskAnswers();
    const auto found = std::find_if(answers.begin(), answers.end(), [&name](const auto& answer) { return answer.first == name; });
    return found == answers.end() ? -1 : static_cast<std::int32_t>(found - answers.begin());
}

bool IsAskAnswerName(const std::wstring& name) {
    return AskAnswerIndex(name) >= 0;
}

std::wstring AskAnswerText(const std::wstring& name) {
    const std::int32_t index = AskAnswerIndex(name);
    return index < 0 ? std::wstring() : AskAnswers()[static_cast<std::size_t>(index)].second;
}

void SetAskAnswer(const std::wstring& name, const std::wstring& text) {
    const std::int32_t index = AskAnswerIndex(name);
    if (index < 0)
        AskAnswers().emplace_back(name, text);
    else
        AskAnswers()[static_cast<std::size_t>(index)].second = text;
}

void ClearAskAnswers() {
    AskAnswers().clear();
}
