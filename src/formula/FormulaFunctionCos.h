/*
 * Declares the cosine function as both a formula token and a value operation. The token side
 * covers parsing and evaluation on a stack, and the operation side names the arithmetic and
 * applies it to operands given directly.
 */
#pragma once

#include "FormulaValueOperation.h"
#include "QuorbitFormulaTokenFunction.h"

// COS(x): the cosine of x degrees.
class FormulaFunctionCos : public QuorbitFormulaTokenFunction, public FormulaValueOperation {
public:
    static constexpr const wchar_t* kId = L"FormulaCos";

    FormulaFunctionCos();
    ~FormulaFunctionCos() override;

    std::int32_t arity() const override;
    bool parse(const std::wstring& text, std::int32_t& position, SmartCountedPtr<QuorbitFormulaToken>& token,
               QuorbitFormulaVariableList* variables) const override;
    bool evaluate(FormulaValueStack& valueStack, double& result,
                  SmartCountedPtr<QuorbitFormulaSolveError>& error, QuorbitFormulaVariableList* variables,
                  bool checkOnly, const ZendalDataGuid& runId) override;

    Arithmetic arithmetic() const override;
    // The pointer carries no count, so the caller must supply as many values as arity() says, here
    // one.
    bool apply(const double* operands, double& result,
               SmartCountedPtr<QuorbitFormulaSolveError>& error) const override;
};
