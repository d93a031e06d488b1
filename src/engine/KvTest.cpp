/*
 * Keeps the step list of a test consistent while steps are inserted, removed, selected and
 * expanded, and answers lookups over its steps, runs, coefficients and variables. Steps are
 * referred to by number from several places, so insertion and removal renumber the steps behind
 * the change and then correct the scopes of the data step's coefficients and the last batch step.
 * Selection lives as a flag on each step, beside test-wide flags for the expanded row and the open
 * editor; the editor's values must be saved before the selection is cleared, because the selected
 * step is how the editor's step is found. The views learn of changes through posted messages and
 * StepListHost.
 */
#include "KvTest.h"

#include "ApplicationMessagePoster.h"
#include "BaseException.h"
#include "KeptRunCoefficients.h"
#include "BoardTtlExtensometer.h"
#include "DeferredTestActions.h"
#include "HardwareManager.h"
#include "LayoutHost.h"
#include "StepListHost.h"
#include "WideTextFormat.h"
#include "ZendalDisplayFormatManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cwctype>
#include <map>

namespace {

// The editor's left edge and its margin in the steps list.
constexpr std::int32_t kEditorLeft = 94;
constexpr std::int32_t kEditorMargin = 5;

// The indent a new step takes after `step`; -1 after a plain step at the top level.
std::int32_t IndentAfter(const KvTestStep& step, bool newIsElse) {
    // Behind a plain step at level 2 an ordinary step stays at 2, while an else drops to 1 to line
    // up with the head of its block. Behind a step that opens a block at level 1 an ordinary step
    // goes to 2 and an else stays at 1.
    if (step.indentsNextStep() == KvTestStep::kPlainStep)
        return step.indentLevel() == 0 ? -1 : step.indentLevel() - (newIsElse ? 1 : 0);
    return step.indentLevel() + (newIsElse ? 0 : 1);
}

// The step number a scope names by a plain number; nothing for an anchored or unset scope.
bool ScopeStepNumber(const KvScopePtr& scope, std::int32_t& stepNumber) {
    // On false the output is left as it was, so callers start it at a value of their own and use
    // it only after true.
    if (!scope->hasStepNoAlone())
        return false;
    stepNumber = scope->field().toInt();
    return true;
}

} // namespace

CurrentTestPtr gKvTestPtr;

bool IsCurrentTestRunning() {
    // Without a current test the answer is false, so callers need no null check of their own.
    return gKvTestPtr && gKvTestPtr->isRunning();
}

KvTest::KvTest() {
    KvRun::lookupChanged(); // a test made where another was freed is not taken for it
}

KvTest::~KvTest() = default;

// ---- List view and current-test answers ----

std::int32_t KvTest::shownRunIndex(std::int32_t k) const {
    // An index outside the shown list gives -1 rather than an error; otherwise the answer is the
    // entry that setShownRuns stored beside the shown run k.
    if (k < 0 || k >= static_cast<std::int32_t>(m_shownRunIndexes.size()))
        return -1;
    return m_shownRunIndexes[static_cast<std::size_t>(k)];
}

bool KvTest::allStepsValid() const {
    // An empty step list counts as valid.
    return std::all_of(m_steps.begin(), m_steps.end(), [](const KvTestStepPtr& step) { return step->isValid(); });
}

bool KvTest::stepCoefficientsValid() const {
    return std::all_of(m_steps.begin(), m_steps.end(),
                       [](const KvTestStepPtr& step) { return step->coefficientsValid(); });
}

// Hands out a copy of the list, so adding or dropping entries in it leaves the data step alone,
// though the coefficients themselves are shared. No value means there is no data step or it holds
// no list, which differs from an empty list.
std::optional<std::vector<KvCoefficientPtr>> KvTest::dataStepCoefficients() const {
    KvTestStep* const dataStep = findDataStep();
    if (!dataStep || !dataStep->dataCoefficients())
        return std::nullopt;
    return *dataStep->dataCoefficients();
}

void KvTest::flagAllRunsChanged() {
    bool firstSelected = true;
    for (const KvRunPtr& run : m_runs) {
        // Of several selected runs only the first in list order has its graphs flagged; the
        // results are flagged on all runs, selected or not.
        if (firstSelected && run->isSelected()) {
            run->setNeedsGraphs(true);
            firstSelected = false;
        }
        run->setNeedsResults(true);
    }
}

