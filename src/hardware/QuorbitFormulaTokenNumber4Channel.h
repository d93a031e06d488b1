/*
 * Ties the shared readout operand to the channel catalogue through constants that name the fields
 * and the error for a missing channel. The class adds no solving code of its own.
 */
#pragma once

#include "FormulaReadoutOperand.h"
#include "QuorbitChannelManager.h"

// A measuring channel in a formula: its "ChannelValue" while solving.
class QuorbitFormulaTokenNumber4Channel
    : public FormulaReadoutOperand<QuorbitFormulaTokenNumber4Channel, QuorbitChannelManager> {
public:
    static constexpr const wchar_t* kId = L"FormulaChannel";
    static constexpr const wchar_t* kNameField = L"ChannelName";
    static constexpr const wchar_t* kSolvedField = L"ChannelValue";
    // Not the field solved with: the solved field is "ChannelValue", so the two constants are not
    // interchangeable here.
    static constexpr const wchar_t* kValueField = L"ChannelMachineOffset";
    static constexpr const wchar_t* kMissingError = QuorbitFormulaSolveError::kMissingChannel;

    explicit QuorbitFormulaTokenNumber4Channel(RecordPtr channel = RecordPtr());
    ~QuorbitFormulaTokenNumber4Channel() override;
};
