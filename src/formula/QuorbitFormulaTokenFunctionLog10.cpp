/*
 * Reads and computes the base-10 logarithm of one operand, so 100 gives 2. The function base
 * supplies role, precedence and associativity, while this kind adds the name and the operation.
 * evaluate() passes the stack to applyToStack, and apply() handles operands held in an array.
 */
#include "QuorbitFormulaTokenFunctionLog10.h"

#include <cmath>

QuorbitFormulaTokenFunctionLog10::QuorbitFormulaTokenFunctionLog10()
    : QuorbitFormulaTokenFunction(ZendalDataGuid(kId)) {}

QuorbitFormulaTokenFunctionLog10::~QuorbitFormulaTokenFunctionLog10() = default;

std::int32_t QuorbitFormulaTokenFunctionLog10::arity() const {
    return 1;
}

bool QuorbitFormulaTokenFunctionLog10::parse(const std::wstring& text, std::int32_t& position,
                                             SmartCountedPtr<QuorbitFormulaToken>& token,
                                             QuorbitFormulaVariableList*) const {
    // The digits belong to the name: "LOG10(100)" moves position by 5, to the "(", so the 10 is
    // not left to be read as a number.
    const std::int32_t length = matchedLength(text, position, {L"LOG10"});
    if (length == 0)
        return false;
    token = SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenFunctionLog10());
    position += length;
    return true;
}

bool QuorbitFormulaTokenFunctionLog10::evaluate(FormulaValueStack& valueStack, double& result,
                                                SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                                QuorbitFormulaVariableList*, bool, const ZendalDataGuid&) {
    return applyToStack(valueStack, arity(), result, error);
}

FormulaValueOperation::Arithmetic QuorbitFormulaTokenFunctionLog10::arithmetic() const {
    return Arithmetic::Log10;
}

bool QuorbitFormulaTokenFunctionLog10::apply(const double* operands, double& result,
                                             SmartCountedPtr<QuorbitFormulaSolveError>& error) const {
    // Passes on the result of applyInLine as it is, so callers must check the return value before
    // using result.
    return applyInLine(Arithmetic::Log10, *this, operands, result, error);
}
