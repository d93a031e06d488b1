/*
 * Adds a focus request ahead of an ordinary button press, and makes the formula pages' keys out of
 * such buttons. Pressing a key therefore posts "SetFormulaFocus" first and then runs the plain
 * button's activation, which gets the event and close flag unchanged.
 */
#include "LayoutFormulaButton.h"

#include "LayoutCodes.h"
#include "LayoutHost.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"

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

KvTestStep::Page LayoutFormulaKeyButtons::makeKey(const wchar_t* key, std::int32_t x, std::int32_t y,
                                                  std::int32_t width, std::int32_t height, std::int32_t picture,
                                                  bool textKey) {
    const auto osMain = OSMainAccess::current();
    auto* const button = new LayoutFormulaButton(ZendalDataGuid(key), x, y, width, height,
                                                 osMain->newIcon(picture, width, height));
    // The page takes the new button over at once, before the calls that follow; the raw pointer is
    // kept just to set the button up.
    const KvTestStep::Page page(button);
    button->setGapX(0);
    button->setGapY(0);
    button->m_tooltipOnHover = false;
    // A picture key passes false here, though its text colour and style are set all the same.
    button->m_captionOverIcon = textKey;
    button->setTextColour(NimbralOSColor{0, 0, 0, 0, false});
    button->setTextStyle(osMain->newTextStyle(L"Segoe UI Semibold", 20, 0));
    return page;
}
