#pragma once

#include "FormulaRunOperand.h"

// The result of a calc step: the number variable of that name of the current test, once the test has a
// run. Without a current test solving throws BaseException "operator->() NULL PTR".
class QuorbitFormulaTokenCalc : public FormulaNamedOperand {
public:
    static constexpr const wchar_t* kId = L"FormulaCalc";

    explicit QuorbitFormulaTokenCalc(std::wstring name);
    ~QuorbitFormulaTokenCalc() override;

    bool evaluate(FormulaValueStack& valueStack, double& result,
                  SmartCountedPtr<QuorbitFormulaSolveError>& error, QuorbitFormulaVariableList* variables,
                  bool checkOnly, const ZendalDataGuid& runId) override;
};
