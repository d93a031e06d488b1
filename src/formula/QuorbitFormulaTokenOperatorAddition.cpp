/*
 * Implements the binary + of a formula. parse makes the token from the sign, and precedence and
 * associativity settle which operands belong to it. evaluate then works from the value stack,
 * while apply adds two values from an array.
 */
#include "QuorbitFormulaTokenOperatorAddition.h"

QuorbitFormulaTokenOperatorAddition::QuorbitFormulaTokenOperatorAddition()
    : QuorbitFormulaToken(ZendalDataGuid(kId)) {}

QuorbitFormulaTokenOperatorAddition::~QuorbitFormulaTokenOperatorAddition() = default;

bool QuorbitFormulaTokenOperatorAddition::isOperator() const {
    return true;
}

std::int32_t QuorbitFormulaTokenOperatorAddition::arity() const {
    return 2;
}

bool QuorbitFormulaTokenOperatorAddition::isLeftAssociative() const {
    return true;
}

// The same rank as subtraction and below * and / at 12, so 2 + 3 * 4 is 2 + 12 = 14 and not 5 * 4
// = 20.
std::int32_t QuorbitFormulaTokenOperatorAddition::precedence() const {
    return 11;
}

bool QuorbitFormulaTokenOperatorAddition::parse(const std::wstring& text, std::int32_t& position,
                                                SmartCountedPtr<QuorbitFormulaToken>& token,
                                                QuorbitFormulaVariableList*) const {
    const std::int32_t length = matchedLength(text, position, {L"+"});
    if (length == 0)
        return false;
    token = SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenOperatorAddition());
    position += length;
    return true;
}

bool QuorbitFormulaTokenOperatorAddition::evaluate(FormulaValueStack& valueStack, double& result,
                                                   SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                                   QuorbitFormulaVariableList*, bool, const ZendalDataGuid&) {
    return applyToStack(valueStack, arity(), result, error);
}

std::wstring QuorbitFormulaTokenOperatorAddition::text() const {
    return L"+";
}

FormulaValueOperation::Arithmetic QuorbitFormulaTokenOperatorAddition::arithmetic() const {
    return Arithmetic::Add;
}

// Reads operands[0] and operands[1], so the array must hold the two values that arity() announces.
// The error parameter is unnamed because this method reports none and always returns true.
bool QuorbitFormulaTokenOperatorAddition::apply(const double* operands, double& result,
                                                SmartCountedPtr<QuorbitFormulaSolveError>&) const {
    result = combine(Arithmetic::Add, operands[0], operands[1]);
    return true;
}
