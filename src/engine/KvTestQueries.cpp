/*
 * Answers questions about a test by walking its step list, and carries out a few operations on its
 * run list. Steps are told apart by class name and by the text of their coefficients, and several
 * answers depend on position: the first step holds test-wide settings, the last one the automatic
 * return. Most queries have a fixed answer for an empty test, so callers need not check for one
 * first. The run operations change flags or comment text on the runs and rebuild the shown rows
 * only when a row's state has changed. At the end stand small helpers for the user name, the grip
 * load and controller commands.
 */
#include "KvTest.h"

#include "ControllerCommandCodes.h"
#include "ControllerCommandSink.h"
#include "LoadsSettings.h"
#include "TestDesktopServices.h"
#include "TestManager.h"
#include "WideTextFormat.h"
#include "ZendalSecurityManager.h"
#include "ZendiTextManager.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

const std::wstring kYes = L"Yes";

// Compares the exact class name, so a new step class has to be added to the lists below before it
// counts as a pull, push or cycle.
bool IsOneOf(const KvTestStep& step, std::initializer_list<std::wstring_view> typeNames) {
    // Handed to StepClassOf along with the step; it must outlive name, which may be a view into
    // it.
    std::wstring storage;
    const std::wstring_view name = StepClassOf(step, storage);
    return std::find(typeNames.begin(), typeNames.end(), name) != typeNames.end();
}

bool IsPull(const KvTestStep& step) {
    return IsOneOf(step, {L"KvPullToLoadStep", L"KvPullToLoadAtRateStep", L"KvPullToDistanceStep", L"KvPullToBreakStep"});
}

bool IsPush(const KvTestStep& step) {
    return IsOneOf(step, {L"KvPushToLoadStep", L"KvPushToLoadAtRateStep", L"KvPushToDistanceStep", L"KvPushToBreakStep"});
}

bool IsCycle(const KvTestStep& step) {
    return IsOneOf(step, {L"KvCycleForNumberStep", L"KvCycleForDurationStep", L"KvCycleWhileTrueStep"});
}

bool CollectsYes(const KvTestStep& step) {
    return step.coefficientIs(L"CoefCollectData", kYes);
}

// The direction a data-collecting step decides on its own; 0 for a step that does not decide.
std::int32_t DecidingDirection(const KvTestStep& step) {
    // The sign is the result: +1 for pulling, -1 for pushing.
    if (IsPull(step))
        return +1;
    // KvPushToIOStep decides a direction here but is not part of IsPush, so the backward search in
    // loadDirection passes over it.
    if (IsPush(step) || IsOneOf(step, {L"KvPushToIOStep"}))
        return -1;
    // The generic steps carry their direction in a coefficient; anything but "Compression" there
    // counts as tension.
    if (IsOneOf(step, {L"KvGenericTestLoadTemplateStep", L"KvGenericTestDistanceTemplateStep",
                       L"KvGenericTestBreakTemplateStep", L"KvGenericTestCycleTemplateStep"}))
        return step.coefficientIs(L"CoefTensionOrCompression", L"Compression") ? -1 : +1;
    return 0;
}

} // namespace

// ---- Runs ----

KvRunPtr KvTest::getRun(std::int32_t index) const {
    // The index is the place in the list, not the run number. Out of range gives an empty pointer
    // instead of an exception.
    if (index < 0 || index >= static_cast<std::int32_t>(m_runs.size()))
        return {};
    return m_runs[static_cast<std::size_t>(index)];
}

KvRunPtr KvTest::findRunByNumber(std::int32_t runNo) const {
    for (const KvRunPtr& run : m_runs) {
        if (run->getRunNo() == runNo)
            return run;
    }
    return {};
}

// ---- Steps ----

