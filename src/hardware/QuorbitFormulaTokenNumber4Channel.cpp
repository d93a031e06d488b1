/*
 * Hands the channel record to the shared readout operand, which takes it over by move.
 */
#include "QuorbitFormulaTokenNumber4Channel.h"

QuorbitFormulaTokenNumber4Channel::QuorbitFormulaTokenNumber4Channel(RecordPtr channel)
    : FormulaReadoutOperand(std::move(channel)) {}

QuorbitFormulaTokenNumber4Channel::~QuorbitFormulaTokenNumber4Channel() = default;
