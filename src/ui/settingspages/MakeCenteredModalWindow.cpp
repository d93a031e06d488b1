/*
 * Centres a popup's content in an area and wraps it in a modal window with room for a shadow.
 */
#include "MakeCenteredModalWindow.h"

#include "NimbralOSColor.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

SmartCountedPtr<LayoutModalWindow> MakeCenteredModalWindow(SmartCountedPtr<ZendalLayoutWindow> content,
                                                           int areaWidth, int areaHeight, bool modal,
                                                           bool closesOnOutsideInput) {
    if (!content)
        ThrowNullCountedPointer("operator->() NULL PTR", 56, typeid(ZendalLayoutWindow).name());
    const int width = content->width();
    const int height = content->height();
    // In an area 800 wide, content 300 wide starts at 250; content 900 wide would give -50, which
    // becomes 0.
    const int x = std::max(0, (areaWidth - width) / 2);
    const int y = std::max(0, (areaHeight - height) / 2);
    content->setBorderColour(NimbralOSColor{0, 0, 0});
    // The shadow is added to the size but not counted in the centring. Width and height were read
    // earlier because content is moved from here.
    return SmartCountedPtr<LayoutModalWindow>(
        new LayoutModalWindow(x, y, width + LayoutModalWindow::kShadowSize, height + LayoutModalWindow::kShadowSize,
                              20, std::move(content), modal, closesOnOutsideInput));
}
