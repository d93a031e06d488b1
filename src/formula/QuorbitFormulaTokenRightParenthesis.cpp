/*
 * Recognises a closing parenthesis in formula text and hands back a token for it. The parse method
 * is const and fills the caller's pointer with a new object, so one instance can serve as reader
 * for many tokens.
 */
#include "QuorbitFormulaTokenRightParenthesis.h"

QuorbitFormulaTokenRightParenthesis::QuorbitFormulaTokenRightParenthesis()
    : QuorbitFormulaToken(ZendalDataGuid(kId)) {}

QuorbitFormulaTokenRightParenthesis::~QuorbitFormulaTokenRightParenthesis() = default;

std::int32_t QuorbitFormulaTokenRightParenthesis::arity() const {
    return 1;
}

bool QuorbitFormulaTokenRightParenthesis::isRightParenthesis() const {
    return true;
}

bool QuorbitFormulaTokenRightParenthesis::parse(const std::wstring& text, std::int32_t& position,
                                                SmartCountedPtr<QuorbitFormulaToken>& token,
                                                QuorbitFormulaVariableList*) const {
    const std::int32_t length = matchedLength(text, position, {L")"});
    // Leaves before token or position is assigned, so the caller's values stand when nothing
    // matched.
    if (length == 0)
        return false;
    token = SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenRightParenthesis());
    // Moves only on success, so the next read starts behind the parenthesis.
    position += length;
    return true;
}

std::wstring QuorbitFormulaTokenRightParenthesis::text() const {
    return L")";
}
