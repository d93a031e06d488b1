#pragma once

#include "QuorbitFormulaTokenNumber4.h"

#include <string>

// A variable of the caller's list, read by its name. The token keeps the name in the list's letter case;
// without a list the kind reads nothing. Solving looks the whole name up again in the list it is given.
class QuorbitFormulaTokenVariable : public QuorbitFormulaTokenNumber4 {
public:
    static constexpr const wchar_t* kId = L"FormulaVariable";

    explicit QuorbitFormulaTokenVariable(std::wstring name = std::wstring());
    ~QuorbitFormulaTokenVariable() override;

    bool isSourced() const override;
    bool parse(const std::wstring& text, std::int32_t& position, SmartCountedPtr<QuorbitFormulaToken>& token,
               QuorbitFormulaVariableList* variables) const override;
    // The variable's value, its used flag set; without a list or a variable of the name,
    // "FormulaErrorMissingDimension".
    bool evaluate(FormulaValueStack& valueStack, double& result,
                  SmartCountedPtr<QuorbitFormulaSolveError>& error, QuorbitFormulaVariableList* variables,
                  bool checkOnly, const ZendalDataGuid& runId) override;
    std::wstring text() const override;

private:
    std::wstring m_name;
};
