#pragma once

#include "FormulaValueOperation.h"
#include "QuorbitFormulaTokenFunction.h"

// Logical not, shown as "!": 1 when x is 0, else 0. No text reads as it; the formula box inserts it.
class QuorbitFormulaTokenFunctionNegate : public QuorbitFormulaTokenFunction, public FormulaValueOperation {
public:
    static constexpr const wchar_t* kId = L"FormulaNegate";

    QuorbitFormulaTokenFunctionNegate();
    ~QuorbitFormulaTokenFunctionNegate() override;

    std::int32_t arity() const override;
    bool evaluate(FormulaValueStack& valueStack, double& result,
                  SmartCountedPtr<QuorbitFormulaSolveError>& error, QuorbitFormulaVariableList* variables,
                  bool checkOnly, const ZendalDataGuid& runId) override;
    std::wstring text() const override;

    Arithmetic arithmetic() const override;
    bool apply(const double* operands, double& result,
               SmartCountedPtr<QuorbitFormulaSolveError>& error) const override;
};