void KvTest::setShownRuns(std::vector<KvRunPtr> runs, std::vector<std::int32_t> indexes) {
    // The two lists are read in parallel by position. The check comes before either member is
    // touched, so a failed call leaves the previous shown runs in place.
    if (runs.size() != indexes.size())
        throw BaseException("setShownRuns: runs and indexes differ in length", __FILE__, __LINE__);
    m_shownRuns = std::move(runs);
    m_shownRunIndexes = std::move(indexes);
    KvRun::lookupChanged();
}

bool KvTest::hasHiddenCoefficientGroup() const {
    return !hiddenCoefficientGroups().empty();
}

// A group is hidden when none of its members is shown in the results, the data view or the graph.
// With group A holding one graph coefficient and two unshown ones, and group B holding two unshown
// ones, only B is returned. Ungrouped coefficients are passed over.
std::set<std::wstring> KvTest::hiddenCoefficientGroups() const {
    const std::optional<std::vector<KvCoefficientPtr>> coefficients = dataStepCoefficients();
    if (!coefficients)
        return {};
    std::map<std::wstring, bool> shownGroups;
    for (const KvCoefficientPtr& coefficient : *coefficients) {
        const std::wstring group = coefficient->getGroupId();
        if (group.empty())
            continue;
        bool& shown = shownGroups[group];
        // The flag starts false on the group's first member and, once true, stays true whatever
        // later members say.
        shown = shown || coefficient->isModeResults() || coefficient->isModeDataView() || coefficient->isModeGraph();
    }
    std::set<std::wstring> hidden;
    for (const auto& [group, shown] : shownGroups)
        if (!shown)
            hidden.insert(group);
    return hidden;
}

void KvTest::clearCurrentRunCoefficients() {
    // Kept for the next computation over the run, which brings them up to date instead of copying anew.
    KeptRunCoefficients::keep(*this, *m_currentRun);
}

// Goes by the group of the given coefficient and drops the data view column of each member, the
// given one included if it is in the data step. Members without a column are skipped, and for each
// member at most the first column with its label is erased.
void KvTest::removeGroupColumns(const KvCoefficientPtr& coefficient) {
    KvTestStep* const dataStep = findDataStep();
    const std::wstring group = coefficient->getGroupId();
    // An empty group would match every ungrouped coefficient and take all their columns.
    if (!dataStep || !dataStep->dataCoefficients() || group.empty())
        return;
    for (const KvCoefficientPtr& member : *dataStep->dataCoefficients()) {
        if (member->getGroupId() != group)
            continue;
        const std::wstring id = member->getCoefficientId().text();
        const auto column = std::find_if(m_dataViewColInfos.begin(), m_dataViewColInfos.end(),
                                         [&id](const DataViewColInfo& info) { return info.label == id; });
        if (column != m_dataViewColInfos.end())
            m_dataViewColInfos.erase(column);
    }
}

// False comes in two forms: with `out` filled, the lengths differ and the text shows the length
// set in the sample step; with `out` untouched, the sample step or a defined gauge length is
// missing. Any extensometer setting other than the exact one matches without a comparison.
bool KvTest::extensometerGaugeLengthMatches(std::wstring& out) const {
    const KvTestStepPtr sampleStep = findSampleStep();
    if (!sampleStep)
        return false;
    const KvCoefficientPtr extensometer = sampleStep->findCoefficient(L"CoefExtensometer");
    if (!extensometer || extensometer->valueHolder()->toWideString() != L"ExtensometerExact")
        return true;
    const KvCoefficientPtr gaugeLength = sampleStep->findCoefficient(L"CoefShapeGaugeLength");
    if (!gaugeLength || gaugeLength->isUndefined())
        return false;
    const double length = gaugeLength->valueHolder()->toDouble();
    // The extensometer reports a float: compared at that precision, an equal length never differs.
    const double reported = ExtensometerGaugeLength(1);
    // A length of 25.4 becomes about 25.3999996 as a float. Compared as a double it would be off
    // by some 4e-7 and miss the 5e-8 limit; rounded to float first, both sides carry the same
    // error and the difference is zero.
    if (std::fabs(static_cast<double>(static_cast<float>(length)) - reported) <= 5e-8)
        return true;
    out = ZendalDisplayFormatManager::instance().formatDistance(length, {}, -1, true);
    return false;
}

