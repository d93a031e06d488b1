/*
 * Reads and computes the quotient of two operands, written as a named function instead of an
 * operator sign. The base class gives it the binding of a function, and this kind adds the name,
 * the operand count and the operation. evaluate() serves the value stack, apply() a plain operand
 * array.
 */
#include "QuorbitFormulaTokenFunctionDiv.h"

#include "QuorbitFormulaSolveError.h"

QuorbitFormulaTokenFunctionDiv::QuorbitFormulaTokenFunctionDiv()
    : QuorbitFormulaTokenFunction(ZendalDataGuid(kId)) {}

QuorbitFormulaTokenFunctionDiv::~QuorbitFormulaTokenFunctionDiv() = default;

// Replaces the base's 0. evaluate() passes this count to applyToStack, so it must match the two
// values the operation reads.
std::int32_t QuorbitFormulaTokenFunctionDiv::arity() const {
    return 2;
}

bool QuorbitFormulaTokenFunctionDiv::parse(const std::wstring& text, std::int32_t& position,
                                           SmartCountedPtr<QuorbitFormulaToken>& token,
                                           QuorbitFormulaVariableList*) const {
    const std::int32_t length = matchedLength(text, position, {L"DIV"});
    if (length == 0)
        return false;
    token = SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenFunctionDiv());
    position += length;
    return true;
}

bool QuorbitFormulaTokenFunctionDiv::evaluate(FormulaValueStack& valueStack, double& result,
                                              SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                              QuorbitFormulaVariableList*, bool, const ZendalDataGuid&) {
    return applyToStack(valueStack, arity(), result, error);
}

FormulaValueOperation::Arithmetic QuorbitFormulaTokenFunctionDiv::arithmetic() const {
    return Arithmetic::Quotient;
}

bool QuorbitFormulaTokenFunctionDiv::apply(const double* operands, double& result,
                                           SmartCountedPtr<QuorbitFormulaSolveError>& error) const {
    // The operand order is passed on as given, and so is a failure, through both the return value
    // and error.
    return applyInLine(Arithmetic::Quotient, *this, operands, result, error);
}
