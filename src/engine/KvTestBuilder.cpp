// What the test builder, the main screen and the coefficient definition view ask of a test while no step
// runs: presses on the steps list, indents, lookups, renames, the data-view columns of the results, the
// housekeeping of tool coefficients, un-hiding runs and the preparation after loading.
#include "KvTest.h"

#include "BaseException.h"
#include "HardwareManager.h"
#include "LayoutHost.h"
#include "RunViewsAccess.h"
#include "StepListHost.h"
#include "StepRoles.h"
#include "TestDesktopServices.h"
#include "WideTextFormat.h"
#include "ZendalEditing.h"
#include "ZendalLayoutEditBox.h"
#include "ZendalOSServices.h"
#include "ZendiTextManager.h"

#include <algorithm>
#include <iterator>
#include <set>

namespace {

constexpr int kApplicationMessage = 300;
constexpr double kNoticeSeconds = 3.0;

void ShowNotice(const std::wstring& text) {
    TestDesktopServices::current().showTimedNotice(text, kNoticeSeconds);
}

// The current test; dereferencing it empty throws "operator->() NULL PTR".
KvTest& CurrentTest() {
    return *gKvTestPtr;
}

template <typename Role> Role* RoleOf(KvTestStep* step) {
    return dynamic_cast<Role*>(step);
}

} // namespace

// ---- The steps list ----

int KvTest::cellCheckState(int, int row) {
    return row >= 0 && row < stepCount() && m_steps[static_cast<std::size_t>(row)]->isExpanded() ? 1 : 0;
}

void KvTest::setRowExpanded(int, int row, int expand) {
    const KvTestStepPtr step = row >= 0 && row < stepCount() ? m_steps[static_cast<std::size_t>(row)] : KvTestStepPtr();
    step->setExpanded(expand != 0);
}

int KvTest::rowPressed(int column, int row, int expand, int x, int, int firstRow) {
    const KvTestStepPtr step = row >= 0 && row < stepCount() ? m_steps[static_cast<std::size_t>(row)] : KvTestStepPtr();
    const bool wasSelected = step->isSelected();

    if (x >= kPickColumnX && stepPickMode() && !wasSelected && row > 0 && row < dataStepIndex()) {
        const LayoutHost::Window top = LayoutHost::current().topWindow();
        if (auto* const box = dynamic_cast<ZendalLayoutEditBox*>(top->findFocused())) {
            box->editor()->setText(FormatWideText(L"%d", row + 1));
            setPickedStepNo(row + 1);
            if (const KvTestStepPtr selected = CurrentTest().getSelectedStep())
                selected->applySelectedCoefficient();
            return firstRow;
        }
    }

    collapseSteps(false);
    collapseAllRows();
    if (x < kPickColumnX && !wasSelected) {
        selectStep(row);
        return firstRow;
    }
    setRowExpanded(column, row, expand);
    StepListHost::current().refreshDesktopParts();
    return firstRow;
}

void KvTest::collapseAllRows() {
    ZendalListView::clearChecks();
    if (m_stepExpanded)
        collapseSteps(false);
}

bool KvTest::findEnclosingBranch(std::int32_t index) const {
    for (std::int32_t position = std::min(index, stepCount()) - 1; position >= 0; --position) {
        const KvTestStep& step = *m_steps[static_cast<std::size_t>(position)];
        if (IsStepOf(step, L"KvIfStep") || IsStepOf(step, L"KvElseStep"))
            return false;
        if (IsStepOf(step, L"KvCommentStep"))
            return true;
    }
    return false;
}

void KvTest::outdentStep(std::int32_t index) {
    if (index < 1 || index >= stepCount() - 1)
        return;
    KvTestStep& step = *m_steps[static_cast<std::size_t>(index)];
    if (IsStepOf(step, L"KvDataStep") || step.indentLevel() == 0)
        return;
    const KvTestStep& next = *m_steps[static_cast<std::size_t>(index) + 1];
    const bool commentFound = findEnclosingBranch(index);
    const bool leavesBlock =
        next.indentLevel() < step.indentLevel() && (!IsStepOf(next, L"KvElseStep") || commentFound);
    if (IsStepOf(step, L"KvIfStep") || leavesBlock)
        step.setIndentLevel(step.indentLevel() - 1);
}

