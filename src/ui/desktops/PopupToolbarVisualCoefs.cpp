/*
 * Passes its place and size to LayoutBreakoutWindow with direction 1 and adds no children.
 */
#include "PopupToolbarVisualCoefs.h"

PopupToolbarVisualCoefs::PopupToolbarVisualCoefs(const ZendalDataGuid& id, int x, int y, int width,
                                                 int height)
    : LayoutBreakoutWindow(id, x, y, width, height, 1) {}

PopupToolbarVisualCoefs::~PopupToolbarVisualCoefs() = default;
