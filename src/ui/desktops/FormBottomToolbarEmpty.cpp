/*
 * Defines a toolbar window without a build of its own; createInstance returns a new,
 * default-constructed one.
 */
#include "FormBottomToolbarEmpty.h"

#include <utility>

FormBottomToolbarEmpty::FormBottomToolbarEmpty(int x, int y, int width, int height, std::wstring name)
    : ZendalLayoutWindow(x, y, width, height, std::move(name)) {}

FormBottomToolbarEmpty::~FormBottomToolbarEmpty() = default;

ZendalLayoutWindow::Window FormBottomToolbarEmpty::createInstance() {
    return Window(new FormBottomToolbarEmpty());
}
