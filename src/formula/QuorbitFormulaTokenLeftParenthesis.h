/*
 * Declares the opening parenthesis as a plain token: it can be read, ranked, recognised and shown,
 * but it is no FormulaValueOperation and so offers neither arithmetic() nor apply().
 */
#pragma once

#include "QuorbitFormulaToken.h"

// "(": steers the conversion to postfix order only; never evaluated.
class QuorbitFormulaTokenLeftParenthesis : public QuorbitFormulaToken {
public:
    static constexpr const wchar_t* kId = L"FormulaLeftParenthesis";

    QuorbitFormulaTokenLeftParenthesis();
    ~QuorbitFormulaTokenLeftParenthesis() override;

    std::int32_t precedence() const override;
    bool isLeftParenthesis() const override;
    bool parse(const std::wstring& text, std::int32_t& position, SmartCountedPtr<QuorbitFormulaToken>& token,
               QuorbitFormulaVariableList* variables) const override;
    std::wstring text() const override;
};
