/*
 * Reads and computes the test whether the left operand is below the right one. It joins the
 * postfix order as a binary conditional, and evaluate() passes the value stack with that operand
 * count to applyToStack. apply() holds the comparison and has no failing path.
 */
#include "QuorbitFormulaTokenConditionalLess.h"

QuorbitFormulaTokenConditionalLess::QuorbitFormulaTokenConditionalLess()
    : QuorbitFormulaToken(ZendalDataGuid(kId)) {}

QuorbitFormulaTokenConditionalLess::~QuorbitFormulaTokenConditionalLess() = default;

bool QuorbitFormulaTokenConditionalLess::isConditional() const {
    return true;
}

std::int32_t QuorbitFormulaTokenConditionalLess::arity() const {
    return 2;
}

bool QuorbitFormulaTokenConditionalLess::isLeftAssociative() const {
    return true;
}

// Shared with the other conditionals and below the 12 of "*" and "/": "5 < 2 * 3" compares 5 with
// 6.
std::int32_t QuorbitFormulaTokenConditionalLess::precedence() const {
    return 10;
}

bool QuorbitFormulaTokenConditionalLess::parse(const std::wstring& text, std::int32_t& position,
                                               SmartCountedPtr<QuorbitFormulaToken>& token,
                                               QuorbitFormulaVariableList*) const {
    // "<" also begins "<=" and "<>". The kinds for those two must be asked before this one, or
    // their second character would be left over as text to read next.
    const std::int32_t length = matchedLength(text, position, {L"<"});
    if (length == 0)
        return false;
    token = SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenConditionalLess());
    position += length;
    return true;
}

bool QuorbitFormulaTokenConditionalLess::evaluate(FormulaValueStack& valueStack, double& result,
                                                  SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                                  QuorbitFormulaVariableList*, bool, const ZendalDataGuid&) {
    return applyToStack(valueStack, arity(), result, error);
}

std::wstring QuorbitFormulaTokenConditionalLess::text() const {
    return L"<";
}

FormulaValueOperation::Arithmetic QuorbitFormulaTokenConditionalLess::arithmetic() const {
    return Arithmetic::Less;
}

bool QuorbitFormulaTokenConditionalLess::apply(const double* operands, double& result,
                                               SmartCountedPtr<QuorbitFormulaSolveError>&) const {
    // The left side comes first; swapping the two would turn 2 < 5 into 5 < 2.
    result = combine(Arithmetic::Less, operands[0], operands[1]);
    return true;
}
