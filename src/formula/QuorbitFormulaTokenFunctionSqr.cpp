/*
 * Gives formulas the function SQR, which squares its one operand; the square root is a token of
 * its own, SQRT. parse recognises the name, evaluate takes the operand from the value stack and
 * apply takes it from an array.
 */
#include "QuorbitFormulaTokenFunctionSqr.h"

#include <cmath>

QuorbitFormulaTokenFunctionSqr::QuorbitFormulaTokenFunctionSqr()
    : QuorbitFormulaTokenFunction(ZendalDataGuid(kId)) {}

QuorbitFormulaTokenFunctionSqr::~QuorbitFormulaTokenFunctionSqr() = default;

std::int32_t QuorbitFormulaTokenFunctionSqr::arity() const {
    return 1;
}

bool QuorbitFormulaTokenFunctionSqr::parse(const std::wstring& text, std::int32_t& position,
                                           SmartCountedPtr<QuorbitFormulaToken>& token,
                                           QuorbitFormulaVariableList*) const {
    // SQRT starts with the same three letters and belongs to another token, so any change to how
    // names are matched has to keep the two apart.
    const std::int32_t length = matchedLength(text, position, {L"SQR"});
    if (length == 0)
        return false;
    token = SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenFunctionSqr());
    position += length;
    return true;
}

bool QuorbitFormulaTokenFunctionSqr::evaluate(FormulaValueStack& valueStack, double& result,
                                              SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                              QuorbitFormulaVariableList*, bool, const ZendalDataGuid&) {
    return applyToStack(valueStack, arity(), result, error);
}

FormulaValueOperation::Arithmetic QuorbitFormulaTokenFunctionSqr::arithmetic() const {
    return Arithmetic::Square;
}

// Square means that 3 gives 9. The operation has to stay the same as in arithmetic().
bool QuorbitFormulaTokenFunctionSqr::apply(const double* operands, double& result,
                                           SmartCountedPtr<QuorbitFormulaSolveError>& error) const {
    return applyInLine(Arithmetic::Square, *this, operands, result, error);
}
