/*
 * Implements the binary / of a formula. parse makes the token, and its rank and left associativity
 * settle the grouping. evaluate works from the value stack and apply from an operand array, and
 * both can pass an error back through a shared helper.
 */
#include "QuorbitFormulaTokenOperatorDivision.h"

#include "QuorbitFormulaSolveError.h"

#include <cmath>

QuorbitFormulaTokenOperatorDivision::QuorbitFormulaTokenOperatorDivision()
    : QuorbitFormulaToken(ZendalDataGuid(kId)) {}

QuorbitFormulaTokenOperatorDivision::~QuorbitFormulaTokenOperatorDivision() = default;

bool QuorbitFormulaTokenOperatorDivision::isOperator() const {
    return true;
}

std::int32_t QuorbitFormulaTokenOperatorDivision::arity() const {
    return 2;
}

// Left to right: 8 / 4 / 2 is (8 / 4) / 2 = 1; grouped from the right it would be 8 / 2 = 4.
bool QuorbitFormulaTokenOperatorDivision::isLeftAssociative() const {
    return true;
}

// Equal to multiplication, so a mix such as 8 / 4 * 2 also goes from left to right and gives 4.
std::int32_t QuorbitFormulaTokenOperatorDivision::precedence() const {
    return 12;
}

bool QuorbitFormulaTokenOperatorDivision::parse(const std::wstring& text, std::int32_t& position,
                                                SmartCountedPtr<QuorbitFormulaToken>& token,
                                                QuorbitFormulaVariableList*) const {
    const std::int32_t length = matchedLength(text, position, {L"/"});
    if (length == 0)
        return false;
    token = SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenOperatorDivision());
    position += length;
    return true;
}

bool QuorbitFormulaTokenOperatorDivision::evaluate(FormulaValueStack& valueStack, double& result,
                                                   SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                                   QuorbitFormulaVariableList*, bool, const ZendalDataGuid&) {
    return applyToStack(valueStack, arity(), result, error);
}

std::wstring QuorbitFormulaTokenOperatorDivision::text() const {
    return L"/";
}

FormulaValueOperation::Arithmetic QuorbitFormulaTokenOperatorDivision::arithmetic() const {
    return Arithmetic::Divide;
}

// Unlike +, - and *, which call combine and always return true, division goes through applyInLine,
// which also gets this token and the error to fill.
bool QuorbitFormulaTokenOperatorDivision::apply(const double* operands, double& result,
                                                SmartCountedPtr<QuorbitFormulaSolveError>& error) const {
    // A divisor this small is taken for zero.
    return applyInLine(Arithmetic::Divide, *this, operands, result, error);
}
