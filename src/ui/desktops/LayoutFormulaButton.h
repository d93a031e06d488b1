#pragma once

#include "FormulaKeyButtons.h"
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

// The main screen's key maker of the formula pages: each key a formula button with its picture, no gaps,
// no hover tooltip, black text in "Segoe UI Semibold" 20, its caption over a text key's picture.
class LayoutFormulaKeyButtons : public FormulaKeyButtons {
public:
    KvTestStep::Page makeKey(const wchar_t* key, std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height, std::int32_t picture, bool textKey) override;
};
