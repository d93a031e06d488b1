#include "QuorbitFormulaSolveError.h"

QuorbitFormulaSolveError::QuorbitFormulaSolveError(const ZendalDataGuid& errorId,
                                                   const ZendalDataGuid& textId, std::int32_t position,
                                                   double value)
    : m_errorId(errorId), m_textId(textId), m_position(position), m_value(value) {}

QuorbitFormulaSolveError::~QuorbitFormulaSolveError() = default;
