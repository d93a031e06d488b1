/*
 * Reads and computes an inequality test between two operands. Two spellings lead to the same
 * token, which then takes its place as a binary conditional. evaluate() leaves the stack work to
 * applyToStack and ignores the variables, the check-only flag and the run id, so a check takes the
 * same path as a real solve.
 */
#include "QuorbitFormulaTokenConditionalNotEqual.h"

QuorbitFormulaTokenConditionalNotEqual::QuorbitFormulaTokenConditionalNotEqual()
    : QuorbitFormulaToken(ZendalDataGuid(kId)) {}

QuorbitFormulaTokenConditionalNotEqual::~QuorbitFormulaTokenConditionalNotEqual() = default;

bool QuorbitFormulaTokenConditionalNotEqual::isConditional() const {
    return true;
}

std::int32_t QuorbitFormulaTokenConditionalNotEqual::arity() const {
    return 2;
}

bool QuorbitFormulaTokenConditionalNotEqual::isLeftAssociative() const {
    return true;
}

// Same level as the other conditionals, so "a != b AND c" groups from the left as "(a != b) AND
// c".
std::int32_t QuorbitFormulaTokenConditionalNotEqual::precedence() const {
    return 10;
}

bool QuorbitFormulaTokenConditionalNotEqual::parse(const std::wstring& text, std::int32_t& position,
                                                   SmartCountedPtr<QuorbitFormulaToken>& token,
                                                   QuorbitFormulaVariableList*) const {
    // Neither spelling begins the other, so their order is free. "<>" does start with "<",
    // however, so this kind must be asked before the less-than kind.
    const std::int32_t length = matchedLength(text, position, {L"!=", L"<>"});
    if (length == 0)
        return false;
    token = SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenConditionalNotEqual());
    position += length;
    return true;
}

bool QuorbitFormulaTokenConditionalNotEqual::evaluate(FormulaValueStack& valueStack, double& result,
                                                      SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                                      QuorbitFormulaVariableList*, bool,
                                                      const ZendalDataGuid&) {
    return applyToStack(valueStack, arity(), result, error);
}

// A formula typed with "<>" is shown with "!=", which parse() reads back as the same kind.
std::wstring QuorbitFormulaTokenConditionalNotEqual::text() const {
    return L"!=";
}

FormulaValueOperation::Arithmetic QuorbitFormulaTokenConditionalNotEqual::arithmetic() const {
    return Arithmetic::NotEqual;
}

bool QuorbitFormulaTokenConditionalNotEqual::apply(const double* operands, double& result,
                                                   SmartCountedPtr<QuorbitFormulaSolveError>&) const {
    result = combine(Arithmetic::NotEqual, operands[0], operands[1]);
    return true;
}
