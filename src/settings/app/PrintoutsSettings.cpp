/*
 * Defines the fields of the printout record with their defaults, and updates a record read from a
 * settings file. The constructor serves new records; a loaded one starts without fields and gets
 * its missing later ones in afterLoad. The field settings in both places must stay alike, or new
 * and updated records would differ.
 */
#include "PrintoutsSettings.h"

namespace {

// Shared by the constructor and afterLoad. The first entry doubles as the mark by which afterLoad
// recognises an older record.
const wchar_t* const kLaterCustomTexts[] = {L"PrintoutCustom5-zodi", L"PrintoutCustom6-zodi",
                                            L"PrintoutCustom7-zodi"};

const wchar_t* const kAllCustomTexts[] = {
    L"PrintCustom1",         L"PrintCustom2",         L"PrintoutCustom3-zodi", L"PrintoutCustom4-zodi",
    L"PrintoutCustom5-zodi", L"PrintoutCustom6-zodi", L"PrintoutCustom7-zodi"};

const wchar_t* const kPrinterName = L"PrinterName";

} // namespace

PrintoutsSettings::PrintoutsSettings(const ZendalDataGuid& key) {
    addField(L"cId", key.toWideString(), 0);
    addField(L"PrintReportHeader", L"Yes", 5, kYesNoListId);
    addField(L"PrintColumnHeader", L"Yes", 5, kYesNoListId);
    addField(L"PrintGridLines", L"Yes", 5, kYesNoListId);
    addField(L"PrintPartName", L"PrintNo", 0, kPlacementListId);
    addField(L"PrintBitmapHeader", L"PrintCenter", 5, kPlacementListId);
    addField(L"PrintBitmapFooter", L"PrintNo", 5, kPlacementListId);
    addField(L"PrintUserName", L"PrintLeft", 5, kPlacementListId);
    addField(L"PrintDateTime", L"PrintRight", 5, kPlacementListId);
    addField(L"PrintPartViewWithData", L"PrintNo", 0, L"ListIdTopBottomNo");
    addField(L"PrintPageNumber-zodi", L"Yes", 5, kYesNoListId);
    addField(L"PrintPartViewHeight", L"PrintPartView100", 0, L"ListIdPartViewHeight");
    addField(L"PrintCustom1", L"", 16, kCustomTextMaxLen, 0, 0);
    addField(L"PrintCustom2", L"", 16, kCustomTextMaxLen, 0, 0);
    addField(L"PrintoutCustom3-zodi", L"", 16, kCustomTextMaxLen, 0, 0);
    for (const wchar_t* const key : kLaterCustomTexts)
        addField(key, L"", 16, kCustomTextMaxLen, 0, 0);
    // Added outside the loop because its place is after the seventh text, not between the third
    // and the fifth.
    addField(L"PrintoutCustom4-zodi", L"", 16, kCustomTextMaxLen, 0, 0);
    addField(kPrinterName, kDefaultPrinter, 5, kPrinterListId);
}

void PrintoutsSettings::afterLoad() {
    if (!holdsField(kLaterCustomTexts[0])) {
        for (const wchar_t* const key : kLaterCustomTexts)
            addField(key, L"", 16, kCustomTextMaxLen, 0, 0);
    }
    // This runs after the later texts are added, because atKey needs each of the seven fields to
    // be there. A stored maximum of 40, for example, becomes 80.
    for (const wchar_t* const key : kAllCustomTexts)
        atKey(key)->setMaxLen(kCustomTextMaxLen);
    if (!holdsField(kPrinterName))
        addField(kPrinterName, kDefaultPrinter, 5, kPrinterListId);
}
