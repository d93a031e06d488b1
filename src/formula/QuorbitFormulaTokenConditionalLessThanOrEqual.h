/*
 * Declares a token that is two things at once: a formula element that can be read, ordered and
 * displayed, and a value operation that can be applied to an operand array.
 */
#pragma once

#include "FormulaValueOperation.h"
#include "QuorbitFormulaToken.h"

// "a <= b": 1 or 0.
class QuorbitFormulaTokenConditionalLessThanOrEqual : public QuorbitFormulaToken,
                                                      public FormulaValueOperation {
public:
    // Identifies the kind in the registry and in stored formulas, so changing it cuts the link to
    // those already saved.
    static constexpr const wchar_t* kId = L"FormulaLessThanOrEqual";

    QuorbitFormulaTokenConditionalLessThanOrEqual();
    ~QuorbitFormulaTokenConditionalLessThanOrEqual() override;

    bool isConditional() const override;
    std::int32_t arity() const override;
    bool isLeftAssociative() const override;
    std::int32_t precedence() const override;
    bool parse(const std::wstring& text, std::int32_t& position, SmartCountedPtr<QuorbitFormulaToken>& token,
               QuorbitFormulaVariableList* variables) const override;
    bool evaluate(FormulaValueStack& valueStack, double& result,
                  SmartCountedPtr<QuorbitFormulaSolveError>& error, QuorbitFormulaVariableList* variables,
                  bool checkOnly, const ZendalDataGuid& runId) override;
    std::wstring text() const override;

    Arithmetic arithmetic() const override;
    // Expects at least arity() readable values in operands, the left side at index 0.
    bool apply(const double* operands, double& result,
               SmartCountedPtr<QuorbitFormulaSolveError>& error) const override;
};
