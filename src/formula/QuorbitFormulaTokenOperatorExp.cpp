/*
 * Implements the binary ^ of a formula. parse makes the token from the sign, rank and
 * associativity settle its operands, and evaluate and apply raise to a power from the value stack
 * or from an operand array.
 */
#include "QuorbitFormulaTokenOperatorExp.h"

QuorbitFormulaTokenOperatorExp::QuorbitFormulaTokenOperatorExp() : QuorbitFormulaToken(ZendalDataGuid(kId)) {}

QuorbitFormulaTokenOperatorExp::~QuorbitFormulaTokenOperatorExp() = default;

bool QuorbitFormulaTokenOperatorExp::isOperator() const {
    return true;
}

std::int32_t QuorbitFormulaTokenOperatorExp::arity() const {
    return 2;
}

// Repeated powers group from the left: 2 ^ 3 ^ 2 is (2 ^ 3) ^ 2 = 64, not 2 ^ 9 = 512 as in usual
// mathematical notation. Changing this would change the results of existing formulas.
bool QuorbitFormulaTokenOperatorExp::isLeftAssociative() const {
    return true;
}

// Above * and / at 12, so 2 * 3 ^ 2 is 2 * 9 = 18.
std::int32_t QuorbitFormulaTokenOperatorExp::precedence() const {
    return 13;
}

bool QuorbitFormulaTokenOperatorExp::parse(const std::wstring& text, std::int32_t& position,
                                           SmartCountedPtr<QuorbitFormulaToken>& token,
                                           QuorbitFormulaVariableList*) const {
    const std::int32_t length = matchedLength(text, position, {L"^"});
    if (length == 0)
        return false;
    token = SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenOperatorExp());
    position += length;
    return true;
}

bool QuorbitFormulaTokenOperatorExp::evaluate(FormulaValueStack& valueStack, double& result,
                                              SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                              QuorbitFormulaVariableList*, bool, const ZendalDataGuid&) {
    return applyToStack(valueStack, arity(), result, error);
}

std::wstring QuorbitFormulaTokenOperatorExp::text() const {
    return L"^";
}

FormulaValueOperation::Arithmetic QuorbitFormulaTokenOperatorExp::arithmetic() const {
    return Arithmetic::Power;
}

bool QuorbitFormulaTokenOperatorExp::apply(const double* operands, double& result,
                                           SmartCountedPtr<QuorbitFormulaSolveError>&) const {
    result = combine(Arithmetic::Power, operands[0], operands[1]);
    return true;
}
