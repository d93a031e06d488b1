#pragma once

#include "QuorbitFormulaTokenFunction.h"

// TOL(x): for a coefficient operand, 1 when the run's coefficient of that name passed its tolerances,
// else 0; for any other value, 1 when it is not zero (more than 5e-8 in size).
class QuorbitFormulaTokenFunctionTol : public QuorbitFormulaTokenFunction {
public:
    static constexpr const wchar_t* kId = L"FormulaTol";

    QuorbitFormulaTokenFunctionTol();
    ~QuorbitFormulaTokenFunctionTol() override;

    std::int32_t arity() const override;
    bool parse(const std::wstring& text, std::int32_t& position, SmartCountedPtr<QuorbitFormulaToken>& token,
               QuorbitFormulaVariableList* variables) const override;
    bool evaluate(FormulaValueStack& valueStack, double& result,
                  SmartCountedPtr<QuorbitFormulaSolveError>& error, QuorbitFormulaVariableList* variables,
                  bool checkOnly, const ZendalDataGuid& runId) override;
};
