/*
 * Builds error objects, taking the phrase and text position from the token at fault where there is
 * one.
 */
#include "QuorbitFormulaSolveError.h"

#include "QuorbitFormulaToken.h"

QuorbitFormulaSolveError::QuorbitFormulaSolveError(const ZendalDataGuid& errorId,
                                                   const ZendalDataGuid& textId, std::int32_t position,
                                                   double value)
    : m_errorId(errorId), m_textId(textId), m_position(position), m_value(value) {}

QuorbitFormulaSolveError::~QuorbitFormulaSolveError() = default;

SmartCountedPtr<QuorbitFormulaSolveError> QuorbitFormulaSolveError::at(const wchar_t* errorId,
                                                                       const QuorbitFormulaToken* token) {
    const ZendalDataGuid id(errorId);
    // The key also serves as the text id, because hasError looks only at that id: left empty, the
    // object would count as no error.
    if (!token)
        return SmartCountedPtr<QuorbitFormulaSolveError>(new QuorbitFormulaSolveError(id, id, 0, 0.0));
    return SmartCountedPtr<QuorbitFormulaSolveError>(
        new QuorbitFormulaSolveError(id, token->idPhrase(), token->textPosition(), 0.0));
}
