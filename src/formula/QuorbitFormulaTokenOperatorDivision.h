/*
 * Declares the division token, which has two sides. As a token it is read from text, ranked
 * against other operators and evaluated from the value stack; as a FormulaValueOperation it names
 * its arithmetic and computes from a plain operand array.
 */
#pragma once

#include "FormulaValueOperation.h"
#include "QuorbitFormulaToken.h"

// "/": a / b; a divisor of magnitude up to 5e-8 gives 0 and a divide-by-zero error, and solving goes on.
class QuorbitFormulaTokenOperatorDivision : public QuorbitFormulaToken, public FormulaValueOperation {
public:
    static constexpr const wchar_t* kId = L"FormulaDivision";

    QuorbitFormulaTokenOperatorDivision();
    ~QuorbitFormulaTokenOperatorDivision() override;

    bool isOperator() const override;
    std::int32_t arity() const override;
    bool isLeftAssociative() const override;
    std::int32_t precedence() const override;
    bool parse(const std::wstring& text, std::int32_t& position, SmartCountedPtr<QuorbitFormulaToken>& token,
               QuorbitFormulaVariableList* variables) const override;
    bool evaluate(FormulaValueStack& valueStack, double& result,
                  SmartCountedPtr<QuorbitFormulaSolveError>& error, QuorbitFormulaVariableList* variables,
                  bool checkOnly, const ZendalDataGuid& runId) override;
    std::wstring text() const override;

    // These two belong together: arithmetic() names the operation and apply() carries it out, so
    // they have to agree.
    Arithmetic arithmetic() const override;
    bool apply(const double* operands, double& result,
               SmartCountedPtr<QuorbitFormulaSolveError>& error) const override;
};
