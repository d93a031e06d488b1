/*
 * Reads and computes the test whether the left operand exceeds the right one. The token describes
 * itself as a binary, left-associative conditional, which places it in the postfix order;
 * evaluate() then works on the value stack through applyToStack, and apply() makes the comparison.
 */
#include "QuorbitFormulaTokenConditionalGreater.h"

QuorbitFormulaTokenConditionalGreater::QuorbitFormulaTokenConditionalGreater()
    : QuorbitFormulaToken(ZendalDataGuid(kId)) {}

QuorbitFormulaTokenConditionalGreater::~QuorbitFormulaTokenConditionalGreater() = default;

bool QuorbitFormulaTokenConditionalGreater::isConditional() const {
    return true;
}

std::int32_t QuorbitFormulaTokenConditionalGreater::arity() const {
    return 2;
}

bool QuorbitFormulaTokenConditionalGreater::isLeftAssociative() const {
    return true;
}

// Lower than the 12 of "*" and "/", so in "2 * 3 > 5" the product 6 is ready before the comparison
// runs.
std::int32_t QuorbitFormulaTokenConditionalGreater::precedence() const {
    return 10;
}

bool QuorbitFormulaTokenConditionalGreater::parse(const std::wstring& text, std::int32_t& position,
                                                  SmartCountedPtr<QuorbitFormulaToken>& token,
                                                  QuorbitFormulaVariableList*) const {
    // This also matches the first character of ">=", taking 1 and leaving "=" behind. The
    // tokenizer therefore has to ask the greater-or-equal kind before this one.
    const std::int32_t length = matchedLength(text, position, {L">"});
    if (length == 0)
        return false;
    token = SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenConditionalGreater());
    position += length;
    return true;
}

bool QuorbitFormulaTokenConditionalGreater::evaluate(FormulaValueStack& valueStack, double& result,
                                                     SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                                     QuorbitFormulaVariableList*, bool,
                                                     const ZendalDataGuid&) {
    return applyToStack(valueStack, arity(), result, error);
}

std::wstring QuorbitFormulaTokenConditionalGreater::text() const {
    return L">";
}

FormulaValueOperation::Arithmetic QuorbitFormulaTokenConditionalGreater::arithmetic() const {
    return Arithmetic::Greater;
}

bool QuorbitFormulaTokenConditionalGreater::apply(const double* operands, double& result,
                                                  SmartCountedPtr<QuorbitFormulaSolveError>&) const {
    // Order matters, as the test is not symmetric: with operands 5 and 3 it asks 5 > 3, and
    // swapped it would ask 3 > 5.
    result = combine(Arithmetic::Greater, operands[0], operands[1]);
    return true;
}
