/*
 * Reads and computes logical OR between two operands. parse() accepts a word and two symbol
 * spellings, and the role methods place the token in the postfix order. Both operands are values
 * by the time apply() runs, so the right side is not skipped when the left one already decides the
 * outcome.
 */
#include "QuorbitFormulaTokenConditionalOr.h"

QuorbitFormulaTokenConditionalOr::QuorbitFormulaTokenConditionalOr()
    : QuorbitFormulaToken(ZendalDataGuid(kId)) {}

QuorbitFormulaTokenConditionalOr::~QuorbitFormulaTokenConditionalOr() = default;

bool QuorbitFormulaTokenConditionalOr::isConditional() const {
    return true;
}

std::int32_t QuorbitFormulaTokenConditionalOr::arity() const {
    return 2;
}

bool QuorbitFormulaTokenConditionalOr::isLeftAssociative() const {
    return true;
}

// Equal to the level of AND, so OR does not bind more loosely: "a OR b AND c" groups as "(a OR b)
// AND c".
std::int32_t QuorbitFormulaTokenConditionalOr::precedence() const {
    return 10;
}

bool QuorbitFormulaTokenConditionalOr::parse(const std::wstring& text, std::int32_t& position,
                                             SmartCountedPtr<QuorbitFormulaToken>& token,
                                             QuorbitFormulaVariableList*) const {
    // "||" stands before "|" because the first match ends the search; reversed, "||" would be
    // taken as two OR tokens of length 1.
    const std::int32_t length = matchedLength(text, position, {L"OR", L"||", L"|"});
    if (length == 0)
        return false;
    token = SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenConditionalOr());
    position += length;
    return true;
}

bool QuorbitFormulaTokenConditionalOr::evaluate(FormulaValueStack& valueStack, double& result,
                                                SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                                QuorbitFormulaVariableList*, bool, const ZendalDataGuid&) {
    return applyToStack(valueStack, arity(), result, error);
}

std::wstring QuorbitFormulaTokenConditionalOr::text() const {
    return L"||";
}

FormulaValueOperation::Arithmetic QuorbitFormulaTokenConditionalOr::arithmetic() const {
    return Arithmetic::Or;
}

bool QuorbitFormulaTokenConditionalOr::apply(const double* operands, double& result,
                                             SmartCountedPtr<QuorbitFormulaSolveError>&) const {
    result = combine(Arithmetic::Or, operands[0], operands[1]);
    return true;
}
