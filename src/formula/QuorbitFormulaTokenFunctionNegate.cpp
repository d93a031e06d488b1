/*
 * Supplies the one-operand logical not of a formula. Despite the class name it asks for
 * Arithmetic::Not, so it does not turn the sign of a number. evaluate works from the value stack
 * and apply from an operand array.
 */
#include "QuorbitFormulaTokenFunctionNegate.h"

QuorbitFormulaTokenFunctionNegate::QuorbitFormulaTokenFunctionNegate()
    : QuorbitFormulaTokenFunction(ZendalDataGuid(kId)) {}

QuorbitFormulaTokenFunctionNegate::~QuorbitFormulaTokenFunctionNegate() = default;

std::int32_t QuorbitFormulaTokenFunctionNegate::arity() const {
    return 1;
}

bool QuorbitFormulaTokenFunctionNegate::evaluate(FormulaValueStack& valueStack, double& result,
                                                 SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                                 QuorbitFormulaVariableList*, bool, const ZendalDataGuid&) {
    return applyToStack(valueStack, arity(), result, error);
}

std::wstring QuorbitFormulaTokenFunctionNegate::text() const {
    return L"!";
}

FormulaValueOperation::Arithmetic QuorbitFormulaTokenFunctionNegate::arithmetic() const {
    return Arithmetic::Not;
}

// For x = 5 the result is 0, for x = 0 it is 1. Keep the operation equal to the one arithmetic()
// returns.
bool QuorbitFormulaTokenFunctionNegate::apply(const double* operands, double& result,
                                              SmartCountedPtr<QuorbitFormulaSolveError>& error) const {
    return applyInLine(Arithmetic::Not, *this, operands, result, error);
}
