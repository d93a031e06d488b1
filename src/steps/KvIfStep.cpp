/*
 * Decides a condition and reports through the run status whether the steps under it are to be
 * skipped. Constant conditions are settled in the first run action, while an input line or a
 * formula needs a started step and a later notify before the next run action can finish. The
 * notify settles an input line at once but only marks a formula as due, and the run action solves
 * it before it reads the result. The condition's text also selects which rows, keys and formula
 * box the editor shows.
 */
#include "KvIfStep.h"

#include "ControllerCommandCodes.h"
#include "FlowStepSupport.h"
#include "InputLineMotionStep.h"
#include "InputLineSettings.h"
#include "KvConditionCoefficient.h"
#include "KvFormulaCoefficient.h"
#include "KvIOCoefficient.h"
#include "KvIOStateCoefficient.h"
#include "StepServices.h"
#include "ZendalOSServices.h"

#include <cmath>

namespace {

constexpr const wchar_t* kCondition = L"CoefCondition";
constexpr const wchar_t* kIO = L"CoefIO";
constexpr const wchar_t* kIOState = L"CoefIOState";
constexpr const wchar_t* kIfFormula = L"CoefFormula";
// A formula counts as true when its magnitude is above this, so rounding residue reads as false:
// 4e-8 is false, while 1e-7 and -1 are both true.
constexpr double kIfFalseBelow = 5e-8;
constexpr std::int32_t kFormulaHeight = 350;

// The keys and lines of every decision, made once.
const ZendalDataGuid& IfConditionKey() {
    // Built on first use and then reused, because the formula key is looked up on notifies and
    // this one at each reading of the condition.
    static const ZendalDataGuid key(kCondition);
    return key;
}

const ZendalDataGuid& IfFormulaKey() {
    static const ZendalDataGuid key(kIfFormula);
    return key;
}

void Log(const std::wstring& text) {
    ZendalOSServices::installed().writeDebugLog(text);
}

void LogDecision(bool result) {
    static const std::wstring kTrue = L"If step is TRUE\n";
    static const std::wstring kFalse = L"If step is FALSE\n";
    Log(result ? kTrue : kFalse);
}

} // namespace

KvIfStep::KvIfStep() {
    setSectionExpanded(0, true);
    addCoefficient(MakeCounted<KvConditionCoefficient>(), 0);
    addCoefficient(MakeCounted<KvIOCoefficient>(), 0);
    addCoefficient(MakeCounted<KvIOStateCoefficient>(), 0);
    addCoefficient(MakeCounted<KvFormulaCoefficient>(), 0);
}

std::wstring KvIfStep::condition() const {
    return ValueText(*RequiredCoefficient(*this, IfConditionKey()));
}

std::int32_t KvIfStep::contentHeight(bool allExpanded) const {
    // The formula layout has a fixed height because its box and key pads are not rows that the
    // base class could add up.
    return condition() == L"ListFormula" ? kFormulaHeight : KvTestStep::contentHeight(allExpanded) + 30;
}

void KvIfStep::buildEditorForm(const Page& page, std::int32_t width, std::int32_t height, std::int32_t extra) {
    KvTestStep::buildEditorForm(page, width, height, extra);
    if (condition() != L"ListFormula")
        return;
    if (KvFormulaCoefficient* formula = AsFormulaCoefficient(findCoefficient(ZendalDataGuid(kIfFormula))))
        AddFormulaBox(page, width, formula->formula());
}

void KvIfStep::drawRow(NimbralOSDeviceContext& dc, std::int32_t width, std::int32_t height, bool /*panel*/) {
    drawBoxedRow(dc, width, height);
}

std::wstring KvIfStep::tabName() const {
    return StepPhrase(L"IfStepTabName");
}

std::wstring KvIfStep::stepName() const {
    return StepPhrase(L"IfStepName");
}

std::int32_t KvIfStep::rowCount(std::int32_t section) const {
    if (section != 0)
        return 0;
    // An input line needs the condition, the line and its active level. A formula keeps one row
    // because it is edited in the box that buildEditorForm adds.
    return condition() == L"ListIOLine" ? 3 : 1;
}

std::wstring KvIfStep::sectionTitle(std::int32_t section) const {
    return section == 1 ? StepPhrase(L"SectionDetails") : std::wstring();
}

void KvIfStep::addEditorExtras(std::int32_t /*section*/, const Page& page, std::int32_t x, std::int32_t y) {
    if (condition() != L"ListFormula")
        return;
    AddFormulaKeys(page, FormulaKeyTable, x + 6, y + 61, 2);
    AddFormulaKeys(page, KeypadKeyTable, x + 188, y + 61, 6);
}

KvCoefficientPtr KvIfStep::coefficientAt(std::int32_t section, std::int32_t row, std::int32_t /*column*/) const {
    if (section != 0)
        return {};
    if (row == 0)
        return findCoefficient(ZendalDataGuid(kCondition));
    const std::wstring kind = condition();
    if (kind == L"ListIOLine" && (row == 1 || row == 2))
        return findCoefficient(ZendalDataGuid(row == 1 ? kIO : kIOState));
    if (kind == L"ListFormula" && row == 1)
        return findCoefficient(ZendalDataGuid(kIfFormula));
    return {};
}

