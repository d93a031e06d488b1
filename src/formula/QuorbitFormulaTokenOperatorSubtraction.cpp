/*
 * Implements the binary - of a formula. parse makes the token from the sign, and its rank and left
 * associativity settle the grouping. evaluate works from the value stack and apply from an operand
 * array.
 */
#include "QuorbitFormulaTokenOperatorSubtraction.h"

QuorbitFormulaTokenOperatorSubtraction::QuorbitFormulaTokenOperatorSubtraction()
    : QuorbitFormulaToken(ZendalDataGuid(kId)) {}

QuorbitFormulaTokenOperatorSubtraction::~QuorbitFormulaTokenOperatorSubtraction() = default;

bool QuorbitFormulaTokenOperatorSubtraction::isOperator() const {
    return true;
}

std::int32_t QuorbitFormulaTokenOperatorSubtraction::arity() const {
    return 2;
}

// Needed for a right answer in a chain: 8 - 3 - 2 is (8 - 3) - 2 = 3; grouped from the right it
// would be 8 - 1 = 7.
bool QuorbitFormulaTokenOperatorSubtraction::isLeftAssociative() const {
    return true;
}

std::int32_t QuorbitFormulaTokenOperatorSubtraction::precedence() const {
    return 11;
}

bool QuorbitFormulaTokenOperatorSubtraction::parse(const std::wstring& text, std::int32_t& position,
                                                   SmartCountedPtr<QuorbitFormulaToken>& token,
                                                   QuorbitFormulaVariableList*) const {
    const std::int32_t length = matchedLength(text, position, {L"-"});
    if (length == 0)
        return false;
    // The token made here takes two operands whatever stands before the sign.
    token = SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenOperatorSubtraction());
    position += length;
    return true;
}

bool QuorbitFormulaTokenOperatorSubtraction::evaluate(FormulaValueStack& valueStack, double& result,
                                                      SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                                      QuorbitFormulaVariableList*, bool,
                                                      const ZendalDataGuid&) {
    return applyToStack(valueStack, arity(), result, error);
}

std::wstring QuorbitFormulaTokenOperatorSubtraction::text() const {
    return L"-";
}

FormulaValueOperation::Arithmetic QuorbitFormulaTokenOperatorSubtraction::arithmetic() const {
    return Arithmetic::Subtract;
}

// The order of the operands matters, unlike for + and *: {7, 2} stands for 7 - 2 = 5, and swapped
// it would give -5. No error is reported.
bool QuorbitFormulaTokenOperatorSubtraction::apply(const double* operands, double& result,
                                                   SmartCountedPtr<QuorbitFormulaSolveError>&) const {
    result = combine(Arithmetic::Subtract, operands[0], operands[1]);
    return true;
}
