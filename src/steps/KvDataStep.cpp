/*
 * Keeps the test's list of result coefficients, has them computed when the run reaches this step,
 * and stores them as XML. Reaching the step only marks it started; a notification after that stops
 * collecting, starts the computation through the current test and marks the step done. The
 * evaluation order is a second list, worked out from the anchor references between results, built
 * on first request and kept until it is cleared. Removals by condition share one search helper
 * that also keeps the selection within the list.
 */
#include "KvDataStep.h"

#include "ApplicationMessagePoster.h"
#include "DataViewColInfo.h"
#include "KvMinPtsForSlopeCoefficient.h"
#include "KvOffsetForYieldCoefficient.h"
#include "KvPeakNumberCoefficient.h"
#include "KvPeakSensitivityCoefficient.h"
#include "KvTest.h"
#include "StepServices.h"
#include "XMLElement.h"
#include "XMLElementWriters.h"
#include "XMLReadFunctions.h"
#include "ZendalOSServices.h"

#include <map>
#include <set>

namespace {

// Brackets a change of the list on screen.
class PaintingPaused {
public:
    // The matching message is posted by the destructor, so painting is allowed again on whichever
    // path the scope is left.
    PaintingPaused() { PostApplicationMessage(L"PausePainting"); }
    ~PaintingPaused() { PostApplicationMessage(L"AllowPainting", {}, {}, {}, {}, L"Pause1"); }
    PaintingPaused(const PaintingPaused&) = delete;
    PaintingPaused& operator=(const PaintingPaused&) = delete;
};

// One nesting counter for every walk: a walk that goes deeper than this fails.
std::int32_t gDependencyDepth = 0;
// The depth is tested before it is raised, so eleven nested calls (depths 0 to 10) pass and the
// twelfth fails. This is also what ends a circular reference, such as two results anchored on each
// other.
constexpr std::int32_t kMaxDependencyDepth = 10;

} // namespace

KvDataStep::KvDataStep() {
    addCoefficient(MakeCounted<KvOffsetForYieldCoefficient>(), 0);
    addCoefficient(MakeCounted<KvPeakSensitivityCoefficient>(), 0);
    addCoefficient(MakeCounted<KvPeakNumberCoefficient>(), 0);
    addCoefficient(MakeCounted<KvMinPtsForSlopeCoefficient>(), 0);
    // The lookups below are used without a check, so each coefficient must have been added above
    // before its default is set.
    findCoefficient(ZendalDataGuid(L"CoefPercentOffsetForYield"))->valueHolder()->setDouble(0.5);
    findCoefficient(ZendalDataGuid(L"CoefPeakSensitivity"))->valueHolder()->fromInt(10);
    findCoefficient(ZendalDataGuid(L"CoefPeakNumber"))->valueHolder()->fromInt(1);
    findCoefficient(ZendalDataGuid(L"CoefMinPtsForSlope"))->valueHolder()->fromInt(10);
    setSectionExpanded(0, true);
}

std::wstring KvDataStep::stepName() const {
    return StepPhrase(L"DataStepName");
}

std::wstring KvDataStep::tabName() const {
    return StepPhrase(L"DataStepTabName");
}

// ---- Run ----

bool KvDataStep::doRunAction(KvRunStatus& /*status*/) {
    if (m_done)
        return false;
    m_started = true;
    return true;
}

void KvDataStep::handleNotify(std::int32_t /*status*/, std::int32_t /*io*/) {
    // Notifications that arrive before the run has reached this step are ignored.
    if (!m_started)
        return;
    gKvTestPtr->setCollect(false);
    // The empty run pointer stands for the test's current run.
    gKvTestPtr->computeRunResults(KvRunPtr(), false);
    m_done = true;
}

// ---- Results and their order ----

std::int32_t KvDataStep::orderedCoefficientCount() {
    // An empty order doubles as the mark for not worked out yet. After a failed ordering, or with
    // no results, the next call therefore tries again.
    if (m_evaluationOrder.empty())
        orderCoefficients();
    return static_cast<std::int32_t>(m_evaluationOrder.size());
}

