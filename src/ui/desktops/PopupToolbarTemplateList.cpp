/*
 * Passes its place and size to LayoutBreakoutWindow with kSlideFromAbove and adds no children.
 */
#include "PopupToolbarTemplateList.h"

PopupToolbarTemplateList::PopupToolbarTemplateList(const ZendalDataGuid& id, int x, int y, int width,
                                                   int height)
    : LayoutBreakoutWindow(id, x, y, width, height, kSlideFromAbove) {}

PopupToolbarTemplateList::~PopupToolbarTemplateList() = default;
