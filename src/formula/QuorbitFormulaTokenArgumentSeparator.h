/*
 * Declares the comma kind, which adds a role, a reader and a display text to the base token and
 * leaves evaluate() as inherited.
 */
#pragma once

#include "QuorbitFormulaToken.h"

// ",": parts the arguments of a function call; never evaluated.
class QuorbitFormulaTokenArgumentSeparator : public QuorbitFormulaToken {
public:
    // Keys the registry and stored formulas, so a changed value no longer matches them.
    static constexpr const wchar_t* kId = L"FormulaArgumentSeparator";

    QuorbitFormulaTokenArgumentSeparator();
    ~QuorbitFormulaTokenArgumentSeparator() override;

    bool isArgumentSeparator() const override;
    bool parse(const std::wstring& text, std::int32_t& position, SmartCountedPtr<QuorbitFormulaToken>& token,
               QuorbitFormulaVariableList* variables) const override;
    std::wstring text() const override;
};
