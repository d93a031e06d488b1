/*
 * Solves an input line operand in two steps: the stored key gives the line number, then the line's
 * state gives the result. The name goes along to the state lookup but does not choose the line;
 * with an unknown key the result stays untouched.
 */
#include "QuorbitFormulaTokenIOLine.h"

#include "InputLineSettingsManager.h"

QuorbitFormulaTokenIOLine::QuorbitFormulaTokenIOLine(std::wstring name, const ZendalDataGuid& lineKey)
    : FormulaNamedOperand(kId, std::move(name), lineKey.text()) {}

QuorbitFormulaTokenIOLine::~QuorbitFormulaTokenIOLine() = default;

bool QuorbitFormulaTokenIOLine::evaluate(FormulaValueStack&, double& result,
                                         SmartCountedPtr<QuorbitFormulaSolveError>&, QuorbitFormulaVariableList*,
                                         bool, const ZendalDataGuid&) {
    const std::int32_t line = InputLineNumberOfKey(data2Text());
    if (line == kNoInputLine)
        return false;
    result = FormulaRunOperand::InputLineState(line, text(), data2Text());
    return true;
}