void KvTest::indentStep(std::int32_t index) {
    if (index <= 0 || index >= stepCount() - 1)
        return;
    KvTestStep& step = *m_steps[static_cast<std::size_t>(index)];
    if (IsStepOf(step, L"KvDataStep"))
        return;
    if (findEnclosingBranch(index)) {
        step.setIndentLevel(1);
        return;
    }
    const KvTestStep& previous = *m_steps[static_cast<std::size_t>(index) - 1];
    const std::int32_t before = previous.indentLevel();
    const std::int32_t level = step.indentLevel();
    const bool isElse = IsStepOf(step, L"KvElseStep");
    const bool underIf = IsStepOf(previous, L"KvIfStep") && before == level && !isElse;
    const bool backIntoBody = before == level + 1 && !isElse;
    const bool underElse = IsStepOf(previous, L"KvElseStep") && before == level;
    if (underIf || backIntoBody || underElse)
        step.setIndentLevel(level + 1);
}

// ---- Lookups and the selected step ----

KvTestStepPtr KvTest::findExpandedStep() const {
    for (const KvTestStepPtr& step : m_steps)
        if (step->isExpanded())
            return step;
    return {};
}

bool KvTest::autoHomeRequested() const {
    return !m_steps.empty() && m_steps.front()->coefficientIs(L"CoefAutoHome", L"Yes");
}

std::wstring KvTest::versionText() const {
    return FormatWideText(L"%d", m_version);
}

void KvTest::passAnswerToCurrentStep(const std::wstring& answer) {
    const KvTestStepPtr step = m_runStepIndex >= 0 && m_runStepIndex < stepCount()
                                   ? m_steps[static_cast<std::size_t>(m_runStepIndex)]
                                   : KvTestStepPtr();
    step->acceptAnswer(answer);
}

void KvTest::deliverSaveDataFields() {
    LayoutHost::current().topWindow()->handleEvent(ZendalDataGuid(L"SaveDataFields"), kApplicationMessage, {}, {}, {},
                                                   {}, {});
}

void KvTest::commitStepEdits(bool saveFields) {
    if (saveFields)
        deliverSaveDataFields();
    if (const KvTestStepPtr selected = getSelectedStep())
        selected->applyEditorValues();
}

void KvTest::applySelectedStepCoefficient() {
    if (const KvTestStepPtr selected = getSelectedStep())
        selected->applySelectedCoefficient();
}

void KvTest::setShowAllResults(bool show) {
    m_showAllResults = show;
    if (show)
        return;
    if (auto* const removals = RoleOf<DataStepRemovals>(findDataStep()))
        removals->removeFirstPendingDefinition();
}

namespace {

std::wstring ToolNameOf(const VisualToolPtr& tool) {
    const auto* const named = dynamic_cast<const GraphVisualTool*>(tool.get());
    return named ? named->toolName() : std::wstring();
}

// Temporary results are not stored with the test: those computed over several runs, and those of a
// tool that is itself over several runs or a temporary marker (a tool made while its test was closed to
// changes is read-only).
bool IsTemporaryTool(const VisualToolPtr& tool) {
    return tool->isMultiRunTool() || tool->isMultiRunAlgorithm() || tool->isReadOnly();
}

// Keeps the tools for which `keep` holds, in their order; whether one went.
template <class Keep> bool KeepVisualTools(AnnotationList& annotations, Keep keep) {
    const std::vector<VisualToolPtr> tools = annotations.tools();
    std::vector<VisualToolPtr> kept;
    std::copy_if(tools.begin(), tools.end(), std::back_inserter(kept), keep);
    if (kept.size() == tools.size())
        return false;
    annotations.removeAll();
    for (const VisualToolPtr& tool : kept)
        annotations.add(tool);
    return true;
}

} // namespace

bool KvTest::removeTemporaryVisualTools() {
    return KeepVisualTools(*m_graphAnnotations,
                           [](const VisualToolPtr& tool) { return !IsTemporaryTool(tool); });
}

