/*
 * Fills the pane with one list window and two scroll bars, all three working on a single list
 * model. build() chooses that model once and hands the same pointer to each of them, so a pane
 * already built stays on its table when the display format changes later. Event handling is left
 * to the base window.
 */
#include "FormDataView.h"

#include "Coordinator.h"
#include "DesktopListManager.h"
#include "OSMainAccess.h"
#include "ResultsShowTolerances.h"
#include "RunViewsAccess.h"
#include "ZendalLayoutListWindow.h"
#include "ZendalLayoutVerScroll.h"

namespace {

using NimbralOSColors::kWhite;

} // namespace

FormDataView::FormDataView(int x, int y, int width, int height)
    : ZendalLayoutWindow(x, y, width, height, L"Unknown") {}

FormDataView::~FormDataView() = default;

void FormDataView::build() {
    RunViewsAccess& views = RunViewsAccess::current();
    ZendalListView* model = &views.dataListView();
    // The tolerance rows are rebuilt before the list and the bars are constructed on them; the run
    // table is taken as it stands.
    if (ResultsShowTolerances()) {
        model = &views.toleranceListView();
        model->rebuildRows();
    }
    // The margins hold the bars: in a 500 wide pane the list is 476 wide and the vertical bar
    // covers 475 to 500.
    const SmartCountedPtr<ZendalLayoutListWindow> list(
        new ZendalLayoutListWindow(0, 0, width() - 24, height() - 26, model));
    list->setTextStyle(OSMainAccess::current()->newTextStyle(
        L"Segoe UI Semibold", DesktopListManager::instance().listTextSize(), 0));
    list->setBackgroundColour(kWhite);
    addChild(list);
    const ZendalDataGuid bar(L"SBar");
    const Window vertical(
        new ZendalLayoutVerScroll(bar, width() - 25, 0, 25, height() - 24, model, list.get(), true));
    const Window horizontal(
        new ZendalLayoutVerScroll(bar, 0, height() - 25, width() - 24, 25, model, list.get(), false));
    for (const Window& scroll : {vertical, horizontal}) {
        scroll->setBackgroundColour(kWhite);
        scroll->build();
        addChild(scroll);
    }
}

int FormDataView::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                              std::wstring text3, std::wstring text4, std::wstring text5) {
    return ZendalLayoutWindow::handleEvent(key, code, text1, text2, text3, text4, text5);
}