// ---- Variables ----

bool KvTest::variableSlot(const std::wstring& name, std::size_t& slot) {
    // Finds the trimmed name, with case mattering, or appends it; true means appended. Names,
    // values and texts are three lists sharing one slot number, so they must grow together. A new
    // variable starts with value 0 and an empty text until the caller writes its half.
    const std::wstring trimmed = TrimWhitespace(name);
    const auto found = std::find(m_variableNames.begin(), m_variableNames.end(), trimmed);
    slot = static_cast<std::size_t>(found - m_variableNames.begin());
    if (found != m_variableNames.end())
        return false;
    m_variableNames.push_back(trimmed);
    m_variableValues.push_back(0.0);
    m_variableTexts.emplace_back();
    return true;
}

void KvTest::setVariableValue(const std::wstring& name, double value) {
    std::size_t slot = 0;
    const bool appended = variableSlot(name, slot);
    m_variableValues[slot] = value;
    std::wstring folded = m_variableNames[slot];
    std::transform(folded.begin(), folded.end(), folded.begin(), [](wchar_t c) { return std::towlower(c); });
    // The mass scale is set only by the call that creates the variable; later values are stored
    // without touching it. The name is compared in lower case here, although the slot lookup tells
    // cases apart.
    if (appended && folded == L"masspres")
        SetMassScale(static_cast<float>(value));
}

void KvTest::setVariableText(const std::wstring& name, const std::wstring& text) {
    std::size_t slot = 0;
    variableSlot(name, slot);
    m_variableTexts[slot] = text;
}

// ---- After a stop ----

void KvTest::queueStopActions() {
    // The order of the appended actions matters: the views are refreshed first, and the last step
    // prints after that, with idle entries as spacing between. The refresh looks up the current
    // test when it runs and copes with there being none, whereas the last step is captured now, so
    // later changes to the list do not alter which step prints.
    const auto idle = [] {};
    DeferredTestActions::append(idle);
    DeferredTestActions::append(idle);
    DeferredTestActions::append([] {
        StepListHost& host = StepListHost::current();
        host.selectCurrentBatchRuns();
        if (gKvTestPtr) {
            gKvTestPtr->setStatisticsDirty(true);
            gKvTestPtr->setGraphsDirty(true);
        }
        host.refreshDesktopParts();
    });
    DeferredTestActions::append(idle);
    DeferredTestActions::append(idle);
    const KvTestStepPtr lastStep = m_steps.empty() ? KvTestStepPtr() : m_steps.back();
    DeferredTestActions::append([lastStep] {
        if (lastStep && IsStepOf(*lastStep, L"KvPostTestStep"))
            lastStep->printAfterRun();
    });
}

// ---- Insertion ----

bool KvTest::hasStepOfType(const wchar_t* typeName) const {
    return std::any_of(m_steps.begin(), m_steps.end(),
                       [typeName](const KvTestStepPtr& step) { return IsStepOf(*step, typeName); });
}

// Gives the list position for a new step, or -1 when a once-per-test step is asked for and the
// test already has one. The first once-per-test step goes directly before the last step. Other
// steps go behind the first marked or selected one, or else at the end of the editable part.
// `indent` is 0 unless the neighbouring step calls for more.
std::int32_t KvTest::insertionIndex(const KvTestStepPtr& step, bool onlyOnce, std::int32_t& indent) const {
    indent = 0;
    const auto count = static_cast<std::int32_t>(m_steps.size());
    const bool holdsOncePerTest = std::any_of(m_steps.begin(), m_steps.end(),
                                              [](const KvTestStepPtr& held) { return held->isOncePerTest(); });
    if (holdsOncePerTest && onlyOnce)
        return -1;
    if (!holdsOncePerTest && onlyOnce)
        return count - 1;

    // The closing steps of the list stay last: three when the test has a loop step, otherwise two.
    // No ordinary step may land among them.
    const std::int32_t tail = hasStepOfType(L"KvLoopTestStep") ? 3 : 2;
    // An empty step asks where a step of no particular kind would go.
    const bool newIsElse = step && IsStepOf(*step, L"KvElseStep");
    for (std::int32_t index = 0; index < count; ++index) {
        const KvTestStep& held = *m_steps[static_cast<std::size_t>(index)];
        if (!held.isMarked() && !held.isSelected())
            continue;
        const std::int32_t after = IndentAfter(held, newIsElse);
        // Same condition as IndentAfter not answering -1: behind a plain top-level step the indent
        // stays 0.
        if (held.indentsNextStep() != KvTestStep::kPlainStep || held.indentLevel() != 0)
            indent = after;
        // With six steps and a tail of 2 the limit is 4: a selection at index 1 gives 2, while one
        // at index 5 would give 6 and is held to 4.
        return std::min(index + 1, count - tail);
    }

    std::int32_t last = -1;
    // Each round overwrites the last, so what remains is the indent after the step directly before
    // the tail.
    for (std::int32_t index = 0; index < count - tail; ++index)
        last = IndentAfter(*m_steps[static_cast<std::size_t>(index)], newIsElse);
    if (last != -1)
        indent = last;
    return count - tail;
}

