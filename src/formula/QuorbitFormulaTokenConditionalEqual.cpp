/*
 * Reads and computes an equality test between two operands. Both spellings become the same kind of
 * token, so nothing after parse() can tell "=" from "==". During a solve, evaluate() passes the
 * stack and the operand count to applyToStack, while apply() does the comparison on an operand
 * array.
 */
#include "QuorbitFormulaTokenConditionalEqual.h"

QuorbitFormulaTokenConditionalEqual::QuorbitFormulaTokenConditionalEqual()
    : QuorbitFormulaToken(ZendalDataGuid(kId)) {}

QuorbitFormulaTokenConditionalEqual::~QuorbitFormulaTokenConditionalEqual() = default;

bool QuorbitFormulaTokenConditionalEqual::isConditional() const {
    return true;
}

std::int32_t QuorbitFormulaTokenConditionalEqual::arity() const {
    return 2;
}

bool QuorbitFormulaTokenConditionalEqual::isLeftAssociative() const {
    return true;
}

// Below the 12 of "*" and "/", so "2 * 3 == 6" multiplies first and then compares 6 with 6.
std::int32_t QuorbitFormulaTokenConditionalEqual::precedence() const {
    return 10;
}

bool QuorbitFormulaTokenConditionalEqual::parse(const std::wstring& text, std::int32_t& position,
                                                SmartCountedPtr<QuorbitFormulaToken>& token,
                                                QuorbitFormulaVariableList*) const {
    // "==" has to be listed before "=": with the short form first, "==" would advance position by
    // 1 and leave a second "=" to be read as another operator.
    const std::int32_t length = matchedLength(text, position, {L"==", L"="});
    if (length == 0)
        return false;
    token = SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenConditionalEqual());
    position += length;
    return true;
}

bool QuorbitFormulaTokenConditionalEqual::evaluate(FormulaValueStack& valueStack, double& result,
                                                   SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                                   QuorbitFormulaVariableList*, bool, const ZendalDataGuid&) {
    return applyToStack(valueStack, arity(), result, error);
}

// A formula typed with a single "=" is shown with "==", which parse() also accepts.
std::wstring QuorbitFormulaTokenConditionalEqual::text() const {
    return L"==";
}

FormulaValueOperation::Arithmetic QuorbitFormulaTokenConditionalEqual::arithmetic() const {
    return Arithmetic::Equal;
}

bool QuorbitFormulaTokenConditionalEqual::apply(const double* operands, double& result,
                                                SmartCountedPtr<QuorbitFormulaSolveError>&) const {
    result = combine(Arithmetic::Equal, operands[0], operands[1]);
    return true;
}
