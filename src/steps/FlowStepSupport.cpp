/*
 * Gives the flow-control steps their command group, their formula solving and the parts of the
 * formula editor. BeginWatchGroup opens a group that EndStepNumberGroup closes, so the two belong
 * together with the step's own commands between them. SolveOverRunResults fills the current run's
 * results and empties them again, so a caller cannot read them there afterwards.
 */
#include "FlowStepSupport.h"

#include "BaseException.h"
#include "ControllerCommandCodes.h"
#include "FormulaKeyButtons.h"
#include "KvTest.h"
#include "LayoutFormulaBox.h"
#include "QuorbitFormulaSolveError.h"
#include "StepServices.h"

namespace {

constexpr std::int32_t kKeySize = 48;
constexpr std::int32_t kWideKey = 96;
// A key with this picture is a text key: AddFormulaKey passes the comparison on as the last
// argument of makeKey.
constexpr std::int32_t kTextKeyPicture = 152;
constexpr std::int32_t kResultsPerKeyRow = 7;
constexpr std::int32_t kKeyRowHeight = 64;

} // namespace

std::wstring ValueText(const KvCoefficient& coefficient) {
    if (!coefficient.valueHolder())
        throw BaseException("operator->() NULL PTR", __FILE__, __LINE__);
    return coefficient.valueHolder()->toWideString();
}

// A null pointer counts as undefined, so the outcome of a failed search can be passed in directly.
bool IsDefined(const KvCoefficientPtr& coefficient) {
    return coefficient && !coefficient->isUndefined();
}

std::int32_t WholeNumber(const KvCoefficient& coefficient) {
    if (!coefficient.valueHolder())
        throw BaseException("operator->() NULL PTR", __FILE__, __LINE__);
    return coefficient.valueHolder()->toInt();
}

// The reset is the first command of the group, so that it cannot wipe the watches the step sends
// after it.
void BeginWatchGroup() {
    KvTestStep::beginCommands();
    SendStepCommand(cControllerCommand_resetWatches);
}

void EndStepNumberGroup(std::int32_t stepNo) {
    // The number travels as a float, which is exact for whole numbers up to 16777216.
    SendStepCommand(cControllerCommand_setStepNo, static_cast<float>(stepNo));
    KvTestStep::endCommands();
}

void SetBlueRange(KvTestStep::StepRange& range, std::int32_t from, std::int32_t to) {
    range = KvTestStep::StepRange{from, to, 1, 0, 0, 255};
}

// The returned pointer owns nothing and is valid only while the coefficient lives. The cast gives
// null for an empty pointer as well as for another type.
KvFormulaCoefficient* AsFormulaCoefficient(const KvCoefficientPtr& coefficient) {
    auto* formula = dynamic_cast<KvFormulaCoefficient*>(coefficient.get());
    return formula && formula->formula() ? formula : nullptr;
}

// Needs a current test. The details of a failed solve are dropped here; the caller learns only
// true or false.
bool SolveOverRunResults(QuorbitFormula& formula, double& value) {
    // The results go again after the solve: only those the formula can read are needed.
    gKvTestPtr->computeRunResultsRead(formula.coefficientNames());
    SmartCountedPtr<QuorbitFormulaSolveError> error;
    // Kept in a variable so that the results can be emptied before returning, whether or not the
    // formula was solved.
    const bool solved = formula.solve(value, error, nullptr, false, ZendalDataGuid());
    gKvTestPtr->clearCurrentRunCoefficients();
    return solved;
}

std::int32_t FormulaEditorExtraHeight() {
    KvTestStep* const dataStep = gKvTestPtr ? gKvTestPtr->findDataStep() : nullptr;
    if (!dataStep || !dataStep->dataCoefficients())
        return 0;
    const auto results = static_cast<std::int32_t>(dataStep->dataCoefficients()->size());
    // The division drops the remainder: 0 to 6 results give 64, 7 give 128 and 14 give 192.
    return kKeyRowHeight + kKeyRowHeight * (results / kResultsPerKeyRow);
}

void AddFormulaBox(const KvTestStep::Page& page, std::int32_t width, const SmartCountedPtr<QuorbitFormula>& formula) {
    const KvTestStep::Page box(new LayoutFormulaBox(15, 55, width - 40, 60, formula, false));
    page->addChild(box);
}

// At six to a row the enter key has index 28, the fifth place of the last row. Being 96 wide, it
// reaches over the sixth place, which starts 45 further on, so the final entry has picture 0 and
// leaves that place empty.
const std::array<FormulaKey, 30> KeypadKeyTable = {{
    {L"Keyboard7", 483}, {L"Keyboard8", 484}, {L"Keyboard9", 489}, {L"KbAdd", 494}, {L"KbSubtract", 493},
    {L"KeyboardBackspace", 495}, {L"Keyboard4", 482}, {L"Keyboard5", 485}, {L"Keyboard6", 488},
    {L"KbMultiply", 490}, {L"KbDivide", 491}, {L"KeyExp", 152}, {L"Keyboard1", 481}, {L"Keyboard2", 486},
    {L"Keyboard3", 487}, {L"KeyLP", 152}, {L"KeyRP", 152}, {L"KeyAbs", 152}, {L"KeyMinusSign", 492},
    {L"Keyboard0", 480}, {L"KeyboardPeriod", 479}, {L"KeySqrt", 152}, {L"KeyLog", 152}, {L"KeyLn", 152},
    {L"KeySin", 152}, {L"KeyCos", 152}, {L"KeyTan", 152}, {L"KeyCoef", 152}, {L"KeyboardEnterField", 477},
    {L"", 0},
}};

void AddFormulaKey(const KvTestStep::Page& page, const FormulaKey& key, std::int32_t x, std::int32_t y) {
    if (key.iconId == 0)
        return;
    // Wrapped in a wstring to compare the text; two bare pointers would compare addresses.
    const bool enter = std::wstring(key.key) == L"KeyboardEnterField";
    const KvTestStep::Page button = FormulaKeyButtons::current().makeKey(
        key.key, x, y, enter ? kWideKey : kKeySize, kKeySize, key.iconId, key.iconId == kTextKeyPicture);
    // The default maker returns an empty page, so having no button is a normal case and the page
    // simply gets no child.
    if (button)
        page->addChild(button);
}