bool KvTest::removeTemporaryCoefficients() {
    KvTestStep* const dataStep = findDataStep();
    auto* const removals = RoleOf<DataStepRemovals>(dataStep);
    if (!removals)
        return false;
    std::set<std::wstring> temporaryTools;
    for (const VisualToolPtr& tool : m_graphAnnotations->tools())
        if (IsTemporaryTool(tool))
            temporaryTools.insert(ToolNameOf(tool));
    bool dropped = removals->removeMultiRunCoefficients();
    std::vector<KvCoefficientPtr>* const results = dataStep->dataCoefficients();
    if (!results)
        return dropped;
    const std::size_t before = results->size();
    std::erase_if(*results, [&temporaryTools](const KvCoefficientPtr& result) {
        const std::wstring tool = result->getGroupId();
        return !tool.empty() && temporaryTools.contains(tool);
    });
    if (results->size() != before) {
        // The step's selection may point past the shorter list.
        dataStep->clearSelectedCoefficient();
        dropped = true;
    }
    return dropped;
}

void KvTest::prepareForSave() {
    KvTestStep* const dataStep = findDataStep();
    auto* const removals = RoleOf<DataStepRemovals>(dataStep);
    if (!removals)
        return;
    removals->removeFirstPendingDefinition();
    // A tool leaves the graph with its temporary results, so the open test draws no tool whose results
    // are gone.
    std::vector<KvCoefficientPtr>* const results = dataStep->dataCoefficients();
    std::set<std::wstring> toolsLosingResults;
    if (results)
        for (const KvCoefficientPtr& result : *results)
            if (result->isMultiRunAlgorithm() && !result->getGroupId().empty())
                toolsLosingResults.insert(result->getGroupId());
    bool dropped = removeTemporaryCoefficients();
    const auto hasResults = [results](const std::wstring& tool) {
        return results && std::any_of(results->begin(), results->end(),
                                      [&tool](const KvCoefficientPtr& result) { return result->getGroupId() == tool; });
    };
    const bool toolsDropped = KeepVisualTools(*m_graphAnnotations, [&](const VisualToolPtr& tool) {
        const std::wstring name = ToolNameOf(tool);
        return !IsTemporaryTool(tool) && !(toolsLosingResults.contains(name) && !hasResults(name));
    });
    if (dropped || toolsDropped)
        pruneDataViewColumns();
}

void KvTest::refreshStepCoefficients() {
    for (const KvTestStepPtr& step : m_steps)
        step->refreshCoefficients();
}

void KvTest::selectVisualTool(const std::wstring& name) {
    m_graphAnnotations->selectVisualTool(name);
}

void KvTest::setMaterialBatchText(const std::wstring& text) {
    if (!CurrentTest().hasMaterialBatch())
        return;
    const KvTestStepPtr preTest = findPreTestStep();
    if (!preTest)
        return;
    ZendalOSServices::installed().writeDebugLog(L"CoefMaterialBatch begin\n");
    preTest->findCoefficient(ZendalDataGuid(L"CoefMaterialBatch"))->setValueText(text);
    ZendalOSServices::installed().writeDebugLog(L"CoefMaterialBatch end\n");
}

// ---- Renames ----

void KvTest::renameVariable(const std::wstring& oldName, const std::wstring& newName) {
    for (const KvTestStepPtr& step : m_steps)
        step->renameReference(oldName, newName);
    if (KvTestStep* const dataStep = findDataStep(); dataStep && dataStep->dataCoefficients())
        for (const KvCoefficientPtr& coefficient : *dataStep->dataCoefficients())
            coefficient->renameReference(oldName, newName);
    for (const KvCoefficientPtr& coefficient : RunViewsAccess::current().toleranceViewCoefficients()) {
        if (!KvRun::coefficientNameMatches(coefficient->label(), oldName))
            continue;
        coefficient->renameReference(oldName, newName);
        coefficient->setLabel(newName);
    }
    // The data view finds a column's result by its label: a column left on the old one would show nothing.
    if (oldName.empty())
        return;
    for (DataViewColInfo& column : m_dataViewColInfos)
        if (column.label == oldName)
            column.label = newName;
}

