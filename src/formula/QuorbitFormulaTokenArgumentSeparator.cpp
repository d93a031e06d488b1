/*
 * Reads a comma out of formula text as a token whose role is to part function arguments. It has no
 * evaluate() of its own, since it takes part in reading and ordering a formula, not in computing
 * it.
 */
#include "QuorbitFormulaTokenArgumentSeparator.h"

QuorbitFormulaTokenArgumentSeparator::QuorbitFormulaTokenArgumentSeparator()
    : QuorbitFormulaToken(ZendalDataGuid(kId)) {}

QuorbitFormulaTokenArgumentSeparator::~QuorbitFormulaTokenArgumentSeparator() = default;

bool QuorbitFormulaTokenArgumentSeparator::isArgumentSeparator() const {
    return true;
}

bool QuorbitFormulaTokenArgumentSeparator::parse(const std::wstring& text, std::int32_t& position,
                                                 SmartCountedPtr<QuorbitFormulaToken>& token,
                                                 QuorbitFormulaVariableList*) const {
    // On a mismatch the length is 0 and both position and token stay as the caller had them; on a
    // match position moves by 1.
    const std::int32_t length = matchedLength(text, position, {L","});
    if (length == 0)
        return false;
    token = SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenArgumentSeparator());
    position += length;
    return true;
}

std::wstring QuorbitFormulaTokenArgumentSeparator::text() const {
    return L",";
}
