/*
 * Reads and computes the natural logarithm of one operand. It inherits its role and binding from
 * the function base, so an unparenthesised operand after the name is taken before a comparison
 * applies. evaluate() works from the value stack, apply() from an array, and both report failure
 * by their return value.
 */
#include "QuorbitFormulaTokenFunctionLn.h"

#include <cmath>

QuorbitFormulaTokenFunctionLn::QuorbitFormulaTokenFunctionLn()
    : QuorbitFormulaTokenFunction(ZendalDataGuid(kId)) {}

QuorbitFormulaTokenFunctionLn::~QuorbitFormulaTokenFunctionLn() = default;

std::int32_t QuorbitFormulaTokenFunctionLn::arity() const {
    return 1;
}

bool QuorbitFormulaTokenFunctionLn::parse(const std::wstring& text, std::int32_t& position,
                                          SmartCountedPtr<QuorbitFormulaToken>& token,
                                          QuorbitFormulaVariableList*) const {
    // "LN" is upper case because the tokenizer reads upper-cased text; a match moves position by
    // 2, to whatever follows the name.
    const std::int32_t length = matchedLength(text, position, {L"LN"});
    if (length == 0)
        return false;
    token = SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenFunctionLn());
    position += length;
    return true;
}

bool QuorbitFormulaTokenFunctionLn::evaluate(FormulaValueStack& valueStack, double& result,
                                             SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                             QuorbitFormulaVariableList*, bool, const ZendalDataGuid&) {
    return applyToStack(valueStack, arity(), result, error);
}

// Has to stay in step with the operation named in apply(), or the two would describe different
// functions.
FormulaValueOperation::Arithmetic QuorbitFormulaTokenFunctionLn::arithmetic() const {
    return Arithmetic::NaturalLog;
}

bool QuorbitFormulaTokenFunctionLn::apply(const double* operands, double& result,
                                          SmartCountedPtr<QuorbitFormulaSolveError>& error) const {
    return applyInLine(Arithmetic::NaturalLog, *this, operands, result, error);
}
