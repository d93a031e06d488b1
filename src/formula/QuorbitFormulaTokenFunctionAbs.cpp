/*
 * Reads and computes the absolute value of one operand. Role, precedence and associativity come
 * from the function base; this kind adds its name, an operand count of 1 and the arithmetic.
 * evaluate() takes the stack route and apply() the array route.
 */
#include "QuorbitFormulaTokenFunctionAbs.h"

#include <cmath>

QuorbitFormulaTokenFunctionAbs::QuorbitFormulaTokenFunctionAbs()
    : QuorbitFormulaTokenFunction(ZendalDataGuid(kId)) {}

QuorbitFormulaTokenFunctionAbs::~QuorbitFormulaTokenFunctionAbs() = default;

std::int32_t QuorbitFormulaTokenFunctionAbs::arity() const {
    return 1;
}

bool QuorbitFormulaTokenFunctionAbs::parse(const std::wstring& text, std::int32_t& position,
                                           SmartCountedPtr<QuorbitFormulaToken>& token,
                                           QuorbitFormulaVariableList*) const {
    // Takes just the name: for "ABS(-4)" position moves by 3 and stops at "(", leaving the
    // parentheses and the argument to other tokens.
    const std::int32_t length = matchedLength(text, position, {L"ABS"});
    if (length == 0)
        return false;
    token = SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenFunctionAbs());
    position += length;
    return true;
}

bool QuorbitFormulaTokenFunctionAbs::evaluate(FormulaValueStack& valueStack, double& result,
                                              SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                              QuorbitFormulaVariableList*, bool, const ZendalDataGuid&) {
    return applyToStack(valueStack, arity(), result, error);
}

FormulaValueOperation::Arithmetic QuorbitFormulaTokenFunctionAbs::arithmetic() const {
    return Arithmetic::Absolute;
}

bool QuorbitFormulaTokenFunctionAbs::apply(const double* operands, double& result,
                                           SmartCountedPtr<QuorbitFormulaSolveError>& error) const {
    // The outcome and error of applyInLine go back to the caller unchanged, so a false return here
    // means that result should not be used.
    return applyInLine(Arithmetic::Absolute, *this, operands, result, error);
}