std::int32_t KvTest::insertStep(const KvTestStepPtr& step, std::int32_t listHeight, bool onlyOnce, bool expand,
                                bool atStart) {
    StepListHost& host = StepListHost::current();
    if (listHeight == kLastListHeight)
        listHeight = host.lastListHeight();
    // While the test has fewer than three steps it has no closing part to insert before, so steps
    // are simply appended in call order, with no indent and no correction of scopes.
    if (m_steps.size() < 3) {
        m_steps.push_back(step);
        step->setStepNo(static_cast<std::int32_t>(m_steps.size()));
        clearRowSelection();
        host.refreshDesktopParts();
        return static_cast<std::int32_t>(m_steps.size()) - 1;
    }

    std::int32_t indent = 0;
    std::int32_t index = insertionIndex(step, onlyOnce, indent);
    if (index == -1) {
        PostPermanentError(L"OnlyOneStepPerTest");
        return -1;
    }
    // Position 1 is directly behind the first step, which keeps its place at the head of the list.
    if (atStart)
        index = 1;
    if (indent > 0)
        step->setIndentLevel(indent);
    m_steps.insert(m_steps.begin() + index, step);
    // Steps before the insertion keep their numbers, so numbering restarts at the new step.
    renumber(static_cast<std::size_t>(index));
    shiftLastBatchStep(index, +1);

    if (KvTestStep* dataStep = findDataStep()) {
        if (std::vector<KvCoefficientPtr>* coefficients = dataStep->dataCoefficients()) {
            for (const KvCoefficientPtr& coefficient : *coefficients) {
                for (std::int32_t scope = 0; scope < std::min(coefficient->scopeCount(), 2); ++scope) {
                    std::int32_t stepNumber = 0;
                    // `index` counts from 0 and scopes from 1, so the new step has number index +
                    // 1 and whatever held that number or a higher one has moved up. Inserting at
                    // index 3 makes the new step number 4: a scope naming 4 becomes 5, one naming
                    // 3 stays.
                    if (ScopeStepNumber(coefficient->getScope(scope), stepNumber) && stepNumber >= index + 1)
                        coefficient->setScopeStepNo(scope, stepNumber + 1);
                }
                std::int32_t loadType = 0;
                std::int32_t toleranceKind = 0;
                coefficient->applyLoadDirection(loadType, toleranceKind);
            }
        }
    }

    // Painting is paused here and allowed again below; a return added between the two would leave
    // the pause without its counterpart.
    PostApplicationMessage(L"PausePainting");
    clearRowSelection();
    if (m_steps.size() > 3 && expand)
        expandSelectedStep(index, listHeight, 0, false);
    host.refreshDesktopParts();
    PostApplicationMessage(L"AllowPainting", {}, {}, {}, {}, L"Pause1");
    return index;
}

void KvTest::renumber(std::size_t from) {
    for (std::size_t index = from; index < m_steps.size(); ++index)
        m_steps[index]->setStepNo(static_cast<std::int32_t>(index) + 1);
}

