/*
 * Works out a formula during a run and keeps the result as a named test variable. doRunAction does
 * the whole job in one call: it computes the run results, copies a text or solves the formula, and
 * clears the run coefficients again. While the test is edited, a changed name is passed on through
 * renameThroughoutTest so that other users of the variable follow. Removing the step also takes
 * its results out of the data step.
 */
#include "KvCalcStep.h"

#include "AnswerFields.h"
#include "FlowStepSupport.h"
#include "HardwareManager.h"
#include "KvDataStep.h"
#include "KvFormulaCoefficient.h"
#include "KvTest.h"
#include "KvVariableNameCoefficient.h"
#include "QuorbitFormulaSolveError.h"
#include "StepServices.h"
#include "WideTextFormat.h"
#include "ZendalOSServices.h"

namespace {

constexpr const wchar_t* kVariableName = L"CoefVariableName";
constexpr const wchar_t* kCalcFormula = L"CoefFormula";
constexpr std::int32_t kContentHeight = 345;

} // namespace

KvCalcStep::KvCalcStep() : KvCalcStep(std::wstring()) {}

KvCalcStep::KvCalcStep(const std::wstring& name) {
    setSectionExpanded(0, true);
    addCoefficient(name.empty() ? MakeCounted<KvVariableNameCoefficient>() : MakeCounted<KvVariableNameCoefficient>(name), 0);
    addCoefficient(MakeCounted<KvFormulaCoefficient>(), 0);
}

KvCoefficientPtr KvCalcStep::variableName() const {
    return RequiredCoefficient(*this, kVariableName);
}

std::int32_t KvCalcStep::contentHeight(bool /*allExpanded*/) const {
    return kContentHeight;
}

void KvCalcStep::buildEditorForm(const Page& page, std::int32_t width, std::int32_t height, std::int32_t extra) {
    KvTestStep::buildEditorForm(page, width, height, extra);
    if (KvFormulaCoefficient* formula = AsFormulaCoefficient(findCoefficient(ZendalDataGuid(kCalcFormula))))
        AddFormulaBox(page, width, formula->formula());
    AddFormulaKeys(page, KeypadKeyTable, 11, 116, 6);
}

void KvCalcStep::drawRow(NimbralOSDeviceContext& dc, std::int32_t width, std::int32_t height, bool /*panel*/) {
    drawBoxedRow(dc, width, height);
}

std::wstring KvCalcStep::tabName() const {
    return StepPhrase(L"CalcStepTabName");
}

std::wstring KvCalcStep::stepName() const {
    return StepPhrase(L"CalcStepName");
}

KvCoefficientPtr KvCalcStep::coefficientAt(std::int32_t section, std::int32_t row, std::int32_t column) const {
    return section == 0 && row == 0 && column == 0 ? findCoefficient(ZendalDataGuid(kVariableName)) : KvCoefficientPtr();
}

KvCoefficientPtr KvCalcStep::keyCoefficient(std::int32_t n) const {
    if (n == 0)
        return findCoefficient(ZendalDataGuid(kVariableName));
    if (n == 1)
        return findCoefficient(ZendalDataGuid(kCalcFormula));
    return {};
}

// Sets the label directly instead of going through applyValueText, so following a rename does not
// start another one from here.
void KvCalcStep::renameReference(const std::wstring& oldName, const std::wstring& newName) {
    const KvCoefficientPtr name = variableName();
    if (name->label() == oldName)
        name->setLabel(newName);
}

std::wstring KvCalcStep::applyValueText(const KvCoefficientPtr& coefficient, const std::wstring& text) {
    const bool isName = coefficient && coefficient->getCoefficientId() == ZendalDataGuid(kVariableName);
    // The old name has to be read before the base class applies the text; afterwards there would
    // be nothing left to compare or to hand to the rename.
    const std::wstring before = isName ? ValueText(*coefficient) : std::wstring();
    const std::wstring answer = KvTestStep::applyValueText(coefficient, text);
    if (isName && before != coefficient->label() && gKvTestPtr)
        renameThroughoutTest(before, answer);
    return answer;
}

