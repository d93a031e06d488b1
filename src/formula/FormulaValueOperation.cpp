/*
 * Holds the parts of the operation interface that are kept out of line: taking a token's operands
 * off the value stack before applying it, and answering a division by zero with the result 0 and
 * an error.
 */
#include "FormulaValueOperation.h"

#include "QuorbitFormulaSolveError.h"

FormulaValueOperation::~FormulaValueOperation() = default;

FormulaValueOperation::Arithmetic FormulaValueOperation::arithmetic() const {
    return Arithmetic::None;
}

bool FormulaValueOperation::applyToStack(FormulaValueStack& valueStack, std::int32_t arity, double& result,
                                         SmartCountedPtr<QuorbitFormulaSolveError>& error) const {
    // Checked before anything is popped, so a refusal leaves the stack as it was; the upper limit
    // protects the fixed array below.
    if (arity < 0 || arity > kMaxArity || static_cast<std::size_t>(arity) > valueStack.size())
        return false;
    double operands[kMaxArity] = {};
    // Filled from the back because the last argument is on top: for 7 - 2 the first pop puts 2 in
    // operands[1], the second 7 in operands[0].
    for (std::int32_t index = arity - 1; index >= 0; --index) {
        operands[index] = valueStack.back()->value();
        valueStack.pop_back();
    }
    return apply(operands, result, error);
}

bool FormulaValueOperation::yieldZeroQuotient(const QuorbitFormulaToken& token, double divisor, double& result,
                                              SmartCountedPtr<QuorbitFormulaSolveError>& error) {
    error = SmartCountedPtr<QuorbitFormulaSolveError>(new QuorbitFormulaSolveError(
        ZendalDataGuid(QuorbitFormulaSolveError::kDivideBy0), token.idPhrase(), token.textPosition(), divisor));
    result = 0.0;
    return true;
}