std::int32_t KvTest::loadDirection() const {
    // Three attempts in order: the first collecting step that decides by itself, then the motion
    // before the first collecting hold, then +1. For pre-test, pull, push and a hold that alone
    // collects, no step decides, so the search goes back from the hold, meets the push first and
    // returns -1.
    if (m_steps.size() < 4)
        return +1;
    for (const KvTestStepPtr& step : m_steps) {
        if (!CollectsYes(*step))
            continue;
        // Zero is false here, so a step that does not decide lets the search go on.
        if (const std::int32_t direction = DecidingDirection(*step))
            return direction;
    }
    const auto hold = std::find_if(m_steps.begin(), m_steps.end(), [](const KvTestStepPtr& step) {
        return CollectsYes(*step) && IsOneOf(*step, {L"KvHoldLoadStep", L"KvHoldDistanceStep"});
    });
    // With no hold, or a hold as the very first step, there is nothing before it to look at. The
    // reverse iterator made from hold starts at the step just before it.
    if (hold == m_steps.end() || hold == m_steps.begin())
        return +1;
    // The nearest motion before the hold, whether it collects or not.
    for (auto before = std::make_reverse_iterator(hold); before != m_steps.rend(); ++before) {
        if (IsPull(**before))
            return +1;
        if (IsPush(**before))
            return -1;
    }
    return +1;
}

KvTestStepPtr KvTest::findPreTestStep() const {
    const auto isOne = [](const KvTestStepPtr& step) { return IsStepOf(*step, L"KvPreTestStep"); };
    const auto found = std::find_if(m_steps.begin(), m_steps.end(), isOne);
    return found == m_steps.end() ? KvTestStepPtr() : *found;
}

KvTestStepPtr KvTest::findSampleStep() const {
    const auto isOne = [](const KvTestStepPtr& step) { return IsStepOf(*step, L"KvSampleStep"); };
    const auto found = std::find_if(m_steps.begin(), m_steps.end(), isOne);
    return found == m_steps.end() ? KvTestStepPtr() : *found;
}

bool KvTest::hasMaterialBatch() const {
    const KvTestStepPtr preTest = findPreTestStep();
    if (!preTest)
        return false;
    // Asked at every computation of the run's results: the key made once.
    static const ZendalDataGuid kBatch(L"CoefMaterialBatch");
    const KvCoefficientPtr batch = preTest->findCoefficient(kBatch);
    // A batch coefficient that is present but undefined counts as no batch.
    return batch && !batch->isUndefined();
}

bool KvTest::isBatchComplete() {
    // Also guards the code below: once it passes, the pre-test step and its batch coefficient both
    // exist, so they are used without further null checks.
    if (!hasMaterialBatch())
        return false;
    const KvTestStepPtr preTest = findPreTestStep();
    const KvCoefficientPtr size = preTest->findCoefficient(L"CoefMaterialBatchSize");
    const std::int32_t batchSize = size ? size->valueHolder()->toInt() : 0;
    // A missing size reads as 0 and ends here, because otherwise any run of the batch would
    // complete it.
    if (batchSize < 1)
        return false;
    const std::wstring batch = preTest->findCoefficient(L"CoefMaterialBatch")->valueHolder()->toWideString();
    bool complete = false;
    for (const KvRunPtr& run : m_runs) {
        // Completion goes by run number, not by counting runs: with a size of 5, a run of this
        // batch numbered 5 or higher completes it.
        const KvCoefficientPtr runBatch = run->getMaterialBatchCoefficient(true);
        // Every run gets its batch coefficient, so the walk goes on past the answer.
        if (!complete && runBatch && runBatch->valueHolder()->toWideString() == batch && run->getRunNo() >= batchSize)
            complete = true;
    }
    return complete;
}

bool KvTest::isHeightMode() const {
    if (m_steps.empty())
        return false;
    const KvTestStep& first = *m_steps.front();
    // The coefficient first: it is asked for every coefficient made, and most tests have it "No".
    return first.coefficientIs(L"CoefHeightMode", kYes) && IsOneOf(first, {L"KvPreTestStep", L"KvPreTestSpringStep"});
}

bool KvTest::isLocked() const {
    return !m_steps.empty() && m_steps.front()->coefficientIs(L"CoefLockTest", kYes);
}

bool KvTest::areExceptionsNonFatal() const {
    // Only the text "No" makes exceptions non-fatal; an empty test gives false.
    return !m_steps.empty() && m_steps.front()->coefficientIs(L"CoefExceptionsAreFatal", L"No");
}

bool KvTest::returnsHome() const {
    if (m_steps.empty())
        return false;
    // A home step anywhere in the list is enough, while the automatic return is read from the last
    // step alone.
    return hasStepOfType(L"KvPushToHomeStep") || m_steps.back()->coefficientIs(L"CoefAutoReturn", kYes);
}

