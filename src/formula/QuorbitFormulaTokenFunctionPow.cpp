#include "QuorbitFormulaTokenFunctionPow.h"

#include <cmath>

QuorbitFormulaTokenFunctionPow::QuorbitFormulaTokenFunctionPow()
    : QuorbitFormulaTokenFunction(ZendalDataGuid(kId)) {}

QuorbitFormulaTokenFunctionPow::~QuorbitFormulaTokenFunctionPow() = default;

std::int32_t QuorbitFormulaTokenFunctionPow::arity() const {
    return 2;
}

bool QuorbitFormulaTokenFunctionPow::parse(const std::wstring& text, std::int32_t& position,
                                           SmartCountedPtr<QuorbitFormulaToken>& token,
                                           QuorbitFormulaVariableList*) const {
    const std::int32_t length = matchedLength(text, position, {L"POW"});
    if (length == 0)
        return false;
    token = SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenFunctionPow());
    position += length;
    return true;
}

bool QuorbitFormulaTokenFunctionPow::evaluate(FormulaValueStack& valueStack, double& result,
                                              SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                              QuorbitFormulaVariableList*, bool, const ZendalDataGuid&) {
    return applyToStack(valueStack, arity(), result, error);
}

bool QuorbitFormulaTokenFunctionPow::apply(const double* operands, double& result,
                                           SmartCountedPtr<QuorbitFormulaSolveError>&) const {
    const double a = operands[0];
    const double b = operands[1];
    result = std::pow(a, b);
    return true;
}
