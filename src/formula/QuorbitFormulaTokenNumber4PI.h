#pragma once

#include "QuorbitFormulaTokenNumber4.h"

// The constant PI, with the value 3.1415926535 exactly as the language has always used it.
class QuorbitFormulaTokenNumber4PI : public QuorbitFormulaTokenNumber4 {
public:
    static constexpr const wchar_t* kId = L"FormulaPI";
    static constexpr double kValue = 3.1415926535;

    QuorbitFormulaTokenNumber4PI();
    ~QuorbitFormulaTokenNumber4PI() override;

    bool parse(const std::wstring& text, std::int32_t& position, SmartCountedPtr<QuorbitFormulaToken>& token,
               QuorbitFormulaVariableList* variables) const override;
};
