/*
 * Implements the binary * of a formula. parse makes the token from the sign, and precedence and
 * associativity settle which operands it gets. evaluate then works from the value stack, while
 * apply multiplies two values from an array.
 */
#include "QuorbitFormulaTokenOperatorMultiplication.h"

QuorbitFormulaTokenOperatorMultiplication::QuorbitFormulaTokenOperatorMultiplication()
    : QuorbitFormulaToken(ZendalDataGuid(kId)) {}

QuorbitFormulaTokenOperatorMultiplication::~QuorbitFormulaTokenOperatorMultiplication() = default;

bool QuorbitFormulaTokenOperatorMultiplication::isOperator() const {
    return true;
}

std::int32_t QuorbitFormulaTokenOperatorMultiplication::arity() const {
    return 2;
}

bool QuorbitFormulaTokenOperatorMultiplication::isLeftAssociative() const {
    return true;
}

// Shares its rank with division and stands between + and - at 11 and ^ at 13. So 2 + 3 * 4
// multiplies first and gives 14, while 2 * 3 ^ 2 takes the power first and gives 18.
std::int32_t QuorbitFormulaTokenOperatorMultiplication::precedence() const {
    return 12;
}

bool QuorbitFormulaTokenOperatorMultiplication::parse(const std::wstring& text, std::int32_t& position,
                                                      SmartCountedPtr<QuorbitFormulaToken>& token,
                                                      QuorbitFormulaVariableList*) const {
    const std::int32_t length = matchedLength(text, position, {L"*"});
    if (length == 0)
        return false;
    token = SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenOperatorMultiplication());
    position += length;
    return true;
}

bool QuorbitFormulaTokenOperatorMultiplication::evaluate(FormulaValueStack& valueStack, double& result,
                                                         SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                                         QuorbitFormulaVariableList*, bool,
                                                         const ZendalDataGuid&) {
    return applyToStack(valueStack, arity(), result, error);
}

std::wstring QuorbitFormulaTokenOperatorMultiplication::text() const {
    return L"*";
}

FormulaValueOperation::Arithmetic QuorbitFormulaTokenOperatorMultiplication::arithmetic() const {
    return Arithmetic::Multiply;
}

// Needs two values in operands, matching arity(). No case is treated as an error, so error stays
// untouched and the return value is always true.
bool QuorbitFormulaTokenOperatorMultiplication::apply(const double* operands, double& result,
                                                      SmartCountedPtr<QuorbitFormulaSolveError>&) const {
    result = combine(Arithmetic::Multiply, operands[0], operands[1]);
    return true;
}
