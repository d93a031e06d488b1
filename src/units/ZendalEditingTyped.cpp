/*
 * Drives the common checks of the typed editors from a form, so that a derived class mostly
 * supplies data. A typed character passes the sign rule, then isAllowedText, then the set from
 * characterSet, which may lose its minus in height mode. normalizeText and keypadId also read the
 * form, which is held by reference.
 */
#include "ZendalEditingTyped.h"

#include "CurrentTestQuery.h"
#include "TypedEditorRules.h"

ZendalEditingTyped::ZendalEditingTyped(const ZendalDataGuid& key, const TypedEditorForm& form)
    : ZendalEditing(key, false), m_form(form) {}

bool ZendalEditingTyped::acceptsCharacter(char16_t character) const {
    // A minus can be stopped twice: here, if the form ties it to signAllowed, and later by the
    // character set in height mode.
    if (m_form.minusNeedsSign && character == u'-' && !signAllowed())
        return false;
    return isAllowedText(std::wstring(1, static_cast<wchar_t>(character)));
}

bool ZendalEditingTyped::isAllowedText(const std::wstring& text) const {
    // The set is fetched anew for each check, so a change of height mode takes effect without
    // rebuilding the editor.
    return TypedEditorRules::AllIn(text, characterSet());
}

bool ZendalEditingTyped::normalizeText(std::wstring& text) {
    using Normalize = TypedEditorForm::Normalize;
    switch (m_form.normalize) {
    case Normalize::Number:
        return TypedEditorRules::NormalizeNumber(text);
    case Normalize::Percent:
        return TypedEditorRules::NormalizePercent(text);
    case Normalize::Time:
        return TypedEditorRules::NormalizeTime(text);
    case Normalize::Whole:
        return TypedEditorRules::NormalizeWhole(text);
    // Without a normalisation the text stays untouched and counts as valid, through the return
    // after the switch.
    case Normalize::None:
        break;
    }
    return true;
}

ZendalDataGuid ZendalEditingTyped::keypadId() const {
    return ZendalDataGuid(m_form.keypad);
}

std::wstring_view ZendalEditingTyped::characterSet() const {
    return isMinusBarredInHeightMode() ? m_form.charactersWithoutMinus : m_form.characters;
}

// The INI setting is read at the first check in height mode, so the height mode is asked first.
bool ZendalEditingTyped::isMinusBarredInHeightMode() const {
    using HeightMode = TypedEditorForm::HeightMode;
    switch (m_form.heightMode) {
    case HeightMode::CurrentTest:
        if (!CurrentTestQuery::current().isCurrentTestInHeightMode())
            return false;
        break;
    case HeightMode::DisplaySettings:
        if (!TypedEditorRules::IsDisplayHeightMode())
            return false;
        break;
    case HeightMode::None:
        return false;
    }
    // Reached only when the form has a height mode and that mode is on. The minus is then barred
    // unless the setting for the form's class allows it.
    return !HeightModeMinusSetting::minusAllowed(m_form.heightModeClass);
}
