/*
 * Ties the shared readout operand to the dimension catalogue by naming its fields and its error
 * for a missing dimension. The field names come from the dimension record, so a key renamed there
 * is followed here.
 */
#pragma once

#include "FormulaReadoutOperand.h"
#include "QuorbitDimensionManager.h"

// A readout dimension in a formula: its "DimensionValue", while solving and as its value.
class QuorbitFormulaTokenNumber4Dimension
    : public FormulaReadoutOperand<QuorbitFormulaTokenNumber4Dimension, QuorbitDimensionManager> {
public:
    static constexpr const wchar_t* kId = L"FormulaDimension";
    static constexpr const wchar_t* kNameField = QuorbitDimension::kNameField;
    // The same field as the value field below, unlike a channel, which has two different ones.
    static constexpr const wchar_t* kSolvedField = QuorbitDimension::kValueField;
    static constexpr const wchar_t* kValueField = QuorbitDimension::kValueField;
    static constexpr const wchar_t* kMissingError = QuorbitFormulaSolveError::kMissingDimension;

    explicit QuorbitFormulaTokenNumber4Dimension(RecordPtr dimension = RecordPtr());
    ~QuorbitFormulaTokenNumber4Dimension() override;
};
