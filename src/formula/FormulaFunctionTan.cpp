/*
 * Makes the tangent available to formulas as a function of one operand. parse recognises its name
 * and yields a new token; a solve then goes through evaluate on a value stack, through apply on
 * plain operands, or through the code from arithmetic, which FormulaProgram computes without
 * calling the token.
 */
#include "FormulaFunctionTan.h"

#include <cmath>

FormulaFunctionTan::FormulaFunctionTan() : QuorbitFormulaTokenFunction(ZendalDataGuid(kId)) {}

FormulaFunctionTan::~FormulaFunctionTan() = default;

std::int32_t FormulaFunctionTan::arity() const {
    return 1;
}

bool FormulaFunctionTan::parse(const std::wstring& text, std::int32_t& position,
                               SmartCountedPtr<QuorbitFormulaToken>& token,
                               QuorbitFormulaVariableList*) const {
    const std::int32_t length = matchedLength(text, position, {L"TAN"});
    // Zero means no match: position and token stay as they were.
    if (length == 0)
        return false;
    token = SmartCountedPtr<QuorbitFormulaToken>(new FormulaFunctionTan());
    position += length;
    return true;
}

bool FormulaFunctionTan::evaluate(FormulaValueStack& valueStack, double& result,
                                  SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                  QuorbitFormulaVariableList*, bool, const ZendalDataGuid&) {
    return applyToStack(valueStack, arity(), result, error);
}

// FormulaProgram refuses the token unless this code's operand count equals arity().
FormulaValueOperation::Arithmetic FormulaFunctionTan::arithmetic() const {
    return Arithmetic::Tangent;
}

bool FormulaFunctionTan::apply(const double* operands, double& result,
                               SmartCountedPtr<QuorbitFormulaSolveError>& error) const {
    return applyInLine(Arithmetic::Tangent, *this, operands, result, error);
}
