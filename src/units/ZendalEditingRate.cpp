/*
 * Converts between the text in a rate box and the number stored for it, for editors that supply a
 * unit flag, a keypad and a formatter. setText remembers the stored text and fills the box;
 * valueText reads the box back into the stored unit. Both work through m_conversion, which also
 * supplies the error text. Typed characters are checked one at a time, and resetEditing arms the
 * automatic sign again.
 */
#include "ZendalEditingRate.h"

#include "TypedEditorRules.h"
#include "ZendalDisplayFormatManager.h"

#include <optional>
#include <string>

namespace {

const ZendalDataGuid kRateFlag(L"RateFlag");

const ZendalDisplayFormatManager& Formats() {
    return ZendalDisplayFormatManager::instance();
}

} // namespace

ZendalEditingRate::ZendalEditingRate(const ZendalDataGuid& key, const wchar_t* unitFlag, const wchar_t* keypad,
                                     Formatter format)
    : ZendalEditing(key, false), m_unitFlag(unitFlag), m_keypadId(keypad), m_format(format) {}

std::wstring ZendalEditingRate::valueText() const {
    const std::wstring typed = text();
    if (typed.empty())
        return m_conversion.accept({});
    double value = TypedEditorRules::ReadNumber(typed);
    // The unset marker is passed on before any scaling, because dividing it by 60 would turn it
    // into an ordinary rate.
    if (value == TypedEditorRules::kUnsetValue)
        return m_conversion.acceptNumber(value);
    // Rates are held per second.
    if (TypedEditorRules::DisplayItem(kRateFlag) == L"RateMinutes")
        value /= 60.0;
    // The time part is settled by now, so just the quantity's unit is left to convert: 120 typed
    // per minute arrives here as 2. An empty result means the conversion failed, and the text is
    // refused.
    const std::optional<double> base = m_conversion.toBaseUnit(value, m_unitFlag);
    return base ? m_conversion.acceptNumber(*base) : m_conversion.refused();
}

void ZendalEditingRate::setText(const std::wstring& storedText) {
    m_conversion.rememberStored(storedText);
    // Unset text clears the box, so the marker is not formatted and shown as a rate.
    if (TypedEditorRules::IsUnsetOrEmpty(storedText)) {
        setEditText({});
        return;
    }
    const double value = TypedEditorRules::ReadNumber(storedText);
    setEditText((Formats().*m_format)(value));
}

bool ZendalEditingRate::acceptsCharacter(char16_t character) const {
    // The sign rule applies to a typed minus only here; isAllowedText looks at the character set
    // and not at signAllowed.
    if (character == u'-' && !signAllowed())
        return false;
    return isAllowedText(std::wstring(1, static_cast<wchar_t>(character)));
}

bool ZendalEditingRate::isAllowedText(const std::wstring& text) const {
    return TypedEditorRules::AllIn(text, TypedEditorRules::kC2);
}

bool ZendalEditingRate::normalizeText(std::wstring& text) {
    return TypedEditorRules::NormalizeNumber(text);
}

ZendalDataGuid ZendalEditingRate::keypadId() const {
    return m_keypadId;
}

void ZendalEditingRate::resetEditing() {
    ZendalEditing::resetEditing();
    m_autoSignDone = false;
}

std::wstring ZendalEditingRate::storedText(const std::wstring& valueText) const {
    return valueText.empty() ? std::wstring(TypedEditorRules::kUnsetText) : valueText;
}

std::wstring ZendalEditingRate::textForCharacter(char16_t character) const {
    return TypedEditorRules::AutoSignText(character, signAllowed(), m_signMode, {false, false},
                                          m_autoSignDone);
}

std::wstring ZendalEditingRate::valueError() const {
    return m_conversion.error();
}
