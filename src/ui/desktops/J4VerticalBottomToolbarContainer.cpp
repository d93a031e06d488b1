/*
 * Wraps the bottom toolbar in a group whose only behaviour of its own is the route its messages
 * take.
 */
#include "J4VerticalBottomToolbarContainer.h"

J4VerticalBottomToolbarContainer::J4VerticalBottomToolbarContainer() = default;

J4VerticalBottomToolbarContainer::J4VerticalBottomToolbarContainer(int x, int y, int width, int height)
    : LayoutToolbarSubgroup(ZendalDataGuid(L"UnknownId"), x, y, width, height) {
    setName(L"");
}

J4VerticalBottomToolbarContainer::~J4VerticalBottomToolbarContainer() = default;

int J4VerticalBottomToolbarContainer::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1,
                                                  std::wstring text2, std::wstring text3, std::wstring text4,
                                                  std::wstring text5) {
    // Calls ZendalLayoutWindow's version by name and so steps over LayoutToolbarSubgroup: whatever
    // that class might do with a message does not happen here.
    return ZendalLayoutWindow::handleEvent(key, code, text1, text2, text3, text4, text5);
}

ZendalLayoutWindow::Window J4VerticalBottomToolbarContainer::createInstance() {
    return Window(new J4VerticalBottomToolbarContainer());
}
