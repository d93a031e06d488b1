#pragma once

#include "FormulaRunOperand.h"

// An input line of the controller by its key ("InputLine3" to "InputLine10"): 1 while the line is set,
// else 0. Any other key fails to solve.
class QuorbitFormulaTokenIOLine : public FormulaNamedOperand {
public:
    static constexpr const wchar_t* kId = L"FormulaIOLine";

    QuorbitFormulaTokenIOLine(std::wstring name, const ZendalDataGuid& lineKey);
    ~QuorbitFormulaTokenIOLine() override;

    bool evaluate(FormulaValueStack& valueStack, double& result,
                  SmartCountedPtr<QuorbitFormulaSolveError>& error, QuorbitFormulaVariableList* variables,
                  bool checkOnly, const ZendalDataGuid& runId) override;
};
