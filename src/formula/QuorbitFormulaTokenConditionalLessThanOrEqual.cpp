/*
 * Reads and computes the test whether the left operand is at most the right one. The role methods
 * give the conversion to postfix what it needs to order the token, evaluate() passes the stack and
 * arity() to applyToStack, and apply() compares two values from an array. parse() builds a fresh
 * token for each match, so occurrences in a formula do not share an object.
 */
#include "QuorbitFormulaTokenConditionalLessThanOrEqual.h"

QuorbitFormulaTokenConditionalLessThanOrEqual::QuorbitFormulaTokenConditionalLessThanOrEqual()
    : QuorbitFormulaToken(ZendalDataGuid(kId)) {}

QuorbitFormulaTokenConditionalLessThanOrEqual::~QuorbitFormulaTokenConditionalLessThanOrEqual() = default;

bool QuorbitFormulaTokenConditionalLessThanOrEqual::isConditional() const {
    return true;
}

std::int32_t QuorbitFormulaTokenConditionalLessThanOrEqual::arity() const {
    return 2;
}

// "3 <= 2 <= 1" groups as "(3 <= 2) <= 1": the first test gives 0, and 0 <= 1 gives 1.
bool QuorbitFormulaTokenConditionalLessThanOrEqual::isLeftAssociative() const {
    return true;
}

std::int32_t QuorbitFormulaTokenConditionalLessThanOrEqual::precedence() const {
    return 10;
}

bool QuorbitFormulaTokenConditionalLessThanOrEqual::parse(const std::wstring& text, std::int32_t& position,
                                                          SmartCountedPtr<QuorbitFormulaToken>& token,
                                                          QuorbitFormulaVariableList*) const {
    // The "<" kind would match here too with a length of 1, so this longer spelling has to be
    // asked first.
    const std::int32_t length = matchedLength(text, position, {L"<="});
    if (length == 0)
        return false;
    token = SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenConditionalLessThanOrEqual());
    position += length;
    return true;
}

bool QuorbitFormulaTokenConditionalLessThanOrEqual::evaluate(FormulaValueStack& valueStack, double& result,
                                                             SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                                             QuorbitFormulaVariableList*, bool,
                                                             const ZendalDataGuid&) {
    return applyToStack(valueStack, arity(), result, error);
}

std::wstring QuorbitFormulaTokenConditionalLessThanOrEqual::text() const {
    return L"<=";
}

// Must name the same operation as apply(), so that both describe one computation.
FormulaValueOperation::Arithmetic QuorbitFormulaTokenConditionalLessThanOrEqual::arithmetic() const {
    return Arithmetic::LessOrEqual;
}

bool QuorbitFormulaTokenConditionalLessThanOrEqual::apply(const double* operands, double& result,
                                                          SmartCountedPtr<QuorbitFormulaSolveError>&) const {
    result = combine(Arithmetic::LessOrEqual, operands[0], operands[1]);
    return true;
}
