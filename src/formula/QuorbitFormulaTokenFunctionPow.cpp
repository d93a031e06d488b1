/*
 * Gives formulas the function POW with two operands. parse makes the token from its name, evaluate
 * works from the value stack and apply from an array, and arithmetic() tells which operation the
 * token stands for.
 */
#include "QuorbitFormulaTokenFunctionPow.h"

#include <cmath>

QuorbitFormulaTokenFunctionPow::QuorbitFormulaTokenFunctionPow()
    : QuorbitFormulaTokenFunction(ZendalDataGuid(kId)) {}

QuorbitFormulaTokenFunctionPow::~QuorbitFormulaTokenFunctionPow() = default;

std::int32_t QuorbitFormulaTokenFunctionPow::arity() const {
    return 2;
}

bool QuorbitFormulaTokenFunctionPow::parse(const std::wstring& text, std::int32_t& position,
                                           SmartCountedPtr<QuorbitFormulaToken>& token,
                                           QuorbitFormulaVariableList*) const {
    const std::int32_t length = matchedLength(text, position, {L"POW"});
    if (length == 0)
        return false;
    token = SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenFunctionPow());
    position += length;
    return true;
}

bool QuorbitFormulaTokenFunctionPow::evaluate(FormulaValueStack& valueStack, double& result,
                                              SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                              QuorbitFormulaVariableList*, bool, const ZendalDataGuid&) {
    return applyToStack(valueStack, arity(), result, error);
}

FormulaValueOperation::Arithmetic QuorbitFormulaTokenFunctionPow::arithmetic() const {
    return Arithmetic::Power2;
}

// POW uses Power2 while the ^ operator uses Power, so a change to one operation does not by itself
// reach the other. The return value and error are left to applyInLine here, whereas ^ ignores
// error and always returns true.
bool QuorbitFormulaTokenFunctionPow::apply(const double* operands, double& result,
                                           SmartCountedPtr<QuorbitFormulaSolveError>& error) const {
    return applyInLine(Arithmetic::Power2, *this, operands, result, error);
}
