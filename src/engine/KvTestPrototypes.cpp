// What the coefficient picker offers, and the clean-up before a tool's group is deleted.
#include "KvTest.h"

#include "KvCalcDiscoveredCoefficient.h"
#include "VisualToolMakers.h"
#include "WideTextFormat.h"

#include <set>

namespace {

struct ToolPrototype {
    const wchar_t* className;
    std::int32_t positions;
    bool emptyText;
    const wchar_t* toolId;
    const wchar_t* algorithmId;
    std::optional<std::int32_t> optionFlag;
    bool numbered; // sensitivity 25 and peak (valley) number 1
};

// The picker's order.
const ToolPrototype kToolPrototypes[] = {
    {L"AverageVisualTool", 2, false, L"TbMinMaxAvg", L"", {}, false},
    {L"BreakVisualTool", 2, true, L"", L"BreakDropAlgorithm", {}, false},
    {L"DeltaVisualTool", 1, false, L"TbDelta", L"", {}, false},
    {L"EnvelopeVisualTool", 2, false, L"TbEnvelope", L"", {}, false},
    {L"FormulaVisualTool", 1, false, L"", L"LimitAlgorithm", {}, false},
    {L"MinMaxVisualTool", 2, true, L"TbMinMax", L"", 1, false},
    {L"MinMaxVisualTool", 2, true, L"TbMinMax", L"", 0, false},
    {L"PeakVisualTool", 1, false, L"", L"NumberedAlgorithm", {}, true},
    {L"PointVisualTool", 1, false, L"", L"LimitAlgorithm", {}, false},
    {L"SlopeVisualTool", 2, false, L"", L"SlopeFitAlgorithm", {}, false},
    {L"ValleyVisualTool", 1, false, L"", L"NumberedAlgorithm", {}, true},
    {L"WorkVisualTool", 2, false, L"", L"", {}, false},
};

VisualToolSettings SettingsOf(const ToolPrototype& prototype) {
    VisualToolSettings settings;
    settings.positions.resize(static_cast<std::size_t>(prototype.positions));
    if (prototype.emptyText)
        settings.text = std::wstring();
    settings.toolId = prototype.toolId;
    settings.algorithmId = prototype.algorithmId;
    settings.optionFlag = prototype.optionFlag;
    if (prototype.numbered) {
        settings.sensitivity = 25.0;
        settings.peakNumber = 1;
    }
    return settings;
}

// The step-number texts a detached scope goes back to.
std::wstring FirstStepNumberText() {
    return L"1";
}

std::wstring LastStepNumberText() {
    return FormatWideText(L"%d", gKvTestPtr ? static_cast<std::int32_t>(gKvTestPtr->steps().size()) : 0);
}

} // namespace

void KvTest::collectCoefficientPrototypes(std::vector<SmartCountedPtr<ICoefficientOrVisualTool>>& list) {
    for (const ToolPrototype& prototype : kToolPrototypes)
        if (VisualToolPtr tool = MakeVisualTool(prototype.className, SettingsOf(prototype)))
            list.push_back(tool);
    clearNonDollarVariables();
    for (std::int32_t n = 0;; ++n) {
        const KvTestStepPtr calcStep = calcStepAt(n);
        if (!calcStep)
            break;
        const KvCoefficientPtr name = calcStep->findCoefficient(L"CoefVariableName");
        if (name && !name->valueHolder()->toWideString().empty())
            setVariableValue(name->valueHolder()->toWideString(), 0.0);
    }
    for (const std::wstring& name : m_variableNames)
        list.push_back(MakeCounted<KvCalcDiscoveredCoefficient>(name));
    clearUndefinedCoefficientIndexes();
}

void KvTest::clearNonDollarVariables() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_variableNames.size(); ++i) {
        if (m_variableNames[i].empty() || m_variableNames[i].front() != L'$')
            continue;
        if (kept != i) {
            m_variableNames[kept] = std::move(m_variableNames[i]);
            m_variableValues[kept] = m_variableValues[i];
            m_variableTexts[kept] = std::move(m_variableTexts[i]);
        }
        ++kept;
    }
    m_variableNames.resize(kept);
    m_variableValues.resize(kept);
    m_variableTexts.resize(kept);
}

void KvTest::clearUndefinedCoefficientIndexes() {
    for (const KvTestStepPtr& step : m_steps) {
        for (const KvCoefficientPtr& coefficient : step->inputCoefficients())
            coefficient->isUndefined();
        for (const KvCoefficientPtr& coefficient : step->outputCoefficients())
            coefficient->isUndefined();
        // The data step keeps its results in a list of their own.
        const std::vector<KvCoefficientPtr>* results = step->dataCoefficients();
        if (results && results != &step->inputCoefficients())
            for (const KvCoefficientPtr& coefficient : *results)
                coefficient->isUndefined();
    }
}

void KvTest::detachScopesFromGroup(const KvCoefficientPtr& coefficient) {
    KvTestStep* const dataStep = findDataStep();
    if (!dataStep || !dataStep->dataCoefficients())
        return;
    const std::vector<KvCoefficientPtr>& members = *dataStep->dataCoefficients();
    const std::wstring groupId = coefficient->getGroupId();
    std::set<std::wstring> labels;
    for (const KvCoefficientPtr& member : members)
        if (member->getGroupId() == groupId)
            labels.insert(member->label());
    const std::wstring bounds[2] = {FirstStepNumberText(), LastStepNumberText()};
    for (const KvCoefficientPtr& member : members) {
        for (std::int32_t index = 0; index < 2; ++index) {
            const KvScopePtr scope = member->getScope(index);
            if (!scope)
                continue;
            scope->switchAtToAdd();
            if (labels.count(scope->field().toWideString()) == 0)
                continue;
            CoefficientDefinitionChanged(member);
            scope->field().fromWideString(bounds[index]);
            if (scope->fromOffset())
                scope->fromOffset()->setDouble(0.0);
        }
    }
}
