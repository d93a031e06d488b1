#include "ZendalEditingAngle.h"

#include "NumberText.h"
#include "TypedEditorRules.h"
#include "ZendalDisplayFormatManager.h"

#include <string>

namespace {

const ZendalDisplayFormatManager& Formats() {
    return ZendalDisplayFormatManager::instance();
}

} // namespace

ZendalEditingAngle::ZendalEditingAngle(const ZendalDataGuid& key) : ZendalEditing(key, false) {}

std::wstring ZendalEditingAngle::valueText() const {
    const std::wstring typed = text();
    const double degrees =
        TypedEditorRules::IsAngleDms() ? ParseDms(typed) : TypedEditorRules::ReadNumber(typed);
    return m_conversion.acceptNumber(degrees * 3.141592653589793 / 180.0);
}

void ZendalEditingAngle::setText(const std::wstring& storedText) {
    m_conversion.rememberStored(storedText);
    const double value = TypedEditorRules::ReadNumber(storedText);
    setEditText(Formats().formatAngle(value, true));
}

bool ZendalEditingAngle::acceptsCharacter(char16_t character) const {
    return isAllowedText(std::wstring(1, static_cast<wchar_t>(character)));
}

bool ZendalEditingAngle::isAllowedText(const std::wstring& text) const {
    return TypedEditorRules::AllIn(text, TypedEditorRules::IsAngleDms() ? TypedEditorRules::kC6
                                                                        : TypedEditorRules::kC5);
}

bool ZendalEditingAngle::normalizeText(std::wstring& text) {
    return TypedEditorRules::NormalizeAngle(text, TypedEditorRules::IsAngleDms());
}

ZendalDataGuid ZendalEditingAngle::keypadId() const {
    return ZendalDataGuid(L"3FA6BE40-C5CF-41C0-8C83-6387F1300078");
}

bool ZendalEditingAngle::isAngleEditor() const {
    return true;
}

std::wstring ZendalEditingAngle::valueError() const {
    return m_conversion.error();
}