void KvCalcStep::applyEditorValues() {
    const KvCoefficientPtr name = variableName();
    // The base call can change the name along with the rest of the form, so the old one is kept
    // first here too.
    const std::wstring before = name->label();
    KvTestStep::applyEditorValues();
    if (name->label() != before)
        renameThroughoutTest(before, name->label());
}

void KvCalcStep::renameThroughoutTest(const std::wstring& oldName, const std::wstring& newName) {
    if (gKvTestPtr)
        gKvTestPtr->renameVariable(oldName, newName);
}

void KvCalcStep::beforeRemove() {
    // Without a current test, or with a data step of another type, the cast gives null and there
    // is nothing to tidy up.
    auto* const dataStep = dynamic_cast<KvDataStep*>(gKvTestPtr ? gKvTestPtr->findDataStep() : nullptr);
    if (!dataStep)
        return;
    const std::wstring name = ValueText(*variableName());
    // Repeated until no match is left, because several results can carry the same name; the
    // refresh then happens once, after the last removal.
    while (dataStep->removeCoefficientByIdAndLabel(ZendalDataGuid(L"CoefCalc"), name)) {
    }
    dataStep->refreshCoefficients();
}

// A text variable of the test wins over an answer field of the same name. False means that neither
// was found and nothing was stored.
bool KvCalcStep::copyText(const std::wstring& name) {
    std::wstring text;
    if (gKvTestPtr->getVariableText(TrimWhitespace(name), text)) {
        gKvTestPtr->setVariableText(name, text);
        return true;
    }
    if (AnswerFields::indexOf(name) >= 0) {
        gKvTestPtr->setVariableText(name, AnswerFields::valueOf(name));
        return true;
    }
    return false;
}

bool KvCalcStep::doRunAction(KvRunStatus& /*status*/) {
    if (m_done)
        return false;
    if (m_started)
        return true;
    if (KvFormulaCoefficient* const formula =
            AsFormulaCoefficient(findCoefficient(ZendalDataGuid(kCalcFormula)))) {
        KvTest& test = *gKvTestPtr;
        // Paired with clearCurrentRunCoefficients further down, which is reached whether or not
        // the solve succeeds.
        test.computeRunResults(KvRunPtr(), true);
        const std::wstring name = ValueText(*variableName());
        double held = 0.0;
        // A "$" name without a value gets 0 before the solve, so a formula can refer to its own
        // variable. One that adds 1 to "$n" gives 1 the first time and 2 the next, as a value
        // already held is left alone.
        if (!name.empty() && name.front() == L'$' && !test.getVariableValue(name, held)) {
            m_lastValue = 0.0;
            test.setVariableValue(name, 0.0);
        }
        // copyText is tried only for a formula without tokens. If it finds no text, the empty
        // formula still goes to the solver.
        if (formula->formula()->tokenCount() > 0 || !copyText(name)) {
            double value = 0.0;
            SmartCountedPtr<QuorbitFormulaSolveError> error;
            if (formula->formula()->solve(value, error, nullptr, false, ZendalDataGuid())) {
                m_lastValue = value;
                test.setVariableValue(name, value);
                if (name == L"MassPreS")
                    SetMassScale(static_cast<float>(value));
                ZendalOSServices::installed().writeDebugLog(L"Calc: " + name + L" solved = " +
                                                            FormatWideText(L"%.12g", value) + L"\n");
            } else {
                // A failed solve stores no result: the variable keeps its former value, or the 0
                // it was just given. The step is done all the same.
                setError(true, L"Calc: '" + name + L"'", __FILE__, __LINE__);
            }
        }
        test.clearCurrentRunCoefficients();
    }
    m_done = true;
    return false;
}

void KvCalcStep::handleNotify(std::int32_t status, std::int32_t io) {
    if (m_started)
        LogStepNotify(*this, status, io);
}

std::int32_t KvCalcStep::extraEditorHeight() const {
    return FormulaEditorExtraHeight();
}
