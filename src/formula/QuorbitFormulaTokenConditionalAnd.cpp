/*
 * Reads and computes logical AND between two operands. parse() turns one of three spellings into a
 * new token, the role methods tell the conversion to postfix where it belongs, and evaluate()
 * hands the value stack to applyToStack with the count from arity(). The arithmetic itself sits in
 * apply().
 */
#include "QuorbitFormulaTokenConditionalAnd.h"

QuorbitFormulaTokenConditionalAnd::QuorbitFormulaTokenConditionalAnd()
    : QuorbitFormulaToken(ZendalDataGuid(kId)) {}

QuorbitFormulaTokenConditionalAnd::~QuorbitFormulaTokenConditionalAnd() = default;

bool QuorbitFormulaTokenConditionalAnd::isConditional() const {
    return true;
}

std::int32_t QuorbitFormulaTokenConditionalAnd::arity() const {
    return 2;
}

bool QuorbitFormulaTokenConditionalAnd::isLeftAssociative() const {
    return true;
}

// The other comparison and logical kinds return 10 as well, so left associativity decides between
// them: "a AND b > c" groups as "(a AND b) > c" unless parentheses say otherwise.
std::int32_t QuorbitFormulaTokenConditionalAnd::precedence() const {
    return 10;
}

bool QuorbitFormulaTokenConditionalAnd::parse(const std::wstring& text, std::int32_t& position,
                                              SmartCountedPtr<QuorbitFormulaToken>& token,
                                              QuorbitFormulaVariableList*) const {
    // The first literal that stands here wins, so "&&" must come before "&"; otherwise "a && b"
    // would yield two AND tokens instead of one.
    const std::int32_t length = matchedLength(text, position, {L"AND", L"&&", L"&"});
    if (length == 0)
        return false;
    token = SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenConditionalAnd());
    position += length;
    return true;
}

bool QuorbitFormulaTokenConditionalAnd::evaluate(FormulaValueStack& valueStack, double& result,
                                                 SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                                 QuorbitFormulaVariableList*, bool, const ZendalDataGuid&) {
    return applyToStack(valueStack, arity(), result, error);
}

std::wstring QuorbitFormulaTokenConditionalAnd::text() const {
    return L"&&&&";
}

FormulaValueOperation::Arithmetic QuorbitFormulaTokenConditionalAnd::arithmetic() const {
    return Arithmetic::And;
}

bool QuorbitFormulaTokenConditionalAnd::apply(const double* operands, double& result,
                                              SmartCountedPtr<QuorbitFormulaSolveError>&) const {
    result = combine(Arithmetic::And, operands[0], operands[1]);
    return true;
}
