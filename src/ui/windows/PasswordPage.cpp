/*
 * Nests plain windows into a centred form and answers the events of its buttons. The message band
 * and the column hang on each other by anchors, and inside the column each row hangs on the one
 * above, so a window goes in only after its anchor exists. "Done" and "MeasEnter" run the page's
 * check on the spot, "Logout" is queued on the product, and the rest falls through to LoginPage.
 */
#include "PasswordPage.h"

#include "FormKeypad.h"
#include "LayoutCodes.h"
#include "OSMainAccess.h"
#include "RequestRedraw.h"
#include "TarvishProduct.h"
#include "ZendalLayoutButton.h"

int PasswordPage::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                              std::wstring text3, std::wstring text4, std::wstring text5) {
    if (code == LayoutCode::kEvent) {
        const std::wstring& id = key.text();
        if (id == L"Done" || id == L"MeasEnter") {
            check();
            return LayoutCode::kEventNotHandled;
        }
        if (id == L"Logout") {
            TarvishProduct::instance().postMessage(ZendalDataGuid(L"StartupLogin"), LayoutCode::kEvent, {}, {}, {},
                                                   {}, {});
            return LayoutCode::kEventNotHandled;
        }
    }
    return LoginPage::handleEvent(key, code, text1, text2, text3, text4, text5);
}

ZendalLayoutWindow& PasswordPage::buildForm(const Window& firstRow, const SmartCountedPtr<ZendalData>& secondValue,
                                            const SmartCountedPtr<ZendalEditing>& secondEditor) {
    setBackgroundColour(kPageColour);
    RequestRedraw();
    const Window frame = plainWindow(width(), height());
    const Window body = plainWindow(600, 490);
    const Window band = plainWindow(220, 80);
    band->setAnchor(nullptr, kPlaceTopLeft);
    body->addChild(band);
    const Window column = plainWindow(220, 490);
    paintAsColumn(*column);
    column->setAnchor(band.get(), kPlaceBelow);
    body->addChild(column);

    firstRow->setAnchor(nullptr, kPlaceTopLeft);
    column->addChild(firstRow);
    const Window second = passwordBox(L"ConfirmPassword2", kRowWidth, secondValue, secondEditor);
    second->setAnchor(firstRow.get(), kPlaceBelow);
    column->addChild(second);
    addKeypadAndDone(*column, second.get(), second->width(), 0);

    // The body's first size, 600 by 490, is replaced by the extent of the filled column before
    // addCentredFrame gets it: a column at x 0 and 220 wide gives 219.
    body->setSize(column->x() + column->width() - 1, column->y() + column->height() - 1);
    frame->addChild(body);
    addCentredFrame(frame, *body);
    return *band;
}