KvCoefficientPtr KvDataStep::orderedCoefficientAt(std::int32_t index) {
    // Asking for the count also builds the order when needed, so the list is filled before it is
    // indexed below.
    if (index < 0 || index >= orderedCoefficientCount())
        return {};
    return m_evaluationOrder[static_cast<std::size_t>(index)];
}

// Walks the anchor references depth first and returns the labels that must come before the given
// one, deepest first. If C refers to B and B to A, the answer for C is A, B. The label itself is
// not included, and a label reached by two paths appears twice; orderCoefficients drops the
// repeats.
std::vector<std::wstring> KvDataStep::collectDependencies(const std::wstring& label, bool& failed) {
    if (gDependencyDepth > kMaxDependencyDepth || failed) {
        LogDebugText(L"exceeded call depth\n");
        failed = true;
        // The callers further up leave without lowering the counter after a failure, so it is put
        // back to 0 here for the next walk.
        gDependencyDepth = 0;
        return {};
    }
    ++gDependencyDepth;
    const KvCoefficientPtr coefficient = findResultByLabel(label);
    // A reference to a label that no result has ends this branch without failing. The caller still
    // lists the name, and orderCoefficients skips it.
    if (!coefficient) {
        --gDependencyDepth;
        return {};
    }
    std::vector<std::wstring> result;
    for (std::int32_t i = 0; i < coefficient->anchorReferenceCount(); ++i) {
        const std::wstring dependency = coefficient->anchorReferenceName(i);
        const std::vector<std::wstring> deeper = collectDependencies(dependency, failed);
        if (failed) {
            LogDebugText(L"exceeded call depth\n");
            gDependencyDepth = 0;
            return {};
        }
        result.insert(result.end(), deeper.begin(), deeper.end());
        result.push_back(dependency);
    }
    --gDependencyDepth;
    return result;
}

// Puts the dependencies of all results first and then all labels, and keeps the first occurrence
// of each. With C, B, A on display, C anchored on B and B on A, the names are A, B, A, C, B, A and
// the order becomes A, B, C.
void KvDataStep::orderCoefficients() {
    m_evaluationOrder.clear();
    std::vector<std::wstring> names;
    for (const KvCoefficientPtr& coefficient : m_dataCoefficients) {
        bool failed = false;
        const std::vector<std::wstring> dependencies = collectDependencies(coefficient->label(), failed);
        if (failed) {
            LogDebugText(L"COEF PRIORITIES COULD NOT BE CALCULATED: TOO MANY DEPENDENCIES\n");
            // The order was cleared at the top and nothing has been placed yet, so a failure
            // leaves it empty rather than partly filled.
            return;
        }
        names.insert(names.end(), dependencies.begin(), dependencies.end());
    }
    // Results that nothing refers to appear only here, and they keep their display order among
    // themselves.
    for (const KvCoefficientPtr& coefficient : m_dataCoefficients)
        names.push_back(coefficient->label());
    std::set<std::wstring> placed;
    for (const std::wstring& name : names) {
        if (placed.count(name))
            continue;
        if (const KvCoefficientPtr found = findResultByLabel(name)) {
            m_evaluationOrder.push_back(found);
            placed.insert(name);
        }
    }
}

KvTestStep::CoefficientList KvDataStep::orderedDataCoefficients(const CoefficientSampleList& /*samples*/) {
    // Changes to the list do not touch a stored order, so it is dropped first and worked out from
    // the results as they are now.
    clearOrder();
    CoefficientList ordered;
    for (std::int32_t i = 0; i < orderedCoefficientCount(); ++i)
        ordered.push_back(orderedCoefficientAt(i));
    return ordered;
}

KvCoefficientPtr KvDataStep::findResultByLabel(const std::wstring& label) const {
    for (const KvCoefficientPtr& coefficient : m_dataCoefficients)
        if (coefficient->label() == label)
            return coefficient;
    return {};
}

void KvDataStep::computeResults(const ZendalDataGuid& runId, const CoefficientSampleList& samples) {
    for (const KvCoefficientPtr& coefficient : m_dataCoefficients) {
        if (samples.empty())
            coefficient->computeWithoutSamples(runId);
        else
            coefficient->computeResult(runId, samples);
    }
}