bool KvTest::allStepsReady() const {
    // True for a test without steps, as all_of is for an empty range.
    return std::all_of(m_steps.begin(), m_steps.end(), [](const KvTestStepPtr& step) { return step->isReadyToStart(); });
}

bool KvTest::usesAutoReturn() const {
    return !m_steps.empty() && m_steps.back()->coefficientIs(L"CoefAutoReturn", kYes);
}

// Looks forward from the step, because a cycle step stands after the steps it repeats. The step
// itself is included, so a cycle step encloses itself. cycles stays -1 when no count is known,
// even if the result is true.
bool KvTest::findEnclosingCycle(std::int32_t stepIndex, std::int32_t& cycles) const {
    cycles = -1;
    if (stepIndex < 0 || stepIndex >= static_cast<std::int32_t>(m_steps.size()))
        return false;
    for (std::size_t index = static_cast<std::size_t>(stepIndex); index < m_steps.size(); ++index) {
        const KvTestStep& step = *m_steps[index];
        if (!IsCycle(step))
            continue;
        const KvCoefficientPtr start = step.findCoefficient(L"CoefStartingStep");
        // The starting step counts from 1 and stepIndex from 0. For index 2, a start of 4 gives 2
        // < 3, so that cycle begins later and is skipped; a start of 3 gives 2 < 2 and encloses
        // the step. A missing or undefined start excludes nothing.
        if (start && !start->isUndefined() && stepIndex < start->valueHolder()->toInt() - 1)
            continue;
        if (IsStepOf(step, L"KvCycleForNumberStep")) {
            const KvCoefficientPtr count = step.findCoefficient(L"CoefNumberOfCycles");
            if (count && !count->isUndefined())
                cycles = count->valueHolder()->toInt();
        } else if (IsStepOf(step, L"KvCycleWhileTrueStep")) {
            // This kind repeats on a condition and has no count to read, so a fixed number is
            // reported.
            cycles = 10000;
        }
        return true;
    }
    return false;
}

std::wstring KvTest::nextVariableName() const {
    // Asks the global test, not this object; without a data step there the name is empty.
    if (!gKvTestPtr->findDataStep())
        return {};
    std::vector<KvTestStepPtr> calcSteps;
    std::copy_if(m_steps.begin(), m_steps.end(), std::back_inserter(calcSteps),
                 [](const KvTestStepPtr& step) { return IsStepOf(*step, L"KvCalcStep"); });
    // Starts at the number of calculation steps. With two steps named Var2 and Var3, n goes from 2
    // to 3 to 4 and the result is "Var4". The search ends because n only grows and the steps hold
    // finitely many names.
    auto n = static_cast<std::int32_t>(calcSteps.size());
    for (;;) {
        const std::wstring name = FormatWideText(L"Var%d", n);
        const auto taken = std::count_if(calcSteps.begin(), calcSteps.end(), [&name](const KvTestStepPtr& step) {
            return step->coefficientIs(L"CoefVariableName", name);
        });
        if (taken == 0)
            return name;
        n += static_cast<std::int32_t>(taken);
    }
}

bool KvTest::validateOverall() const {
    if (!stepCoefficientsValid())
        return false;
    std::vector<KvTestStep::StepRange> ranges;
    bool hasLoopStart = false;
    std::int32_t loopStart = 0;
    for (const KvTestStepPtr& step : m_steps) {
        KvTestStep::StepRange range;
        if (!step->repeatRange(range))
            continue;
        // Not compared with the other ranges; only its start is kept, and the last such step wins.
        if (IsStepOf(*step, L"KvLoopTestStep")) {
            hasLoopStart = true;
            loopStart = range.from;
            continue;
        }
        // A repeat has to span at least two steps, so from must lie below to.
        if (range.from >= range.to)
            return false;
        ranges.push_back(range);
    }
    const auto within = [](std::int32_t at, const KvTestStep::StepRange& range) {
        return at >= range.from && at <= range.to;
    };
    for (std::size_t j = 0; j < ranges.size(); ++j) {
        for (std::size_t k = j + 1; k < ranges.size(); ++k) {
            // Both ends count as inside: 2 to 5 and 4 to 8 clash because 5 lies in the second, and
            // so do 2 to 4 and 4 to 6. The ends of the earlier range are tested against the later
            // one.
            if (within(ranges[j].from, ranges[k]) || within(ranges[j].to, ranges[k]))
                return false;
        }
    }
    // With a loop start, no repeat may begin before it; a range from 2 fails against a loop start
    // of 3.
    return !hasLoopStart || std::none_of(ranges.begin(), ranges.end(), [loopStart](const KvTestStep::StepRange& range) {
        return range.from < loopStart;
    });
}

