/*
 * Reads "(" from the text and marks it as a left parenthesis for the ordering of tokens. It has no
 * evaluate, because it carries no calculation.
 */
#include "QuorbitFormulaTokenLeftParenthesis.h"

QuorbitFormulaTokenLeftParenthesis::QuorbitFormulaTokenLeftParenthesis()
    : QuorbitFormulaToken(ZendalDataGuid(kId)) {}

QuorbitFormulaTokenLeftParenthesis::~QuorbitFormulaTokenLeftParenthesis() = default;

// Lower than the arithmetic operators, which have 11 to 13, so by precedence alone an open
// parenthesis never outranks a + or * that follows it.
std::int32_t QuorbitFormulaTokenLeftParenthesis::precedence() const {
    return 1;
}

bool QuorbitFormulaTokenLeftParenthesis::isLeftParenthesis() const {
    return true;
}

bool QuorbitFormulaTokenLeftParenthesis::parse(const std::wstring& text, std::int32_t& position,
                                               SmartCountedPtr<QuorbitFormulaToken>& token,
                                               QuorbitFormulaVariableList*) const {
    const std::int32_t length = matchedLength(text, position, {L"("});
    if (length == 0)
        return false;
    token = SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenLeftParenthesis());
    position += length;
    return true;
}

std::wstring QuorbitFormulaTokenLeftParenthesis::text() const {
    return L"(";
}