void KvTest::shiftLastBatchStep(std::int32_t index, std::int32_t by) {
    if (m_steps.empty())
        return;
    // The boundary is kept as a coefficient of the first step. Both callers have already changed
    // the list, so it is looked up on the step that is first now; if it is absent or undefined
    // there is nothing to shift.
    const KvCoefficientPtr lastBatchStep = m_steps.front()->findCoefficient(L"LastBatchStep");
    if (!lastBatchStep || lastBatchStep->isUndefined())
        return;
    const std::int32_t value = lastBatchStep->valueHolder()->toInt();
    // Inserting moves a boundary at or after the new step; removing one at or after the removed step.
    if (index <= value)
        lastBatchStep->valueHolder()->fromInt(value + by);
}

// ---- Removal ----

void KvTest::removeMarkedSteps() {
    // One step is removed per round and the search starts afresh, since a removal shifts the
    // positions and may mark further steps. Marked steps that are not removable stay in the list.
    // The views are refreshed once, at the end, even when nothing was removed.
    for (;;) {
        const auto found = std::find_if(m_steps.begin(), m_steps.end(), [](const KvTestStepPtr& step) {
            return step->isMarked() && step->isRemovable();
        });
        if (found == m_steps.end()) {
            StepListHost::current().refreshDesktopParts();
            return;
        }
        const auto index = static_cast<std::int32_t>(found - m_steps.begin());
        const std::int32_t removedNumber = index + 1;

        if (KvTestStep* dataStep = findDataStep()) {
            if (std::vector<KvCoefficientPtr>* coefficients = dataStep->dataCoefficients()) {
                std::vector<KvCoefficientPtr> kept;
                for (const KvCoefficientPtr& coefficient : *coefficients) {
                    bool refersToRemoved = false;
                    std::int32_t start = 0;
                    if (coefficient->scopeCount() > 0 && ScopeStepNumber(coefficient->getScope(0), start)) {
                        // A coefficient that starts at the removed step goes with it; the others
                        // follow the new numbers. Removing step 4 turns the range 2 to 6 into 2 to
                        // 5 and the range 5 to 7 into 4 to 6.
                        if (start == removedNumber)
                            refersToRemoved = true;
                        else if (start > removedNumber)
                            coefficient->setScopeStepNo(0, start - 1);
                        std::int32_t end = 0;
                        if (coefficient->scopeCount() > 1 && ScopeStepNumber(coefficient->getScope(1), end) &&
                            !refersToRemoved && end > removedNumber)
                            coefficient->setScopeStepNo(1, end - 1);
                    }
                    if (!refersToRemoved)
                        kept.push_back(coefficient);
                }
                *coefficients = std::move(kept);
                // The views are derived from the coefficient list, so they are rebuilt after the
                // shortened list is in place.
                dataStep->rebuildCoefficientViews();
            }
        }

        // Steps are told while the removed one is still in the list and the old numbers still
        // hold; renumbering comes after.
        for (const KvTestStepPtr& step : m_steps)
            step->stepRemoved(removedNumber);

        const KvTestStepPtr removed = *found;
        const std::int32_t level = removed->indentLevel();
        const auto deeper = [level](const KvTestStep& step) { return step.indentLevel() > level; };
        std::size_t next = static_cast<std::size_t>(index) + 1;
        if (removed->indentsNextStep() == KvTestStep::kBlockHead) {
            // The block's body, then an else at the same level with its own body; the next rounds remove them.
            bool elseTaken = false;
            // For If (level 0), A (1), Else (0), B (1), C (0), removing the If marks A, Else and B
            // and stops at C. Only one else is taken, so a second one at the same level ends the
            // block too.
            for (; next < m_steps.size(); ++next) {
                KvTestStep& step = *m_steps[next];
                const bool elseOfBlock = !elseTaken && step.indentLevel() == level && IsStepOf(step, L"KvElseStep");
                if (!deeper(step) && !elseOfBlock)
                    break;
                elseTaken = elseTaken || elseOfBlock;
                step.setMarked(true);
            }
        } else if (removed->indentsNextStep() == KvTestStep::kCommentHeader) {
            // The steps under a removed comment are kept and move out one level: levels 1, 2, 1
            // under a header at 0 become 0, 1, 0.
            for (; next < m_steps.size() && deeper(*m_steps[next]); ++next)
                m_steps[next]->setIndentLevel(m_steps[next]->indentLevel() - 1);
        }

        // Called while the step still has its place and number in the list.
        removed->beforeRemove();
        m_steps.erase(m_steps.begin() + index);
        renumber(static_cast<std::size_t>(index));
        shiftLastBatchStep(index, -1);
    }
}

