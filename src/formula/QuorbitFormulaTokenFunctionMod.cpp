/*
 * Gives formulas the two-operand function MOD, which asks for the remainder operation. parse turns
 * the name in the text into a token; evaluate then works from the value stack, while apply takes
 * its operands as a plain array, and both leave the calculation to shared helpers.
 */
#include "QuorbitFormulaTokenFunctionMod.h"

#include "QuorbitFormulaSolveError.h"

#include <cmath>

QuorbitFormulaTokenFunctionMod::QuorbitFormulaTokenFunctionMod()
    : QuorbitFormulaTokenFunction(ZendalDataGuid(kId)) {}

QuorbitFormulaTokenFunctionMod::~QuorbitFormulaTokenFunctionMod() = default;

std::int32_t QuorbitFormulaTokenFunctionMod::arity() const {
    return 2;
}

bool QuorbitFormulaTokenFunctionMod::parse(const std::wstring& text, std::int32_t& position,
                                           SmartCountedPtr<QuorbitFormulaToken>& token,
                                           QuorbitFormulaVariableList*) const {
    // A length of 0 means no match, and the method leaves before it sets token or moves position.
    const std::int32_t length = matchedLength(text, position, {L"MOD"});
    if (length == 0)
        return false;
    token = SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenFunctionMod());
    position += length;
    return true;
}

bool QuorbitFormulaTokenFunctionMod::evaluate(FormulaValueStack& valueStack, double& result,
                                              SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                              QuorbitFormulaVariableList*, bool, const ZendalDataGuid&) {
    return applyToStack(valueStack, arity(), result, error);
}

FormulaValueOperation::Arithmetic QuorbitFormulaTokenFunctionMod::arithmetic() const {
    return Arithmetic::Remainder;
}

// Has to name the same operation as arithmetic(), or the two would describe different
// calculations.
bool QuorbitFormulaTokenFunctionMod::apply(const double* operands, double& result,
                                           SmartCountedPtr<QuorbitFormulaSolveError>& error) const {
    return applyInLine(Arithmetic::Remainder, *this, operands, result, error);
}