bool KvDataStep::coefficientCoversIndex(std::int32_t stepNo) const {
    // A missing side answers -1 and is compared as it stands: no start covers every step from -1 on, no
    // end no step from 0 on.
    for (const KvCoefficientPtr& coefficient : m_dataCoefficients) {
        // Both ends count: a result from step 2 to step 5 covers 2 and 5 as well.
        if (coefficient->startStepNo() <= stepNo && coefficient->endStepNo() >= stepNo)
            return true;
    }
    return false;
}

bool KvDataStep::coefficientsValid() const {
    for (const KvCoefficientPtr& coefficient : m_dataCoefficients)
        if (coefficient && !coefficient->isValid())
            return false;
    return true;
}

void KvDataStep::refreshCoefficients() {
    for (const KvCoefficientPtr& coefficient : m_dataCoefficients) {
        // The flag is raised before the checks so that a verdict from an earlier round does not
        // linger.
        coefficient->setIsValid(true);
        coefficient->validate();
        coefficient->isValidFromScopes();
        coefficient->checkTolerances();
    }
}

std::wstring KvDataStep::summaryText() const {
    std::wstring text;
    for (const KvCoefficientPtr& coefficient : m_dataCoefficients) {
        if (!text.empty())
            text += L", ";
        text += coefficient->label();
    }
    return text;
}

// ---- The list ----

void KvDataStep::renumberRows() {
    for (std::size_t i = 0; i < m_dataCoefficients.size(); ++i)
        m_dataCoefficients[i]->setColRow(0, static_cast<std::int32_t>(i));
}

// Tries the bare candidate first, then numbers from 2: with Load and Load2 taken, Load becomes
// Load3. A candidate equal to the unchanged label is returned as it is, so a result can keep its
// own label. Labels are the keys of the evaluation order, where a second result with the same
// label would not be placed.
std::wstring KvDataStep::uniqueLabel(const std::wstring& candidate, const std::wstring& unchanged) const {
    if (candidate == unchanged || m_dataCoefficients.empty())
        return candidate;
    std::wstring label = candidate;
    for (std::int32_t n = 2; findResultByLabel(label); ++n)
        label = candidate + std::to_wstring(n);
    return label;
}

void KvDataStep::addResultCoefficient(const KvCoefficientPtr& coefficient, bool atThisStep) {
    PaintingPaused paused;
    if (atThisStep)
        for (std::int32_t i = 0; i < coefficient->scopeCount(); ++i)
            coefficient->setScopeStepNo(i, stepNumber() - 1);
    std::int32_t loadType = 0;
    std::int32_t toleranceKind = 0;
    coefficient->applyLoadDirection(loadType, toleranceKind);
    // This must happen before the result joins the list; otherwise it would find its own label
    // there and always get a number.
    coefficient->setLabel(uniqueLabel(coefficient->label(), {}));
    m_dataCoefficients.push_back(coefficient);
    m_selectedIndex = static_cast<std::int32_t>(m_dataCoefficients.size()) - 1;
    renumberRows();
    if (!coefficient->isSeparator() && coefficient->isModeDataView())
        gKvTestPtr->appendDataViewColumn(*coefficient);
}

// Unlike addResultCoefficient, this takes the result as it stands: label, scopes and load
// direction stay untouched, and no data view column is added.
void KvDataStep::appendResultCoefficient(const KvCoefficientPtr& coefficient, bool select) {
    PaintingPaused paused;
    m_dataCoefficients.push_back(coefficient);
    if (select)
        m_selectedIndex = static_cast<std::int32_t>(m_dataCoefficients.size()) - 1;
    renumberRows();
}

// With an empty list the last index is -1, which is also the value for no selection. An index
// still within the list stays put, so after a removal it may point at a different result.
void KvDataStep::clampSelection() {
    const std::int32_t last = static_cast<std::int32_t>(m_dataCoefficients.size()) - 1;
    if (m_selectedIndex > last)
        m_selectedIndex = last;
}

template <typename Matches> bool KvDataStep::removeFirst(Matches matches) {
    for (auto it = m_dataCoefficients.begin(); it != m_dataCoefficients.end(); ++it) {
        if (matches(*it)) {
            m_dataCoefficients.erase(it);
            // The erase has invalidated the iterator, so the search ends here. Row numbers are
            // left alone; stepRemoved renumbers after its removals.
            clampSelection();
            return true;
        }
    }
    return false;
}

