#include "QuorbitFormulaTokenFunctionRound.h"

#include <cstdint>
#include <limits>

QuorbitFormulaTokenFunctionRound::QuorbitFormulaTokenFunctionRound()
    : QuorbitFormulaTokenFunction(ZendalDataGuid(kId)) {}

QuorbitFormulaTokenFunctionRound::~QuorbitFormulaTokenFunctionRound() = default;

std::int32_t QuorbitFormulaTokenFunctionRound::arity() const {
    return 1;
}

bool QuorbitFormulaTokenFunctionRound::parse(const std::wstring& text, std::int32_t& position,
                                             SmartCountedPtr<QuorbitFormulaToken>& token,
                                             QuorbitFormulaVariableList*) const {
    const std::int32_t length = matchedLength(text, position, {L"ROUND"});
    if (length == 0)
        return false;
    token = SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenFunctionRound());
    position += length;
    return true;
}

bool QuorbitFormulaTokenFunctionRound::evaluate(FormulaValueStack& valueStack, double& result,
                                                SmartCountedPtr<QuorbitFormulaSolveError>& error,
                                                QuorbitFormulaVariableList*, bool, const ZendalDataGuid&) {
    return applyToStack(valueStack, arity(), result, error);
}

bool QuorbitFormulaTokenFunctionRound::apply(const double* operands, double& result,
                                             SmartCountedPtr<QuorbitFormulaSolveError>&) const {
    // An exact half rounds down. The sum is truncated toward zero as a 32-bit integer; a sum outside that
    // range, or not-a-number, gives the integer's lowest value instead of undefined behaviour.
    const double sum = operands[0] + 0.499999999;
    if (!(sum > -2147483649.0 && sum < 2147483648.0)) {
        result = static_cast<double>(std::numeric_limits<std::int32_t>::min());
        return true;
    }
    result = static_cast<double>(static_cast<std::int32_t>(sum));
    return true;
}