KvTestStepPtr KvTest::currentStep() const {
    if (!m_running || m_runStepIndex < 0 || m_runStepIndex >= static_cast<std::int32_t>(m_steps.size()))
        return {};
    const KvTestStepPtr& step = m_steps[static_cast<std::size_t>(m_runStepIndex)];
    // The index may already point at a step that has not begun; such a step is not reported as
    // current.
    return step->m_started ? step : KvTestStepPtr();
}

// ---- Run operations ----

void KvTest::hideSelectedRuns() {
    TestDesktopServices& desktop = TestDesktopServices::current();
    std::int32_t hidden = 0;
    bool summaryNoticeShown = false;
    for (const KvRunPtr& run : m_runs) {
        if (!run->isSelected() && !run->isMultiSelected())
            continue;
        if (run->collapsed() == 0) {
            // A run hidden before is passed over, so the notice counts only newly hidden rows.
            if (run->visible() != 0)
                continue;
            // Cleared before hiding, so a run that is out of sight does not stay selected.
            run->clearSelection();
            // The flag reads the other way round from its name: 1 hides the row and 0 shows it, as
            // showHiddenRuns confirms.
            run->setVisible(1);
            ++hidden;
        } else if (run->collapsed() == 1 && !summaryNoticeShown) {
            // Shown once however many summary rows are selected; the other selected runs are still
            // hidden.
            desktop.showTimedNotice(PhraseTextOf(L"CannotHideBatchSummary"), 3.0);
            summaryNoticeShown = true;
        }
    }
    if (hidden > 0) {
        desktop.showTimedNotice(FormatWideText(L"%d ", hidden) + PhraseTextOf(L"NumRowsHidden"), 3.0);
        rebuildShownRuns();
    }
}

void KvTest::showHiddenRuns() {
    bool shown = false;
    for (const KvRunPtr& run : m_runs) {
        // Takes back what hideSelectedRuns did to the visible flag; the cleared selection does not
        // return.
        if (run->collapsed() != 0 || run->visible() == 0)
            continue;
        run->setVisible(0);
        shown = true;
    }
    if (shown)
        rebuildShownRuns();
}

// Does not remove the run: it builds the note, hands it back through text and writes it into the
// run's comment if there is one. An index outside the list makes at() throw, a negative one
// included, since the cast turns it into a huge number.
void KvTest::markRunDeleted(std::int32_t index, std::wstring& text) {
    // A stored time without its word separators stands for the present moment.
    text = L"Deleted by " + CurrentUserName() + L" on " + FormatDateByMode(L"");
    if (const KvCoefficientPtr comment = m_runs.at(static_cast<std::size_t>(index))->findCoefficientById(L"CoefComment"))
        comment->valueHolder()->fromWideString(text);
}

void KvRun::markPassFail(std::int32_t failures) {
    // Without failures the coefficient is left as it is; no pass text is written here.
    if (failures < 1)
        return;
    if (const KvCoefficientPtr passFail = findCoefficientById(L"CoefPassFailCoefficient"))
        passFail->valueHolder()->fromWideString(PhraseTextOf(L"ToleranceFail"));
}

// ---- Free functions ----

std::wstring CurrentUserName() {
    // Nobody logged in (a stand without log-in, or before it) names nobody rather than failing the run.
    const ZendalSecurityManager::UserPtr& user = ZendalSecurityManager::instance().currentUser();
    // The result is empty when nobody is logged in, so callers get a text in either case.
    return user ? user->fieldText(ZendalDataGuid(L"UserDisplayName")) : std::wstring();
}

double GripLoadOf(LoadsSettings& settings) {
    return settings.atKey(ZendalDataGuid(L"GripLoad"))->toDouble();
}

void SendHeartbeat() {
    ControllerCommandSink::current().send(cControllerCommand_heartbeat, 0, 0, 0);
}

void SendJoystickDisable() {
    // Uses the set-enable command with zeros instead of a separate disable command.
    ControllerCommandSink::current().send(cControllerCommand_setEnableJoystick, 0, 0, 0);
}