// ---- Block structure ----

bool KvTest::elseAllowedAt(std::int32_t index) const {
    // `index` is the position the else would take, so the step before it must exist; the end of
    // the list is allowed.
    if (index <= 0 || index > static_cast<std::int32_t>(m_steps.size()))
        return false;
    const KvTestStep& before = *m_steps[static_cast<std::size_t>(index) - 1];
    if (before.indentLevel() == 0)
        return IsStepOf(before, L"KvIfStep");
    if (before.indentLevel() < 0)
        return false;
    // Walks back to find whether an If is still open for an else, lowering `level` when an earlier
    // else has used one up. With If (0) at 1, A (1) at 2, Else (0) at 3 and B (1) at 4, asking for
    // 5 starts at level 1, meets the Else and falls to -1, so a second else is refused. Asking for
    // 3 meets the If and is allowed.
    std::int32_t level = before.indentLevel();
    for (std::int32_t position = index - 2; position >= 1; --position) {
        const KvTestStep& step = *m_steps[static_cast<std::size_t>(position)];
        const bool isElse = IsStepOf(step, L"KvElseStep");
        if (step.indentLevel() == level) {
            if (IsStepOf(step, L"KvIfStep"))
                return true;
            if (isElse)
                level -= 1;
        } else if (step.indentLevel() < level) {
            if (!isElse)
                return true;
            level -= 2;
        }
    }
    return level >= 0;
}

// Scans back from the step before `index` to the nearest If, Else or comment. `adjacent` remains
// true only if no other step was passed on the way. `isComment` is set to true but never reset, so
// the caller must start it at false.
void KvTest::precedingBlockHead(std::int32_t index, bool& isComment, bool& adjacent) const {
    adjacent = true;
    const std::int32_t from = std::min(index, static_cast<std::int32_t>(m_steps.size())) - 1;
    for (std::int32_t position = from; position >= 0; --position) {
        const KvTestStep& step = *m_steps[static_cast<std::size_t>(position)];
        if (IsStepOf(step, L"KvIfStep") || IsStepOf(step, L"KvElseStep"))
            return;
        if (IsStepOf(step, L"KvCommentStep")) {
            isComment = true;
            return;
        }
        adjacent = false;
    }
}

// ---- Selection and expansion ----

void KvTest::selectStep(std::int32_t index) {
    if (index < 0 || index >= static_cast<std::int32_t>(m_steps.size()))
        return;
    // Other selected steps keep their flag; a caller wanting a single selection clears the rows
    // first.
    m_steps[static_cast<std::size_t>(index)]->setSelected(true);
    m_stepExpanded = true;
    PostApplicationMessage(L"UpdateSelectedCoef");
}

// Places the editor of the first selected step and returns the row that should be on top. It stays
// at `topRow` when the editor fits under its row, moves when the editor fits the view only after
// scrolling, and is 0 when the editor is as tall as the view or taller. Without a selection
// nothing is posted.
std::int32_t KvTest::expandSelectedStep(std::int32_t topRow, std::int32_t viewHeight, std::int32_t width,
                                        bool keepCoefficient) {
    const auto found =
        std::find_if(m_steps.begin(), m_steps.end(), [](const KvTestStepPtr& step) { return step->isSelected(); });
    if (found == m_steps.end())
        return topRow;
    const auto index = static_cast<std::int32_t>(found - m_steps.begin());
    // At least 1, because the scroll computation divides by it.
    const std::int32_t rowHeightPixels = std::max(rowHeight(), 1);
    const std::int32_t editorHeight = (*found)->contentHeight(false);
    const std::int32_t below = rowHeightPixels * (index - topRow) + kEditorMargin;

    std::int32_t newTop = 0;
    std::int32_t editorTop = kEditorMargin;
    if (editorHeight + below < viewHeight) {
        newTop = topRow;
        editorTop = below;
    } else if (editorHeight < viewHeight) {
        // Rounds up to whole rows. With rows of 20, index 10, top row 0, an editor of 200 and a
        // view of 300, `below` is 205 and the overhang 105, so the list scrolls 6 rows; the editor
        // then starts at 85 and ends at 285.
        newTop = topRow + (below + rowHeightPixels + editorHeight - viewHeight - 1) / rowHeightPixels;
        // Computed in 64 bits so that a far-off row cannot overflow; an offset that is negative or
        // too large falls back to the margin.
        const std::int64_t offset = std::int64_t{rowHeightPixels} * (index - newTop);
        editorTop = offset < 0 || offset > INT_MAX - kEditorMargin ? kEditorMargin
                                                                   : static_cast<std::int32_t>(offset) + kEditorMargin;
    }
    PostApplicationMessage(keepCoefficient ? L"ExpandStepLeaveCoef" : L"ExpandStep",
                           FormatWideText(L"%d", kEditorLeft), FormatWideText(L"%d", editorTop),
                           FormatWideText(L"%d", editorHeight), FormatWideText(L"%d", width));
    StepListHost::current().refreshDesktopParts();
    return newTop;
}

