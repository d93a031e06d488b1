#include "QuorbitFormulaTokenFunctionNegate.h"

QuorbitFormulaTokenFunctionNegate::QuorbitFormulaTokenFunctionNegate()
    : QuorbitFormulaTokenFunction(ZendalDataGuid(kId)) {}

QuorbitFormulaTokenFunctionNegate::~QuorbitFormulaTokenFunctionNegate() = default;

std::int32_t QuorbitFormulaTokenFunctionNegate::arity() const {
    return 1;
}

bool QuorbitFormulaTokenFunctionNegate::evaluate(FormulaValueStack& valueStack, double& result,
                                                 SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                                 QuorbitFormulaVariableList*, bool, const ZendalDataGuid&) {
    return applyToStack(valueStack, arity(), result, error);
}

std::wstring QuorbitFormulaTokenFunctionNegate::text() const {
    return L"!";
}

bool QuorbitFormulaTokenFunctionNegate::apply(const double* operands, double& result,
                                              SmartCountedPtr<QuorbitFormulaSolveError>&) const {
    const double x = operands[0];
    result = x == 0.0 ? 1.0 : 0.0;
    return true;
}
