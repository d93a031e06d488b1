/*
 * Extends the record page with a column of buttons, filtered by the user's rights before it is
 * laid out.
 */
#include "FormErrorCorrectionSettings.h"

#include "AccessRights.h"
#include "StandardButtons.h"

#include <vector>

void FormErrorCorrectionSettings::build() {
    QuorbitForm::build();
    // Button id and right can differ: "NLEC" is shown only to holders of "NLECSettings".
    const struct {
        const wchar_t* button;
        const wchar_t* right;
    } pages[] = {
        {L"NLEC", L"NLECSettings"},
        {L"SLEC", L"SLECSettings"},
        {L"SquarenessSettings-zodi", L"SquarenessSettings-zodi"},
    };
    std::vector<const wchar_t*> shown;
    for (const auto& page : pages)
        if (CurrentUserHasAccess(ZendalDataGuid(page.right)))
            shown.push_back(page.button);
    AddButtonColumn(*this, shown, kPlaceTopRight, kPlaceBelow);
}
