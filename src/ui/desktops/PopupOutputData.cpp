/*
 * Turns the main screen's present state into a column of output buttons. The centre mode, the
 * number of runs, the number of selected runs and one ini option each become a flag, and
 * AddPopupColumn builds only the table entries whose flag holds. All of it is read once in the
 * constructor, so an open popup does not follow a later change of mode or selection.
 */
#include "PopupOutputData.h"

#include "CoordinatorHost.h"
#include "DesktopManager.h"
#include "IniSettings.h"
#include "PopupToolbarButtons.h"
#include "RunViewsAccess.h"

PopupOutputData::PopupOutputData(const ZendalDataGuid& id, int x, int y, int width, int height)
    : LayoutBreakoutWindow(id, x, y, width, height, kSlideFromAbove) {
    const bool data = DesktopManager::isBigCenterModeDataView() ||
                      DesktopManager::isBigCenterModeGraphAndDataView() ||
                      DesktopManager::isBigCenterModeGraphAndDataAndSigmaView();
    const bool graph = DesktopManager::isBigCenterModeGraphsView() ||
                       DesktopManager::isBigCenterModeGraphAndSigmaView() ||
                       DesktopManager::isBigCenterModeGraphAndDataView() ||
                       DesktopManager::isBigCenterModeGraphAndDataAndSigmaView();
    const bool hasRuns = CoordinatorHost::current().runRowCount() >= 1;
    const int selected = RunViewsAccess::current().countSelectedRuns();
    const bool xml = ReadIniInt(IniFileName, L"Options", L"isExportXml", L"0") == 1;
    // With three runs, two of them selected, in the graph-and-data mode and without the XML
    // option, this makes CSV, copy, bitmap and archive; raw data needs exactly one selected run.
    const PopupButton buttons[] = {
        {L"TbCSV", 0, data && hasRuns},           {L"TbXML", 0, data && hasRuns && xml},
        {L"TbCopy", 595, data && selected >= 1},  {L"ExportImageFileTypeBitmap", 0, graph && selected >= 1},
        {L"TbExportRawData", 594, selected == 1}, {L"ArchiveTestAndRun", 0, true},
    };
    AddPopupColumn(*this, buttons, 64, 70, false);
}

PopupOutputData::~PopupOutputData() = default;
