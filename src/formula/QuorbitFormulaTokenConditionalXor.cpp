/*
 * Reads and computes exclusive OR between two operands. The word is its one spelling, and with no
 * text() here the display text comes from the base class. evaluate() passes the stack and operand
 * count to applyToStack, and apply() combines the two values.
 */
#include "QuorbitFormulaTokenConditionalXor.h"

QuorbitFormulaTokenConditionalXor::QuorbitFormulaTokenConditionalXor()
    : QuorbitFormulaToken(ZendalDataGuid(kId)) {}

QuorbitFormulaTokenConditionalXor::~QuorbitFormulaTokenConditionalXor() = default;

bool QuorbitFormulaTokenConditionalXor::isConditional() const {
    return true;
}

std::int32_t QuorbitFormulaTokenConditionalXor::arity() const {
    return 2;
}

bool QuorbitFormulaTokenConditionalXor::isLeftAssociative() const {
    return true;
}

// On one level with AND and OR, so mixed chains run from left to right: "a XOR b AND c" groups as
// "(a XOR b) AND c".
std::int32_t QuorbitFormulaTokenConditionalXor::precedence() const {
    return 10;
}

bool QuorbitFormulaTokenConditionalXor::parse(const std::wstring& text, std::int32_t& position,
                                              SmartCountedPtr<QuorbitFormulaToken>& token,
                                              QuorbitFormulaVariableList*) const {
    // Matching starts exactly at position, so the "OR" inside "XOR" cannot be taken by the OR kind
    // while position is still on the "X".
    const std::int32_t length = matchedLength(text, position, {L"XOR"});
    if (length == 0)
        return false;
    token = SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenConditionalXor());
    position += length;
    return true;
}

bool QuorbitFormulaTokenConditionalXor::evaluate(FormulaValueStack& valueStack, double& result,
                                                 SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                                 QuorbitFormulaVariableList*, bool, const ZendalDataGuid&) {
    return applyToStack(valueStack, arity(), result, error);
}

FormulaValueOperation::Arithmetic QuorbitFormulaTokenConditionalXor::arithmetic() const {
    return Arithmetic::Xor;
}

bool QuorbitFormulaTokenConditionalXor::apply(const double* operands, double& result,
                                              SmartCountedPtr<QuorbitFormulaSolveError>&) const {
    result = combine(Arithmetic::Xor, operands[0], operands[1]);
    return true;
}
