/*
 * Passes the dimension record on to the shared readout operand, moved rather than copied.
 */
#include "QuorbitFormulaTokenNumber4Dimension.h"

QuorbitFormulaTokenNumber4Dimension::QuorbitFormulaTokenNumber4Dimension(RecordPtr dimension)
    : FormulaReadoutOperand(std::move(dimension)) {}

QuorbitFormulaTokenNumber4Dimension::~QuorbitFormulaTokenNumber4Dimension() = default;
