/*
 * Edits an angle in degrees or in degrees, minutes and seconds, asking IsAngleDms() afresh for
 * normalising, character set and reading so that all three follow the same setting, and hands on
 * radians.
 */
#include "ZendalEditingAngle.h"

#include "NumberText.h"
#include "TypedEditorRules.h"

ZendalEditingAngle::ZendalEditingAngle(const ZendalDataGuid& key)
    : ZendalEditingQuantity(key, TypedEditorForms::kAngle) {}

bool ZendalEditingAngle::normalizeText(std::wstring& text) {
    return TypedEditorRules::NormalizeAngle(text, TypedEditorRules::IsAngleDms());
}

bool ZendalEditingAngle::isAngleEditor() const {
    return true;
}

std::wstring_view ZendalEditingAngle::characterSet() const {
    return TypedEditorRules::IsAngleDms() ? TypedEditorRules::kC6 : ZendalEditingQuantity::characterSet();
}

double ZendalEditingAngle::readTyped(const std::wstring& typed) const {
    return TypedEditorRules::IsAngleDms() ? ParseDms(typed) : TypedEditorRules::ReadNumber(typed);
}

// Stored in radians.
std::optional<double> ZendalEditingAngle::toStoredNumber(double typed) const {
    // A typed 90 gives 90 * 3.14159 / 180, about 1.5708; this step refuses no number.
    return typed * 3.141592653589793 / 180.0;
}