void KvTest::saveOpenStepEditor() {
    // Values are applied only while the editor is marked open, and the mark is cleared below, so a
    // repeated call does not apply them twice.
    if (const KvTestStepPtr open = getSelectedStep(); open && m_stepEditorOpen) {
        // A box writes its typed text into its value only as it loses the keyboard, and the editor's
        // boxes may be gone by the time a later click would take it.
        ClearAllFocus();
        open->applyEditorValues();
    }
    m_stepEditorOpen = false;
}

void KvTest::collapseSteps(bool reselect) {
    // Must come before the loop, which clears the selection that the save relies on to find its
    // step.
    saveOpenStepEditor();
    std::int32_t lastSelected = -1;
    for (std::size_t index = 0; index < m_steps.size(); ++index) {
        if (m_steps[index]->isSelected())
            lastSelected = static_cast<std::int32_t>(index);
        m_steps[index]->setSelected(false);
    }
    m_stepExpanded = false;
    m_stepEditorState.open = false;
    // With several steps selected only the last one is selected again, and its row stays
    // collapsed.
    if (reselect && lastSelected >= 0)
        m_steps[static_cast<std::size_t>(lastSelected)]->setSelected(true);
    PostApplicationMessage(L"CollapseStep");
}

void KvTest::clearSelectedCoefficients() {
    saveOpenStepEditor();
    for (const KvTestStepPtr& step : m_steps)
        step->clearSelectedCoefficient();
    PostApplicationMessage(L"UpdateSelectedCoef");
}

void KvTest::removeSelectedCoefficient() {
    const KvTestStepPtr selected = getSelectedStep();
    if (!selected)
        return;
    selected->deleteSelectedItem();
    StepListHost::current().refreshDesktopParts();
}

void KvTest::clearRowSelection() {
    // An expanded row goes through the full collapse, so its editor is saved and the views are
    // told; otherwise the flags are cleared silently.
    if (m_stepExpanded)
        collapseSteps(false);
    for (const KvTestStepPtr& step : m_steps)
        step->setSelected(false);
}

// ---- Lookups and broadcasts ----

KvTestStepPtr KvTest::getSelectedStep() const {
    for (const KvTestStepPtr& step : m_steps) {
        if (step->isSelected())
            return step;
    }
    return {};
}

// The first data step, or null. The step list keeps ownership, so the pointer must not be held
// past the step's removal.
KvTestStep* KvTest::findDataStep() const {
    const std::int32_t index = dataStepIndex();
    return index == kNoDataStep ? nullptr : m_steps[static_cast<std::size_t>(index)].get();
}

std::int32_t KvTest::dataStepIndex() const {
    for (std::size_t index = 0; index < m_steps.size(); ++index) {
        if (IsStepOf(*m_steps[index], L"KvDataStep"))
            return static_cast<std::int32_t>(index);
    }
    return kNoDataStep;
}

void KvTest::notifyStepsTestEvent(bool always, bool testFail, bool toleranceFail, bool fourth) {
    for (const KvTestStepPtr& step : m_steps)
        step->testEvent(always, testFail, toleranceFail, fourth);
}

// Goes to every step in list order, not to the data step alone.
void KvTest::computeDataStepOnRun(const ZendalDataGuid& runId, const CoefficientSampleList& samples) {
    for (const KvTestStepPtr& step : m_steps)
        step->computeResults(runId, samples);
}
