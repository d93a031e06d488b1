/*
 * Reads the name PI and makes a number token with a fixed value, which the number base then
 * returns on evaluation.
 */
#include "QuorbitFormulaTokenNumber4PI.h"

QuorbitFormulaTokenNumber4PI::QuorbitFormulaTokenNumber4PI()
    : QuorbitFormulaTokenNumber4(ZendalDataGuid(kId), kValue) {}

QuorbitFormulaTokenNumber4PI::~QuorbitFormulaTokenNumber4PI() = default;

bool QuorbitFormulaTokenNumber4PI::parse(const std::wstring& text, std::int32_t& position,
                                         SmartCountedPtr<QuorbitFormulaToken>& token,
                                         QuorbitFormulaVariableList*) const {
    if (!matchesAt(text, position, L"PI"))
        return false;
    token = SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenNumber4PI());
    // matchesAt only says yes or no, so the length of "PI" is written out here and must change
    // with the name.
    position += 2;
    return true;
}