void KvTest::renameCalcVariable(const std::wstring& oldText, const std::wstring& newText) {
    for (const KvTestStepPtr& step : m_steps) {
        if (!IsStepOf(*step, L"KvCalcStep") || !step->coefficientIs(L"CoefVariableName", oldText))
            continue;
        step->findCoefficient(ZendalDataGuid(L"CoefVariableName"))->setValueText(newText);
    }
}

// ---- Data-view columns and tools ----

void KvTest::syncDataViewColumn(const KvCoefficientPtr& coefficient, const std::wstring& label) {
    if (!findDataStep())
        return;
    const auto firstLabelled = [this](const std::wstring& wanted) {
        return std::find_if(m_dataViewColInfos.begin(), m_dataViewColInfos.end(),
                            [&wanted](const DataViewColInfo& column) { return column.label == wanted; });
    };
    if (coefficient->isToolCoefficient()) {
        for (std::int32_t index = 0; index < coefficient->toolCoefficientCount(); ++index) {
            const KvCoefficientPtr attached = coefficient->toolCoefficientAt(index);
            if (attached->isModeDataView()) {
                if (!hasDataViewColumnFor(attached))
                    appendDataViewColumn(*attached);
            } else if (const auto column = firstLabelled(attached->label()); column != m_dataViewColInfos.end()) {
                m_dataViewColInfos.erase(column);
            }
        }
        return;
    }
    const auto column = firstLabelled(coefficient->label());
    if (column == m_dataViewColInfos.end()) {
        if (coefficient->isModeDataView())
            appendDataViewColumn(*coefficient);
        return;
    }
    column->label = label;
    if (!coefficient->isModeDataView())
        m_dataViewColInfos.erase(column);
}

void KvTest::showToolsWithoutDisplay() {
    const std::set<std::wstring> hidden = hiddenCoefficientGroups();
    if (hidden.empty())
        return;
    for (const KvCoefficientPtr& coefficient : *findDataStep()->dataCoefficients())
        if (hidden.contains(coefficient->getGroupId()))
            coefficient->setDisplayInResults(true);
}

bool KvTest::toolReferencedByScopes(const KvCoefficientPtr& coefficient) {
    KvTestStep* const dataStep = findDataStep();
    if (!dataStep || !dataStep->dataCoefficients())
        return false;
    const std::vector<KvCoefficientPtr>& results = *dataStep->dataCoefficients();
    const std::wstring toolName = coefficient->getGroupId();
    std::set<std::wstring> toolLabels;
    for (const KvCoefficientPtr& result : results)
        if (result->getGroupId() == toolName)
            toolLabels.insert(result->label());
    for (const KvCoefficientPtr& result : results) {
        for (std::int32_t index = 0; index < 2; ++index) {
            const KvScopePtr scope = result->getScope(index);
            // switchAtToAdd answers whether the scope names a label at all.
            if (scope && scope->switchAtToAdd() && toolLabels.contains(scope->field().toWideString()))
                return true;
        }
    }
    return false;
}

// ---- Runs ----

void KvTest::unhideRunsBetweenSelections() {
    RunViewsAccess& views = RunViewsAccess::current();
    bool inside = false;
    std::int32_t shown = 0;
    for (const KvRunPtr& entry : m_runs) {
        KvRun& run = *entry;
        if (views.hasFirstRangeMark(run) || views.hasSecondRangeMark(run))
            inside = !inside;
        if (!inside || run.collapsed() != 0 || run.visible() != 1)
            continue;
        views.clearRangeMarks(run);
        run.setVisible(0);
        ++shown;
    }
    if (shown == 0) {
        ShowNotice(PhraseTextOf(L"NoRowsWereHidden"));
        return;
    }
    ShowNotice(FormatWideText(L"%d ", shown) + PhraseTextOf(L"NumRowsMadeVisible"));
    rebuildShownRuns();
}

// ---- After loading ----

void KvTest::prepareAfterLoad() {
    if (!m_steps.empty())
        if (auto* const preTest = RoleOf<PreTestUnitsAndFormats>(m_steps.front().get()))
            preTest->applyUnitsAndFormats();
    if (auto* const removals = RoleOf<DataStepRemovals>(CurrentTest().findDataStep()))
        removals->removeMultiRunCoefficients();
    m_batchIncomplete = !isBatchComplete();
    ResetMassScale();
}