template <typename Matches> bool KvDataStep::removeAll(Matches matches) {
    bool removed = false;
    // Each round starts again from the front, because the list has changed under the previous
    // search.
    while (removeFirst(matches))
        removed = true;
    return removed;
}

bool KvDataStep::removeGroup(const std::wstring& groupId) {
    return removeAll([&groupId](const KvCoefficientPtr& c) { return c->getGroupId() == groupId; });
}

bool KvDataStep::removeFirstPendingDefinition() {
    return removeFirst([](const KvCoefficientPtr& c) { return c->isDefinitionDone(); });
}

bool KvDataStep::removeUnlockedCoefficients() {
    return removeAll([](const KvCoefficientPtr& c) { return c->isLockedFromEditing() == 0; });
}

bool KvDataStep::removeMultiRunCoefficients() {
    return removeAll([](const KvCoefficientPtr& c) { return c->isMultiRunAlgorithm(); });
}

void KvDataStep::removeHiddenGroups() {
    std::map<std::wstring, bool> shown;
    for (const KvCoefficientPtr& coefficient : m_dataCoefficients) {
        const std::wstring group = coefficient->getGroupId();
        if (group.empty())
            continue;
        // try_emplace leaves an existing flag as it is, so one shown member is enough to keep the
        // group, whatever comes after it. Results without a group are passed over and stay.
        bool& flag = shown.try_emplace(group, false).first->second;
        if (coefficient->isModeResults() || coefficient->isModeDataView() || coefficient->isModeGraph())
            flag = true;
    }
    // Removal waits until the walk above is over, since it changes the list being walked. The map
    // holds its own copies of the group ids, so they outlive the results erased here.
    for (const auto& [group, isShown] : shown)
        if (!isShown)
            removeGroup(group);
}

void KvDataStep::deleteSelectedItem() {
    if (m_selectedIndex < 0 || m_selectedIndex >= static_cast<std::int32_t>(m_dataCoefficients.size()))
        return;
    PaintingPaused paused;
    // The slots hold values edited for the result about to go. Left filled, they could be written
    // into the one that moves up to its index.
    clearValueSlots();
    m_dataCoefficients.erase(m_dataCoefficients.begin() + m_selectedIndex);
    clampSelection();
    PostApplicationMessage(L"UpdateSelectedCoef");
    renumberRows();
}

void KvDataStep::stepRemoved(std::int32_t stepNo) {
    if (removeAll([stepNo](const KvCoefficientPtr& c) { return c->getStepNo() == stepNo; }))
        renumberRows();
    clampSelection();
}

bool KvDataStep::removeCoefficientByIdAndLabel(const ZendalDataGuid& coefficientId, const std::wstring& label) {
    return removeFirst([&](const KvCoefficientPtr& c) {
        return c->getCoefficientId() == coefficientId && c->label() == label;
    });
}

// ---- Stored form ----

bool KvDataStep::writeExtraXml(const File& file) {
    XMLWriteInt(file, L"hasCustomizedDataCoefList", m_hasCustomizedDataCoefList);
    file->writeWide(L"<dataCoefficients>");
    file->writeWideLineEnd();
    for (const KvCoefficientPtr& coefficient : m_dataCoefficients) {
        // The class name goes ahead of each result's own data, so that a reader knows the type
        // before it meets the content.
        file->writeWide(L"<coefficientType>" + coefficient->className() + L"</coefficientType>");
        file->writeWideLineEnd();
        if (!coefficient->writeXml(file))
            return false;
    }
    file->writeWide(L"</dataCoefficients>");
    file->writeWideLineEnd();
    return file->isGood();
}

bool KvDataStep::readExtraXml(XMLElement* element) {
    XMLReadInt(element, L"hasCustomizedDataCoefList", m_hasCustomizedDataCoefList);
    // Reading replaces the present results instead of adding to them. Without an element the list
    // stays empty and the answer is still true.
    m_dataCoefficients.clear();
    if (element) {
        readCoefficient(element->firstChild(), m_dataCoefficients);
        element = element->nextSibling();
    }
    return true;
}
