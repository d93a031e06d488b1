/*
 * Adds sign handling to the quantity editors. The form's AutoSign variant decides whether a typed
 * character may get an automatic sign and whether modes 4 and 5 count, while m_signMode holds the
 * mode in force. resetEditing clears m_autoSignDone, which textForCharacter hands to the shared
 * sign rule.
 */
#include "ZendalEditingSigned.h"

#include "TypedEditorRules.h"

#include <cmath>

namespace {

// The factory sets no sign mode for this load kind.
constexpr int kKindWithoutSignMode = 23;

} // namespace

ZendalEditingSigned::ZendalEditingSigned(const ZendalDataGuid& key, const TypedEditorForm& form)
    : ZendalEditingQuantity(key, form) {}

void ZendalEditingSigned::resetEditing() {
    ZendalEditingQuantity::resetEditing();
    m_autoSignDone = false;
}

std::wstring ZendalEditingSigned::textForCharacter(char16_t character) const {
    using AutoSign = TypedEditorForm::AutoSign;
    const AutoSign variant = form().autoSign;
    if (variant == AutoSign::None)
        return ZendalEditingQuantity::textForCharacter(character);
    // The two flags passed below follow from the variant: AllModes gives true and false,
    // AllModesPercentAlone gives true and true, and ModesOneTwoPercentAlone gives false and true.
    const bool percentAlone =
        variant == AutoSign::ModesOneTwoPercentAlone || variant == AutoSign::AllModesPercentAlone;
    return TypedEditorRules::AutoSignText(character, signAllowed(), m_signMode,
                                          {handlesModesFourAndFive(), percentAlone}, m_autoSignDone);
}

// Kind 23 answers false even if its variant handles modes 4 and 5. shownNumber does not look at
// the kind, so a mode set on such an editor would still change the number shown.
bool ZendalEditingSigned::appliesSignMode() const {
    return handlesModesFourAndFive() && kind() != kKindWithoutSignMode;
}

// Changes the sign for display only. Mode 4 shows -2.5 as 2.5; mode 5 shows 2.5 as -2.5 and leaves
// -2.5 alone, because fabs comes before the negation.
double ZendalEditingSigned::shownNumber(double stored) const {
    if (!handlesModesFourAndFive())
        return stored;
    if (m_signMode == 4)
        return std::fabs(stored);
    if (m_signMode == 5)
        return -std::fabs(stored);
    return stored;
}

bool ZendalEditingSigned::handlesModesFourAndFive() const {
    using AutoSign = TypedEditorForm::AutoSign;
    return form().autoSign == AutoSign::AllModes || form().autoSign == AutoSign::AllModesPercentAlone;
}
