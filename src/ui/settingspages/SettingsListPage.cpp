/*
 * Creates and styles a list window over a view and gives it to the page as a child, returning a
 * second counted reference to the same window.
 */
#include "SettingsListPage.h"

namespace Vantrel::SettingsPages {

SmartCountedPtr<ZendalLayoutListWindow> AddSettingsListWindow(ZendalLayoutWindow& page, ZendalListView& view,
                                                              int width) {
    // A page 300 high gets a list 280 high.
    const SmartCountedPtr<ZendalLayoutListWindow> list(
        new ZendalLayoutListWindow(10, 10, width, page.height() - 20, &view));
    list->setTextStyle(EntryButtonTextStyle());
    list->setBorderColour(NimbralOSColor{0, 0, 0, 0, false});
    list->setBackgroundColour(NimbralOSColor{255, 255, 255, 0, false});
    page.addChild(SmartCountedPtr<ZendalLayoutWindow>(list));
    return list;
}

} // namespace Vantrel::SettingsPages
