/*
 * Shows the statistics rows in a child list window that fills the view. build() creates the list
 * over the shared statistics view, painting refreshes the figures behind it, and a scroll event is
 * passed on to the list. The list is reached through a plain pointer that is null until build()
 * has run.
 */
#include "FormSigmaDataView.h"

#include "DesktopListManager.h"
#include "KvTest.h"
#include "LayoutCodes.h"
#include "OSMainAccess.h"
#include "RunViewsAccess.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalLayoutListWindow.h"

FormSigmaDataView::FormSigmaDataView(int x, int y, int width, int height)
    : ZendalLayoutWindow(x, y, width, height, L"Unknown") {}

FormSigmaDataView::~FormSigmaDataView() = default;

void FormSigmaDataView::build() {
    const SmartCountedPtr<ZendalLayoutListWindow> list(
        new ZendalLayoutListWindow(0, 0, width(), height() + 1, &RunViewsAccess::current().statisticsListView()));
    list->setTextStyle(OSMainAccess::current()->newTextStyle(L"Segoe UI Semibold",
                                                             DesktopListManager::instance().listTextSize(), 0));
    list->setBackgroundColour(NimbralOSColor{255, 255, 255});
    addChild(Window(list));
    // The pointer stays usable because the child added above keeps the list alive; removing the
    // children would leave it dangling.
    m_listWindow = list.get();
}

void FormSigmaDataView::paintContent(DeviceContext) {
    // Evaluated left to right, so the data step is looked up only on an existing test; if a
    // condition fails, this view leaves the statistics untouched.
    if (RunViewsAccess::current().runListView().rowCount() >= 1 && gKvTestPtr && gKvTestPtr->findDataStep())
        gKvTestPtr->buildStatistics();
}

int FormSigmaDataView::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                                   std::wstring text3, std::wstring text4, std::wstring text5) {
    if (code != LayoutCode::kEvent || key.text() != L"VerScrollSetLevel")
        return ZendalLayoutWindow::handleEvent(key, code, text1, text2, text3, text4, text5);
    if (m_listWindow)
        m_listWindow->setScrollPosition(ZendalDataUnicodeString(text1).toInt());
    return LayoutCode::kEventHandledUsual;
}

ZendalLayoutWindow::Window FormSigmaDataView::createInstance() {
    // The copy takes over position and size only; it has no list until its own build() runs.
    return Window(new FormSigmaDataView(x(), y(), width(), height()));
}
