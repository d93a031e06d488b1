// What the coefficient picker offers, the clean-up before a tool's group is deleted, and the graph's tools
// rebuilt from the data step's coefficients.
#include "KvTest.h"

#include "KvCalcDiscoveredCoefficient.h"
#include "VisualToolMakers.h"
#include "WideTextFormat.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string_view>

namespace {

// One row for each entry the picker offers. SettingsFor also looks rows up by class name to start
// a rebuilt tool, so a change here reaches both uses.
struct ToolPrototype {
    const wchar_t* className;
    std::int32_t positions;
    // When false, settings.text is not touched at all, which keeps "no text given" apart from
    // "empty text given".
    bool emptyText;
    const wchar_t* toolId;
    const wchar_t* algorithmId;
    // Empty differs from 0: the two MinMaxVisualTool rows are alike except for 1 and 0 here, while
    // the other rows leave the flag unset.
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

// Copies a row into construction settings. Fields the row says nothing about keep the defaults of
// VisualToolSettings.
VisualToolSettings SettingsOf(const ToolPrototype& prototype) {
    VisualToolSettings settings;
    // Only the number of positions is given; the entries themselves are default ones.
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
    // Step numbers count from 1, so the number of steps is also the number of the last one: seven
    // steps give "7". Without a test the text is "0".
    return FormatWideText(L"%d", gKvTestPtr ? static_cast<std::int32_t>(gKvTestPtr->steps().size()) : 0);
}

// The tool a toolbar id makes, and the key its constructor takes (null for a kind that takes none).
struct ToolForToolbarId {
    // Matched against a coefficient's group type id. Several ids may lead to the same class, as
    // the four point ids do.
    const wchar_t* toolbarId;
    const wchar_t* className;
    // Null and the empty text end up the same in SettingsFor: neither a tool id nor an algorithm
    // is set.
    const wchar_t* key;
};

// Compared in this order.
const ToolForToolbarId kToolsByToolbarId[] = {
    {L"TbMarkupText", L"MarkupTextVisualTool", L""},
    {L"TbFormula", L"FormulaVisualTool", L"LimitAlgorithm"},
    {L"TbPoint", L"PointVisualTool", L"LimitAlgorithm"},
    {L"TbPointLimit", L"PointVisualTool", L"LimitAlgorithm"},
    {L"TbPointSlopeIntersection", L"PointVisualTool", L"SlopeIntersection"},
    {L"TbPointOffsetYield", L"PointVisualTool", L"OffsetYieldAlgorithm"},
    {L"TbMinMax", L"MinMaxVisualTool", L"TbMinMax"},
    {L"TbMinMultiRun", L"MinMaxMultiRunTool", L""},
    {L"TbMaxMultiRun", L"MinMaxMultiRunTool", L""},
    {L"TbAvgMultiRun", L"MinMaxMultiRunTool", L""},
    {L"TbMinMaxAvg", L"AverageVisualTool", L"TbMinMaxAvg"},
    {L"TbAverage", L"AverageVisualTool", L"TbMinMaxAvg"},
    {L"TbEnvelope", L"EnvelopeVisualTool", L"TbEnvelope"},
    {L"TbPeak", L"PeakVisualTool", L"NumberedAlgorithm"},
    {L"TbValley", L"ValleyVisualTool", L"NumberedAlgorithm"},
    {L"TbDelta", L"DeltaVisualTool", L"TbDelta"},
    {L"TbWork", L"WorkVisualTool", nullptr},
    {L"TbSlope", L"SlopeVisualTool", L"SlopeFitAlgorithm"},
    {L"TbBreakTool", L"BreakVisualTool", L"BreakDropAlgorithm"},
};

// A rebuilt tool starts from its kind's construction values in the picker; the key then goes where the
// picker puts a key of its form: a toolbar id as the tool id, any other text as the algorithm.
VisualToolSettings SettingsFor(const ToolForToolbarId& row) {
    VisualToolSettings settings;
    // The first row with the class name wins, so a rebuilt MinMaxVisualTool starts with option
    // flag 1. Classes the picker does not list, such as MarkupTextVisualTool, start from plain
    // defaults.
    const auto prototype = std::find_if(std::begin(kToolPrototypes), std::end(kToolPrototypes),
                                        [&row](const ToolPrototype& entry) {
                                            // The string view makes this compare characters; two
                                            // bare pointers would compare addresses.
                                            return std::wstring_view(entry.className) == row.className;
                                        });
    if (prototype != std::end(kToolPrototypes))
        settings = SettingsOf(*prototype);
    // A std::wstring must not be built from a null pointer, so null becomes empty first.
    const std::wstring key = row.key ? row.key : L"";
    const bool isToolbarId = key.starts_with(L"Tb");
    // Both ids are overwritten, so nothing of the prototype's pair survives. For
    // "TbPointOffsetYield" the prototype's LimitAlgorithm gives way to OffsetYieldAlgorithm; for
    // "TbMinMax" the key goes to the tool id and the algorithm is emptied.
    settings.toolId = isToolbarId ? key : std::wstring();
    settings.algorithmId = isToolbarId ? std::wstring() : key;
    return settings;
}

} // namespace

// Coefficients with the same group id belong to one tool. The first usable one creates the tool
// and its group type id picks the class; later ones join it by name. The old annotations go first,
// so a test without a data step or results ends with none.
void KvTest::createVisualToolForToolId() {
    m_graphAnnotations->removeAll();
    KvTestStep* const dataStep = findDataStep();
    if (!dataStep || !dataStep->dataCoefficients())
        return;
    std::vector<VisualToolPtr> made;
    const auto madeWithName = [&made](const std::wstring& name) -> GraphVisualTool* {
        for (const VisualToolPtr& tool : made) {
            // Needs no null check, since only tools that passed the same cast below get into made.
            auto* const graphTool = dynamic_cast<GraphVisualTool*>(tool.get());
            if (graphTool->toolName() == name)
                return graphTool;
        }
        return nullptr;
    };
    for (const KvCoefficientPtr& coefficient : *dataStep->dataCoefficients()) {
        const std::wstring toolbarId = coefficient->getGroupTypeId();
        if (toolbarId.empty())
            continue;
        const std::wstring toolName = coefficient->getGroupId();
        // Looked up by name before the toolbar id is considered, so a group never gets a second
        // tool, even if a later member carries another type id.
        if (GraphVisualTool* const tool = madeWithName(toolName)) {
            tool->addCoefficient(coefficient);
            continue;
        }
        const auto row = std::find_if(std::begin(kToolsByToolbarId), std::end(kToolsByToolbarId),
                                      [&toolbarId](const ToolForToolbarId& entry) { return toolbarId == entry.toolbarId; });
        // An unknown id skips this coefficient alone; the next one of its group is tried afresh.
        if (row == std::end(kToolsByToolbarId))
            continue;
        const VisualToolPtr tool = MakeVisualTool(row->className, SettingsFor(*row));
        auto* const graphTool = dynamic_cast<GraphVisualTool*>(tool.get());
        // The cast also gives null for a null tool, so this covers both no tool made and a tool of
        // another kind.
        if (!graphTool)
            continue;
        graphTool->setUpPositions();
        graphTool->setToolName(toolName);
        made.push_back(tool);
        graphTool->addCoefficient(coefficient);
    }
    // Added only now, so each tool already holds all its coefficients when it reaches the graph.
    // The order is that of each group's first coefficient.
    for (const VisualToolPtr& tool : made)
        m_graphAnnotations->add(tool);
}

// Appends to list without clearing it: first the tools in picker order, then one entry per
// variable name. The variable table is changed on the way, so this is not a pure query.
void KvTest::collectCoefficientPrototypes(std::vector<SmartCountedPtr<ICoefficientOrVisualTool>>& list) {
    for (const ToolPrototype& prototype : kToolPrototypes)
        if (VisualToolPtr tool = MakeVisualTool(prototype.className, SettingsOf(prototype)))
            list.push_back(tool);
    // The names without a dollar sign are dropped and then set again from the calculation steps. A
    // name no step uses any more thus disappears from the picker, and the remaining ones restart
    // at 0.0.
    clearNonDollarVariables();
    for (std::int32_t n = 0;; ++n) {
        // An empty pointer marks the end of the calculation steps; no count is asked for.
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

// Closes the gaps in place and keeps the order. With the names "a", "$b", "c", "$d", entry 1 moves
// to 0, entry 3 moves to 1, and all three lists are cut to length 2. Entry i of each list belongs
// to the same variable, so they must move and shrink together.
void KvTest::clearNonDollarVariables() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_variableNames.size(); ++i) {
        // The empty test comes first because front() on an empty text is undefined.
        if (m_variableNames[i].empty() || m_variableNames[i].front() != L'$')
            continue;
        // Avoids moving a text onto itself, which could lose its content.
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
        // The answers are dropped here; the calls count only for what isUndefined does on the way.
        for (const KvCoefficientPtr& coefficient : step->inputCoefficients())
            coefficient->isUndefined();
        for (const KvCoefficientPtr& coefficient : step->outputCoefficients())
            coefficient->isUndefined();
        // The data step keeps its results in a list of their own.
        const std::vector<KvCoefficientPtr>* results = step->dataCoefficients();
        // The pointer may be null, or may be the input list itself, which the first loop has
        // already walked.
        if (results && results != &step->inputCoefficients())
            for (const KvCoefficientPtr& coefficient : *results)
                coefficient->isUndefined();
    }
}

// Finds the labels used in the coefficient's group and resets each scope bound of a data
// coefficient that refers to one of them. Scopes outside the group are covered too, as they may
// point into it.
void KvTest::detachScopesFromGroup(const KvCoefficientPtr& coefficient) {
    KvTestStep* const dataStep = findDataStep();
    if (!dataStep || !dataStep->dataCoefficients())
        return;
    const std::vector<KvCoefficientPtr>& members = *dataStep->dataCoefficients();
    const std::wstring groupId = coefficient->getGroupId();
    // Collected in full before any scope is touched, since a scope may name a label that comes
    // later in the list.
    std::set<std::wstring> labels;
    for (const KvCoefficientPtr& member : members)
        if (member->getGroupId() == groupId)
            labels.insert(member->label());
    // Indexed like the scopes: 0 is the lower bound and goes back to "1", 1 is the upper bound and
    // goes back to the last step number.
    const std::wstring bounds[2] = {FirstStepNumberText(), LastStepNumberText()};
    for (const KvCoefficientPtr& member : members) {
        for (std::int32_t index = 0; index < 2; ++index) {
            const KvScopePtr scope = member->getScope(index);
            if (!scope)
                continue;
            // Done for every scope found, including those that turn out to keep their text, and
            // before the field is compared.
            scope->switchAtToAdd();
            if (labels.count(scope->field().toWideString()) == 0)
                continue;
            // Called while the old text still stands; the new bound is written after it.
            CoefficientDefinitionChanged(member);
            scope->field().fromWideString(bounds[index]);
            // The offset was relative to the label just removed. Left in place, it would shift the
            // new bound away from the step number.
            if (scope->fromOffset())
                scope->fromOffset()->setDouble(0.0);
        }
    }
}
