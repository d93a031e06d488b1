/*
 * Edits a stress in the display unit chosen by StressFlag and hands back the value in the base
 * unit. The stored text is read as a number and formatted for the box by setText; valueText makes
 * the return trip through toBaseUnit. m_conversion carries the stored text, the result and the
 * error between these calls. An automatic sign may be added to a typed character, and resetEditing
 * makes that possible again.
 */
#include "ZendalEditingStress.h"

#include "TypedEditorRules.h"
#include "ZendalDisplayFormatManager.h"

#include <optional>
#include <string>

namespace {

const ZendalDataGuid kStressFlag(L"StressFlag");

const ZendalDisplayFormatManager& Formats() {
    return ZendalDisplayFormatManager::instance();
}

} // namespace

ZendalEditingStress::ZendalEditingStress(const ZendalDataGuid& key) : ZendalEditing(key, false) {}

std::wstring ZendalEditingStress::valueText() const {
    const std::wstring typed = text();
    // Leaves early so that an empty box stays empty instead of being converted as a number.
    if (typed.empty())
        return m_conversion.accept({});
    const std::optional<double> base =
        m_conversion.toBaseUnit(TypedEditorRules::ReadNumber(typed), kStressFlag);
    // toBaseUnit may give no value. The optional must be tested before it is dereferenced, and the
    // empty case takes the refusal path.
    return base ? m_conversion.acceptNumber(*base) : m_conversion.refused();
}

void ZendalEditingStress::setText(const std::wstring& storedText) {
    m_conversion.rememberStored(storedText);
    // Stored text is read without a test for unset or empty, so those cases reach formatStress as
    // whatever number ReadNumber returns.
    const double value = TypedEditorRules::ReadNumber(storedText);
    setEditText(Formats().formatStress(value, std::wstring(), -1));
}

bool ZendalEditingStress::acceptsCharacter(char16_t character) const {
    return isAllowedText(std::wstring(1, static_cast<wchar_t>(character)));
}

bool ZendalEditingStress::isAllowedText(const std::wstring& text) const {
    return TypedEditorRules::AllIn(text, TypedEditorRules::kC1);
}

bool ZendalEditingStress::normalizeText(std::wstring& text) {
    return TypedEditorRules::NormalizeNumber(text);
}

ZendalDataGuid ZendalEditingStress::keypadId() const {
    return ZendalDataGuid(L"Keyboard-Stress");
}

// The base class resets first, then this class clears its own flag; an override that skipped
// either step would carry state over into the next edit.
void ZendalEditingStress::resetEditing() {
    ZendalEditing::resetEditing();
    m_autoSignDone = false;
}

std::wstring ZendalEditingStress::storedText(const std::wstring& valueText) const {
    return valueText.empty() ? std::wstring(TypedEditorRules::kUnsetText) : valueText;
}

std::wstring ZendalEditingStress::textForCharacter(char16_t character) const {
    // Both mode flags are false, so this editor asks for neither the handling of modes 4 and 5 nor
    // the lone percent case.
    return TypedEditorRules::AutoSignText(character, signAllowed(), m_signMode, {false, false},
                                          m_autoSignDone);
}

std::wstring ZendalEditingStress::valueError() const {
    return m_conversion.error();
}
