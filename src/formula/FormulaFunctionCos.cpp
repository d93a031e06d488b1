/*
 * Implements the COS token of the formula parser and evaluator. The parse method recognises the
 * name and hands back a new token, which later takes its operand from the value stack in evaluate.
 * The calculation itself is chosen by the Cosine value, shared by the stack route and the direct
 * route through apply.
 */
#include "FormulaFunctionCos.h"

#include <cmath>

FormulaFunctionCos::FormulaFunctionCos() : QuorbitFormulaTokenFunction(ZendalDataGuid(kId)) {}

FormulaFunctionCos::~FormulaFunctionCos() = default;

std::int32_t FormulaFunctionCos::arity() const {
    return 1;
}

bool FormulaFunctionCos::parse(const std::wstring& text, std::int32_t& position,
                               SmartCountedPtr<QuorbitFormulaToken>& token,
                               QuorbitFormulaVariableList*) const {
    // Zero means the name does not stand at this position; token and position then stay as they
    // were.
    const std::int32_t length = matchedLength(text, position, {L"COS"});
    if (length == 0)
        return false;
    token = SmartCountedPtr<QuorbitFormulaToken>(new FormulaFunctionCos());
    // Moves past the name alone, leaving what follows to the caller: a match of length 3 at
    // position 4 leaves it at 7.
    position += length;
    return true;
}

bool FormulaFunctionCos::evaluate(FormulaValueStack& valueStack, double& result,
                                  SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                  QuorbitFormulaVariableList*, bool, const ZendalDataGuid&) {
    // The variables, the check flag and the run id are ignored, since the result depends on the
    // stack alone.
    return applyToStack(valueStack, arity(), result, error);
}

FormulaValueOperation::Arithmetic FormulaFunctionCos::arithmetic() const {
    return Arithmetic::Cosine;
}

bool FormulaFunctionCos::apply(const double* operands, double& result,
                               SmartCountedPtr<QuorbitFormulaSolveError>& error) const {
    return applyInLine(Arithmetic::Cosine, *this, operands, result, error);
}
