/*
 * Implements the SIN token of the formula parser and evaluator. A match in parse yields a fresh
 * token, and evaluate later works on the value stack with the operand count from arity. Both
 * evaluate and apply leave the calculation to shared helpers, so this class mainly supplies the
 * name, the count and the Sine value.
 */
#include "FormulaFunctionSin.h"

#include <cmath>

FormulaFunctionSin::FormulaFunctionSin() : QuorbitFormulaTokenFunction(ZendalDataGuid(kId)) {}

FormulaFunctionSin::~FormulaFunctionSin() = default;

std::int32_t FormulaFunctionSin::arity() const {
    return 1;
}

bool FormulaFunctionSin::parse(const std::wstring& text, std::int32_t& position,
                               SmartCountedPtr<QuorbitFormulaToken>& token,
                               QuorbitFormulaVariableList*) const {
    // A length of zero rejects the text before token or position is touched, so the caller can try
    // another function there.
    const std::int32_t length = matchedLength(text, position, {L"SIN"});
    if (length == 0)
        return false;
    // The new token is separate from the object doing the parsing, which is const here and stays
    // unchanged.
    token = SmartCountedPtr<QuorbitFormulaToken>(new FormulaFunctionSin());
    position += length;
    return true;
}

bool FormulaFunctionSin::evaluate(FormulaValueStack& valueStack, double& result,
                                  SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                  QuorbitFormulaVariableList*, bool, const ZendalDataGuid&) {
    return applyToStack(valueStack, arity(), result, error);
}

FormulaValueOperation::Arithmetic FormulaFunctionSin::arithmetic() const {
    return Arithmetic::Sine;
}

bool FormulaFunctionSin::apply(const double* operands, double& result,
                               SmartCountedPtr<QuorbitFormulaSolveError>& error) const {
    // Works from the operand array without a value stack; passing *this gives the helper access to
    // this token.
    return applyInLine(Arithmetic::Sine, *this, operands, result, error);
}
