/*
 * Hands the typed text to the conversion as it stands, with no number parsing before it.
 */
#include "ZendalEditingWholeOrFormula.h"

ZendalEditingWholeOrFormula::ZendalEditingWholeOrFormula(const ZendalDataGuid& key)
    : ZendalEditingSigned(key, TypedEditorForms::kWholeOrFormula) {}

std::wstring ZendalEditingWholeOrFormula::valueText() const {
    return conversion().accept(text());
}