KvCoefficientPtr KvIfStep::keyCoefficient(std::int32_t n) const {
    if (n == 0)
        return findCoefficient(ZendalDataGuid(kCondition));
    if (n != 1)
        return {};
    const std::wstring kind = condition();
    if (kind == L"ListIOLine")
        return findCoefficient(ZendalDataGuid(kIO));
    if (kind == L"ListFormula")
        return findCoefficient(ZendalDataGuid(kIfFormula));
    return {};
}

void KvIfStep::reset() {
    KvTestStep::reset();
    // All three flags go back together, since a leftover completed flag or due decision would let
    // the next pass finish on an old result. A jump comes through here too, so the condition is
    // decided afresh.
    m_ifTestResult = false;
    m_completedIfTest = false;
    m_decisionDue = false;
}

bool KvIfStep::doRunAction(KvRunStatus& status) {
    if (m_done)
        return false;
    if (!m_started) {
        const std::wstring kind = condition();
        if (kind == L"ListFalse") {
            m_ifTestResult = false;
            // Only the false branch touches the skip flag; the true branch leaves the status as
            // the caller passed it.
            status.skipIfPart_ = true;
            m_done = true;
            return false;
        }
        if (kind == L"ListTrue") {
            m_ifTestResult = true;
            m_done = true;
            return false;
        }
        if (kind == L"ListIOLine") {
            // Cleared before the step starts, so that only a notify arriving from now on can
            // complete the test.
            m_completedIfTest = false;
            beginCommands();
            SendStepCommand(cControllerCommand_resetWatches);
            SendStepCommand(cControllerCommand_resetFoundLimits);
            SendStepCommand(cControllerCommand_setStepNo, static_cast<float>(stepNumber()));
            endCommands();
            m_started = true;
            return true;
        }
        if (kind == L"ListFormula") {
            m_completedIfTest = false;
            // A formula sends no controller commands; it starts only so that handleNotify will
            // accept the next sample.
            m_started = true;
            return true;
        }
        return false;
    }
    if (!m_completedIfTest) {
        static const std::wstring kWaiting = L"KvIfStep completedIfTest_==FALSE\n";
        Log(kWaiting);
        return true;
    }
    // This has to come before m_ifTestResult is read, because the formula notify set the completed
    // flag without computing a result.
    decideDueFormula();
    static const std::wstring kCompleted = L"KvIfStep completedIfTest_==TRUE\n";
    Log(kCompleted);
    status.skipIfPart_ = !m_ifTestResult;
    finish();
    return false;
}

void KvIfStep::handleNotify(std::int32_t status, std::int32_t io) {
    // Samples that arrive before the step has started are neither logged nor used for the
    // decision.
    if (!m_started)
        return;
    m_notifyLine.write(status, io);
    // A due decision was noted by a formula notify, which also completed the test: the later notifies
    // of the tick, whatever the condition, change nothing.
    if (!m_decisionDue)
        decideOnNotify(io);
}

void KvIfStep::decideOnNotify(std::int32_t io) {
    const std::wstring kind = condition();
    if (kind == L"ListFormula") {
        if (AsFormulaCoefficient(findCoefficient(IfFormulaKey()))) {
            m_decisionDue = true;
            m_completedIfTest = true;
        }
        return;
    }
    // An io of -1 has every bit set and would make any line look high, so it is not decided on.
    // Once completed, later samples cannot change the answer.
    if (kind != L"ListIOLine" || io == -1 || m_completedIfTest)
        return;
    const KvCoefficientPtr line = RequiredCoefficient(*this, kIO);
    const KvCoefficientPtr state = RequiredCoefficient(*this, kIOState);
    if (!IsDefined(line))
        return;
    const std::int32_t number = InputLineNumberFromChoice(ValueText(*line));
    if (number < 0 || !IsDefined(state))
        return;
    // Bit 0 stands for the line numbered kFirstLine, so line kFirstLine + 2 is tested with the
    // mask 1 << 2, which is 4.
    const bool set = (io & (1 << (number - InputLineSettings::kFirstLine))) != 0;
    const std::wstring active = ValueText(*state);
    // With active low the bit is inverted: a clear bit gives true. A text that is neither level
    // leaves the result as it was, which is false after a reset.
    if (active == L"OutputActiveHigh")
        m_ifTestResult = set;
    else if (active == L"OutputActiveLow")
        m_ifTestResult = !set;
    LogDecision(m_ifTestResult);
    m_completedIfTest = true;
}

void KvIfStep::decideDueFormula() {
    if (!m_decisionDue)
        return;
    // Cleared before solving, so a second call does nothing even when the formula is absent or
    // cannot be solved.
    m_decisionDue = false;
    KvFormulaCoefficient* const formula = AsFormulaCoefficient(findCoefficient(IfFormulaKey()));
    if (!formula)
        return;
    double value = 0.0;
    if (SolveOverRunResults(*formula->formula(), value)) {
        m_ifTestResult = std::fabs(value) > kIfFalseBelow;
        LogDecision(m_ifTestResult);
    } else {
        // The result keeps its former value here, false after a reset, so the body is then
        // skipped.
        Log(L"ERROR: If step formula could not be evaluated.\n");
    }
}

std::int32_t KvIfStep::extraEditorHeight() const {
    return FormulaEditorExtraHeight();
}
