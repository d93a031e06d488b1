/*
 * Edits a plain distance that may also be left unset. setText shows the stored number in the
 * display unit, and valueText converts the typed number back to the base unit, with m_conversion
 * holding the stored text in between for the case of a refusal. A typed character has to pass the
 * sign switch and then a character set that depends on height mode. Automatic signs are tracked by
 * a flag that resetEditing clears.
 */
#include "ZendalEditingLinear.h"

#include "CurrentTestQuery.h"
#include "HeightModeMinusSetting.h"
#include "TypedEditorRules.h"
#include "ZendalDisplayFormatManager.h"

#include <optional>
#include <string>

namespace {

const ZendalDataGuid kDistanceFlag(L"DistanceFlag");

const ZendalDisplayFormatManager& Formats() {
    return ZendalDisplayFormatManager::instance();
}

} // namespace

ZendalEditingLinear::ZendalEditingLinear(const ZendalDataGuid& key) : ZendalEditing(key, false) {}

std::wstring ZendalEditingLinear::valueText() const {
    const std::wstring typed = text();
    // An empty box is accepted as an empty value, which storedText turns into the unset mark;
    // without this test it would be converted as a number.
    if (typed.empty())
        return m_conversion.accept({});
    const std::optional<double> base =
        m_conversion.toBaseUnit(TypedEditorRules::ReadNumber(typed), kDistanceFlag);
    // A missing base value means the display unit could not be converted, so the field keeps its
    // stored text.
    return base ? m_conversion.acceptNumber(*base) : m_conversion.refused();
}

void ZendalEditingLinear::setText(const std::wstring& storedText) {
    m_conversion.rememberStored(storedText);
    // An unset field has to show an empty box, not a formatted number.
    if (TypedEditorRules::IsUnsetOrEmpty(storedText)) {
        setEditText({});
        return;
    }
    const double value = TypedEditorRules::ReadNumber(storedText);
    setEditText(Formats().formatDistance(value, std::wstring(), -1, true));
}

bool ZendalEditingLinear::acceptsCharacter(char16_t character) const {
    // Checked ahead of the set, since the set in use may contain the minus while this field bars
    // it.
    if (character == u'-' && !signAllowed())
        return false;
    return isAllowedText(std::wstring(1, static_cast<wchar_t>(character)));
}

bool ZendalEditingLinear::isAllowedText(const std::wstring& text) const {
    return TypedEditorRules::AllIn(text, characterSet());
}

bool ZendalEditingLinear::normalizeText(std::wstring& text) {
    return TypedEditorRules::NormalizeNumber(text);
}

ZendalDataGuid ZendalEditingLinear::keypadId() const {
    return ZendalDataGuid(L"Keyboard-Linear");
}

void ZendalEditingLinear::resetEditing() {
    ZendalEditing::resetEditing();
    // Cleared along with the base state, so that the automatic sign can be given again in the next
    // round of editing.
    m_autoSignDone = false;
}

std::wstring ZendalEditingLinear::storedText(const std::wstring& valueText) const {
    return valueText.empty() ? std::wstring(TypedEditorRules::kUnsetText) : valueText;
}

std::wstring ZendalEditingLinear::textForCharacter(char16_t character) const {
    // The flag is handed to the shared rule on each character, which lets it tell whether the sign
    // was already dealt with in this round.
    return TypedEditorRules::AutoSignText(character, signAllowed(), m_signMode, {false, false},
                                          m_autoSignDone);
}

std::wstring ZendalEditingLinear::valueError() const {
    return m_conversion.error();
}

std::wstring_view ZendalEditingLinear::characterSet() const {
    // Only height mode together with a barred minus gives kC4; either condition alone leaves kC1
    // in force.
    if (CurrentTestQuery::current().isCurrentTestInHeightMode() &&
        !HeightModeMinusSetting::minusAllowed(HeightModeMinusSetting::EditorClass::Linear))
        return TypedEditorRules::kC4;
    return TypedEditorRules::kC1;
}
