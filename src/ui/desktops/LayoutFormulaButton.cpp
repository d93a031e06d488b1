#include "LayoutFormulaButton.h"

#include "LayoutCodes.h"
#include "LayoutHost.h"

LayoutFormulaButton::LayoutFormulaButton(const ZendalDataGuid& id, int x, int y, int width, int height,
                                         Icon icon, int style)
    : ZendalLayoutButton(id, x, y, width, height, std::move(icon), style) {}

LayoutFormulaButton::~LayoutFormulaButton() = default;

void LayoutFormulaButton::activate(const ZendalLayoutEvent& event, int* closeFlag) {
    // Into the queue the button's own event goes, so the order holds.
    LayoutHost::current().postMessage(ZendalDataGuid(L"SetFormulaFocus"), LayoutCode::kEvent, {}, {}, {}, {},
                                      {});
    ZendalLayoutButton::activate(event, closeFlag);
}
