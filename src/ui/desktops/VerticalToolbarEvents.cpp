/*
 * Rebuilds a toolbar on one message code, clearing its old children before build adds new ones,
 * then passes the message on.
 */
#include "VerticalToolbarEvents.h"

#include "LayoutToolbarSubgroup.h"
#include "ZendalLayoutWindow.h"

int HandleVerticalToolbarEvent(ZendalLayoutWindow& toolbar, const ZendalDataGuid& key, int code,
                               std::wstring text1, std::wstring text2, std::wstring text3, std::wstring text4,
                               std::wstring text5) {
    if (code == LayoutToolbarSubgroup::kRebuildCode) {
        toolbar.markChildrenForRemoval();
        toolbar.updateFrame();
        toolbar.build();
    }
    // The qualified name bypasses virtual dispatch, so an override that calls this function is not
    // entered again.
    return toolbar.ZendalLayoutWindow::handleEvent(key, code, text1, text2, text3, text4, text5);
}
