#pragma once

#include "ZendalLayoutButton.h"

// The button that shows a formula and opens the formula editor (the definition view's formula section,
// the calc step's and the if step's condition editors). Its activation posts "SetFormulaFocus" before
// the button's own event, so the editor takes the focus first. GUI thread only.
class LayoutFormulaButton : public ZendalLayoutButton {
public:
    LayoutFormulaButton(const ZendalDataGuid& id, int x, int y, int width, int height, Icon icon,
                        int style = kStylePlain);
    ~LayoutFormulaButton() override;

    void activate(const ZendalLayoutEvent& event, int* closeFlag) override;
};
