/*
 * Sets up a plain rounded mode button that posts no event of its own and borrows the static
 * bracket painting of LayoutScopeUnitsDisplay.
 */
#include "LayoutSimpleComboBox.h"

#include "LayoutScopeUnitsDisplay.h"

LayoutSimpleComboBox::LayoutSimpleComboBox(const ZendalDataGuid& id, int x, int y, int width, int height,
                                           ZendalDataGuid* currentKey)
    : LayoutModeButtonRounded(id, x, y, width, height, currentKey, kStylePlain, false) {}

LayoutSimpleComboBox::~LayoutSimpleComboBox() = default;

void LayoutSimpleComboBox::paintBorder(DeviceContext dc) {
    LayoutScopeUnitsDisplay::paintBrackets(*this, dc);
}
