/*
 * Edits a load per distance, where two display units have to be undone before the value is kept.
 * The typed number is first brought to a per-millimetre figure by the distance unit, and the
 * result then goes through the load unit conversion. Showing a stored value leaves both units to
 * the formatter. Empty boxes and the unset mark stand for each other: an empty value is stored as
 * kUnsetText, and that text is shown as an empty box.
 */
#include "ZendalEditingLoadPerDistance.h"

#include "TypedEditorRules.h"
#include "ZendalDisplayFormatManager.h"

#include <optional>
#include <string>

namespace {

const ZendalDataGuid kLoadFlag(L"LoadFlag");
const ZendalDataGuid kDistanceFlag(L"DistanceFlag");

const ZendalDisplayFormatManager& Formats() {
    return ZendalDisplayFormatManager::instance();
}

} // namespace

ZendalEditingLoadPerDistance::ZendalEditingLoadPerDistance(const ZendalDataGuid& key)
    : ZendalEditing(key, false) {}

std::wstring ZendalEditingLoadPerDistance::valueText() const {
    const std::wstring typed = text();
    if (typed.empty())
        return m_conversion.accept({});
    double value = TypedEditorRules::ReadNumber(typed);
    // The unset value is a marker, not a quantity, so it must leave before the divisions below;
    // once scaled it would no longer compare equal to kUnsetValue.
    if (value == TypedEditorRules::kUnsetValue)
        return m_conversion.acceptNumber(value);
    // Held per millimetre.
    const std::wstring distanceUnit = TypedEditorRules::DisplayItem(kDistanceFlag);
    // Dividing suits a per-length figure: 254 per inch becomes 10 per millimetre, and 50 per
    // centimetre becomes 5. With any other distance unit the number is used as it stands.
    if (distanceUnit == L"Distin")
        value /= 25.4;
    else if (distanceUnit == L"Distcm")
        value /= 10.0;
    const std::optional<double> base = m_conversion.toBaseUnit(value, kLoadFlag);
    return base ? m_conversion.acceptNumber(*base) : m_conversion.refused();
}

void ZendalEditingLoadPerDistance::setText(const std::wstring& storedText) {
    // The stored text is recorded before the unset check, so the early return has recorded it too.
    m_conversion.rememberStored(storedText);
    if (TypedEditorRules::IsUnsetOrEmpty(storedText)) {
        setEditText({});
        return;
    }
    const double value = TypedEditorRules::ReadNumber(storedText);
    setEditText(Formats().formatLoadPerDistance(value));
}

// A barred minus is turned away first, whatever the character set holds; other characters are
// tested as a one-character text by the same rule as whole texts.
bool ZendalEditingLoadPerDistance::acceptsCharacter(char16_t character) const {
    if (character == u'-' && !signAllowed())
        return false;
    return isAllowedText(std::wstring(1, static_cast<wchar_t>(character)));
}

bool ZendalEditingLoadPerDistance::isAllowedText(const std::wstring& text) const {
    return TypedEditorRules::AllIn(text, TypedEditorRules::kC2);
}

bool ZendalEditingLoadPerDistance::normalizeText(std::wstring& text) {
    return TypedEditorRules::NormalizeNumber(text);
}

ZendalDataGuid ZendalEditingLoadPerDistance::keypadId() const {
    return ZendalDataGuid(L"Keyboard-LoadPerDistance");
}

void ZendalEditingLoadPerDistance::resetEditing() {
    ZendalEditing::resetEditing();
    m_autoSignDone = false;
}

std::wstring ZendalEditingLoadPerDistance::storedText(const std::wstring& valueText) const {
    return valueText.empty() ? std::wstring(TypedEditorRules::kUnsetText) : valueText;
}

std::wstring ZendalEditingLoadPerDistance::textForCharacter(char16_t character) const {
    return TypedEditorRules::AutoSignText(character, signAllowed(), m_signMode, {false, false},
                                          m_autoSignDone);
}

std::wstring ZendalEditingLoadPerDistance::valueError() const {
    return m_conversion.error();
}
