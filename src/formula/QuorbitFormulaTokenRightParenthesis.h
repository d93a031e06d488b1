/*
 * Declares the formula token for a closing parenthesis. The class is both the reader of the
 * character and the result of reading it, because parse creates another object of the same class.
 */
#pragma once

#include "QuorbitFormulaToken.h"

// ")": steers the conversion to postfix order only; never evaluated.
class QuorbitFormulaTokenRightParenthesis : public QuorbitFormulaToken {
public:
    static constexpr const wchar_t* kId = L"FormulaRightParenthesis";

    QuorbitFormulaTokenRightParenthesis();
    ~QuorbitFormulaTokenRightParenthesis() override;

    std::int32_t arity() const override;
    bool isRightParenthesis() const override;
    bool parse(const std::wstring& text, std::int32_t& position, SmartCountedPtr<QuorbitFormulaToken>& token,
               QuorbitFormulaVariableList* variables) const override;
    std::wstring text() const override;
};
