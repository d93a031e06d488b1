/*
 * Reads and computes the test whether the left operand is at least the right one. parse() makes
 * the token, its role methods fix its place in the postfix order, and evaluate() passes the value
 * stack to applyToStack. The comparison is kept apart in apply(), which works on a plain operand
 * array.
 */
#include "QuorbitFormulaTokenConditionalGreaterThanOrEqual.h"

QuorbitFormulaTokenConditionalGreaterThanOrEqual::QuorbitFormulaTokenConditionalGreaterThanOrEqual()
    : QuorbitFormulaToken(ZendalDataGuid(kId)) {}

QuorbitFormulaTokenConditionalGreaterThanOrEqual::~QuorbitFormulaTokenConditionalGreaterThanOrEqual() =
    default;

bool QuorbitFormulaTokenConditionalGreaterThanOrEqual::isConditional() const {
    return true;
}

std::int32_t QuorbitFormulaTokenConditionalGreaterThanOrEqual::arity() const {
    return 2;
}

// A chain groups from the left: "a >= b >= c" compares the outcome of "a >= b" with c, not b with
// c.
bool QuorbitFormulaTokenConditionalGreaterThanOrEqual::isLeftAssociative() const {
    return true;
}

std::int32_t QuorbitFormulaTokenConditionalGreaterThanOrEqual::precedence() const {
    return 10;
}

bool QuorbitFormulaTokenConditionalGreaterThanOrEqual::parse(const std::wstring& text, std::int32_t& position,
                                                             SmartCountedPtr<QuorbitFormulaToken>& token,
                                                             QuorbitFormulaVariableList*) const {
    // The plain ">" kind matches at the same position, so this kind must be asked first; then ">="
    // moves position by 2 as one token.
    const std::int32_t length = matchedLength(text, position, {L">="});
    if (length == 0)
        return false;
    token = SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenConditionalGreaterThanOrEqual());
    position += length;
    return true;
}

bool QuorbitFormulaTokenConditionalGreaterThanOrEqual::evaluate(
    FormulaValueStack& valueStack, double& result, SmartCountedPtr<QuorbitFormulaSolveError>& error,
    QuorbitFormulaVariableList*, bool, const ZendalDataGuid&) {
    return applyToStack(valueStack, arity(), result, error);
}

std::wstring QuorbitFormulaTokenConditionalGreaterThanOrEqual::text() const {
    return L">=";
}

FormulaValueOperation::Arithmetic QuorbitFormulaTokenConditionalGreaterThanOrEqual::arithmetic() const {
    return Arithmetic::GreaterOrEqual;
}

bool QuorbitFormulaTokenConditionalGreaterThanOrEqual::apply(
    const double* operands, double& result, SmartCountedPtr<QuorbitFormulaSolveError>&) const {
    // Equal operands satisfy the test, which is what sets it apart from the Greater operation: 3
    // and 3 hold here but not there.
    result = combine(Arithmetic::GreaterOrEqual, operands[0], operands[1]);
    return true;
}
