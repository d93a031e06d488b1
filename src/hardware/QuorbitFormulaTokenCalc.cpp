/*
 * Solves a calc operand by asking the current test for the number variable of its name. The run id
 * and the check-only flag are not looked at.
 */
#include "QuorbitFormulaTokenCalc.h"

QuorbitFormulaTokenCalc::QuorbitFormulaTokenCalc(std::wstring name)
    : FormulaNamedOperand(kId, std::move(name), std::wstring()) {}

QuorbitFormulaTokenCalc::~QuorbitFormulaTokenCalc() = default;

bool QuorbitFormulaTokenCalc::evaluate(FormulaValueStack&, double& result, SmartCountedPtr<QuorbitFormulaSolveError>&,
                                       QuorbitFormulaVariableList*, bool, const ZendalDataGuid&) {
    const TestEngineAccess& test = FormulaRunOperand::CurrentTest();
    if (!test.hasCurrentRun())
        return false;
    double value = 0.0;
    // The value is read into a local first, so a name the test does not know leaves the caller's
    // result as it was.
    if (!test.getVariableValue(name(), value)) {
        FormulaRunOperand::LogQuoted(L"Could not find coef ", name());
        return false;
    }
    result = value;
    FormulaRunOperand::LogQuoted(L"Calc ", name(), " = " + FormulaRunOperand::NumberText(value));
    return true;
}
