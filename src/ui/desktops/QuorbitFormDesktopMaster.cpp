/*
 * Provides a window that adds no children of its own: build() only requests a repaint, and
 * createInstance() hands out a fresh default-constructed page.
 */
#include "QuorbitFormDesktopMaster.h"

#include "RequestRedraw.h"

#include <utility>

QuorbitFormDesktopMaster::QuorbitFormDesktopMaster(int x, int y, int width, int height, std::wstring name)
    : ZendalLayoutWindow(x, y, width, height, std::move(name)) {}

QuorbitFormDesktopMaster::~QuorbitFormDesktopMaster() = default;

void QuorbitFormDesktopMaster::build() {
    RequestRedraw();
}

ZendalLayoutWindow::Window QuorbitFormDesktopMaster::createInstance() {
    return Window(new QuorbitFormDesktopMaster());
}
