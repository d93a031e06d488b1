/*
 * Gives formulas the function ROUND, which takes a single operand and has no parameter for a
 * number of decimals. parse makes the token from the name, and evaluate and apply pass the work to
 * shared helpers, from the value stack and from an operand array.
 */
#include "QuorbitFormulaTokenFunctionRound.h"

#include <cstdint>
#include <limits>

QuorbitFormulaTokenFunctionRound::QuorbitFormulaTokenFunctionRound()
    : QuorbitFormulaTokenFunction(ZendalDataGuid(kId)) {}

QuorbitFormulaTokenFunctionRound::~QuorbitFormulaTokenFunctionRound() = default;

std::int32_t QuorbitFormulaTokenFunctionRound::arity() const {
    return 1;
}

bool QuorbitFormulaTokenFunctionRound::parse(const std::wstring& text, std::int32_t& position,
                                             SmartCountedPtr<QuorbitFormulaToken>& token,
                                             QuorbitFormulaVariableList*) const {
    const std::int32_t length = matchedLength(text, position, {L"ROUND"});
    if (length == 0)
        return false;
    token = SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenFunctionRound());
    // Advances by the length that was matched, so the caller goes on reading right behind the
    // name.
    position += length;
    return true;
}

bool QuorbitFormulaTokenFunctionRound::evaluate(FormulaValueStack& valueStack, double& result,
                                                SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                                QuorbitFormulaVariableList*, bool, const ZendalDataGuid&) {
    return applyToStack(valueStack, arity(), result, error);
}

FormulaValueOperation::Arithmetic QuorbitFormulaTokenFunctionRound::arithmetic() const {
    return Arithmetic::Round;
}

// How a half is rounded is not decided here: applyInLine gets only the operation and the operand.
bool QuorbitFormulaTokenFunctionRound::apply(const double* operands, double& result,
                                             SmartCountedPtr<QuorbitFormulaSolveError>& error) const {
    return applyInLine(Arithmetic::Round, *this, operands, result, error);
}
