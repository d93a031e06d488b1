/*
 * Gives formulas the function SQRT, the square root of one operand. parse makes the token from the
 * name, then evaluate works from the value stack and apply from an operand array; neither does the
 * arithmetic itself.
 */
#include "QuorbitFormulaTokenFunctionSqrt.h"

#include <cmath>

QuorbitFormulaTokenFunctionSqrt::QuorbitFormulaTokenFunctionSqrt()
    : QuorbitFormulaTokenFunction(ZendalDataGuid(kId)) {}

QuorbitFormulaTokenFunctionSqrt::~QuorbitFormulaTokenFunctionSqrt() = default;

std::int32_t QuorbitFormulaTokenFunctionSqrt::arity() const {
    return 1;
}

bool QuorbitFormulaTokenFunctionSqrt::parse(const std::wstring& text, std::int32_t& position,
                                            SmartCountedPtr<QuorbitFormulaToken>& token,
                                            QuorbitFormulaVariableList*) const {
    const std::int32_t length = matchedLength(text, position, {L"SQRT"});
    if (length == 0)
        return false;
    // A fresh token is made for each match, so the object that parse is called on is only a
    // pattern and stays unchanged.
    token = SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenFunctionSqrt());
    position += length;
    return true;
}

bool QuorbitFormulaTokenFunctionSqrt::evaluate(FormulaValueStack& valueStack, double& result,
                                               SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                               QuorbitFormulaVariableList*, bool, const ZendalDataGuid&) {
    return applyToStack(valueStack, arity(), result, error);
}

FormulaValueOperation::Arithmetic QuorbitFormulaTokenFunctionSqrt::arithmetic() const {
    return Arithmetic::SquareRoot;
}

// There is no check for a negative operand at this point; the result, the error and the return
// value are all left to applyInLine.
bool QuorbitFormulaTokenFunctionSqrt::apply(const double* operands, double& result,
                                            SmartCountedPtr<QuorbitFormulaSolveError>& error) const {
    return applyInLine(Arithmetic::SquareRoot, *this, operands, result, error);
}
