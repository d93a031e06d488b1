/*
 * Decides which file commands suit the coordinator's mode and view and the current test, then has
 * AddPopupColumn build them with white captions. Page set-up, logout and exit are made in every
 * case.
 */
#include "PopupToolbarFile.h"

#include "Coordinator.h"
#include "CoordinatorHost.h"
#include "J4VerticalBottomToolbar.h"
#include "KvTest.h"
#include "PopupToolbarButtons.h"

PopupToolbarFile::PopupToolbarFile(const ZendalDataGuid& id, int x, int y, int width, int height)
    : LayoutBreakoutWindow(id, x, y, width, height, kSlideFromAbove) {
    const Coordinator& coordinator = Coordinator::instance();
    const std::wstring& mode = coordinator.mode().text();
    // The test pointer is checked before the run count, so without a test the count is not asked
    // for.
    const bool printable = (mode == Coordinator::kModeBigDataView || mode == Coordinator::kModeBigGraph ||
                            mode == Coordinator::kModeNormal) &&
                           gKvTestPtr && CoordinatorHost::current().runRowCount() >= 1;
    // Without a test the set-up button depends on view and mode alone; the null check comes first
    // because the name is read through the pointer.
    const bool setup = coordinator.view().text() == L"Zodi-TestsView" &&
                       mode != Coordinator::kModeTestsSteps &&
                       (!gKvTestPtr || !J4VerticalBottomToolbar::nameHidesDone(gKvTestPtr->testName()));
    const PopupButton buttons[] = {
        {L"Print", 217, printable}, {L"SetupDesktop", 215, setup}, {L"PageSetup", 617, true},
        {L"Logout", 210, true},     {L"Exit", 207, true},
    };
    AddPopupColumn(*this, buttons, 64, 64, true);
}

PopupToolbarFile::~PopupToolbarFile() = default;
