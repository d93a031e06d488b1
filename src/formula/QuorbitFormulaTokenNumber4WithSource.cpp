/*
 * Passes the value to the number base and keeps just the bare pointer, so destroying this token
 * leaves the operand alone.
 */
#include "QuorbitFormulaTokenNumber4WithSource.h"

QuorbitFormulaTokenNumber4WithSource::QuorbitFormulaTokenNumber4WithSource(double value,
                                                                           const QuorbitFormulaToken* source)
    : QuorbitFormulaTokenNumber4(ZendalDataGuid(kId), value), m_source(source) {}

QuorbitFormulaTokenNumber4WithSource::~QuorbitFormulaTokenNumber4WithSource() = default;
