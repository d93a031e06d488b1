/*
 * Fills a new desktop record from one table. The keyed constructor adds the record's id and then
 * walks kFields from top to bottom, so fields are added in table order, and each row becomes one
 * addField call whose form depends on which columns the row fills in. DesktopManager completes a
 * loaded record from the defaults, so a row added here also reaches settings files that lack it.
 */
#include "DesktopSettings.h"

namespace {

constexpr std::int32_t kHidden = 0;
// A row can name a choice list and still be kHidden; the control type and the list are independent
// columns.
constexpr std::int32_t kChoice = 5;

struct FieldDefault {
    const wchar_t* key;
    const wchar_t* value;
    std::int32_t controlType;
    const wchar_t* listId;   // null: no choice list
    // Stays 0 in the rows that give four values. The constructor tests it before listId, so a row
    // with both a length and a list would become an edit box and its list would be ignored.
    std::int32_t maxLen = 0; // not 0: an edit box of this length and text type
    std::int32_t textType = 0;
};

const FieldDefault kFields[] = {
    {L"DesktopMeasureView", L"DesktopListRightSide", kHidden, DesktopSettings::kDesktopSidesList},
    {L"DesktopPartView", L"DesktopListNo", kHidden, nullptr},
    {L"DesktopSPCView", L"DesktopListNo", kHidden, nullptr},
    {L"DesktopFeatureList", L"DesktopListRightSide", kHidden, DesktopSettings::kDesktopSidesList},
    {L"DesktopDataView", L"DesktopDVNo", kHidden, nullptr},
    {L"DesktopLockWindows", L"No", kHidden, DesktopSettings::kYesNoList},
    {L"DisplayInchMMButton", L"No", kHidden, L"ListIdExtra"},
    {L"DisplaySystemOfUnitsButton", L"No", kChoice, L"ListIdExtra"},
    {L"LoadButton", L"No", kHidden, L"ListIdExtra"},
    {L"DisplayWeight", L"No", kHidden, L"ListIdExtra"},
    {L"DisplayDMSDDButton", L"No", kHidden, L"ListIdDesktopOrExtra"},
    {L"DisplayCartPolarButton", L"No", kHidden, L"ListIdDesktopOrExtra"},
    {L"DisplayKeyboard", L"No", kHidden, L"ListIdDesktopOrExtra"},
    {L"DisplayHeightButton", L"Desktop", kChoice, L"ListIdDesktopOrExtra"},
    {L"DisplayLogo", L"No", kHidden, DesktopSettings::kYesNoList},
    {L"DisplayRef-zodi", L"No", kHidden, nullptr},
    {L"DesktopWidth", L"1024", kHidden, nullptr},
    {L"DesktopHeight", L"1024", kHidden, nullptr},
    // Not one of the list's choices; the Home command posts it as it is.
    {L"HomeScreen", L"DroView", kHidden, L"ListIdHomeScreen"},
    {L"UIListItemHeight", L"UIHeightVeryLarge", kHidden, L"ListIdUIHeight"},
    {L"ShutdownOnExit", L"No", kChoice, DesktopSettings::kYesNoList},
    {L"ShowTitleBar", L"No", kHidden, DesktopSettings::kYesNoList},
    {L"SwitchToHome", L"0.020", kHidden, nullptr, 10, 2},
    {L"ExDistanceCal", L"No", kHidden, L"ListIdDesktopOrExtra"},
    {L"Send", L"No", kHidden, L"ListIdDesktopOrExtra"},
    {L"DesktopLeftRowWidth", L"300", kHidden, nullptr},
    {L"DesktopRightRowWidth", L"200", kHidden, nullptr},
    {L"DesktopMeasureViewColumnHeight", L"-1", kHidden, nullptr},
    {L"DesktopGraphViewHeight", L"400", kHidden, nullptr},
    {L"DesktopSigmaViewHeight", L"191", kHidden, nullptr},
    {L"DesktopDataViewColumnHeight", L"-1", kHidden, nullptr},
    {L"DesktopSPCViewColumnHeight", L"-1", kHidden, nullptr},
    {L"DesktopFeatureListColumnHeight", L"-1", kHidden, nullptr},
    {L"BigCenterMode", L"Zodi-GraphsView", kHidden, nullptr},
    {L"DesktopLeft", L"0", kHidden, nullptr},
    {L"DesktopTop", L"0", kHidden, nullptr},
    {L"CurLanguage", L"en", kHidden, nullptr},
    {L"DroHeight", L"150", kHidden, nullptr},
    {L"ExportImageFileType", L"ExportImageFileTypeBitmap", kHidden, L"ListIdExportImageTypes"},
};

} // namespace

DesktopSettings::DesktopSettings(const ZendalDataGuid& key) {
    addField(L"cId", key.toWideString(), kHidden);
    for (const FieldDefault& field : kFields) {
        // SwitchToHome carries 10 and 2, so it is added with length 10, text type 2 and the text
        // 0.020. DesktopLockWindows has no length and gets its yes/no list. DesktopWidth has
        // neither and is added with just its text 1024 and its control type.
        if (field.maxLen != 0)
            addField(field.key, field.value, field.controlType, field.maxLen, field.textType, 0);
        else if (field.listId)
            addField(field.key, field.value, field.controlType, field.listId);
        else
            addField(field.key, field.value, field.controlType);
    }
}
