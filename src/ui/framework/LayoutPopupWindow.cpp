/*
 * Answers the popup identity query by comparing the asked key with the popup's own id. The
 * comparison is a static function taking the id as an argument, so LayoutToolbarSubgroup can apply
 * the same rule without being a popup.
 */
#include "LayoutPopupWindow.h"

#include "LayoutCodes.h"

LayoutPopupWindow::LayoutPopupWindow(const ZendalDataGuid& id, int x, int y, int width, int height)
    : ZendalLayoutRoundedWindow(x, y, width, height, kCornerDiameter), m_popupId(id) {}

LayoutPopupWindow::~LayoutPopupWindow() = default;

int LayoutPopupWindow::handleQuery(const ZendalDataGuid& key, int code, std::wstring, std::wstring,
                                   std::wstring, std::wstring, std::wstring) {
    return answerIdentityQuery(m_popupId, key, code);
}

int LayoutPopupWindow::answerIdentityQuery(const ZendalDataGuid& ownId, const ZendalDataGuid& key, int code) {
    if (code != LayoutCode::kPopupIdentityQuery)
        return LayoutCode::kQueryNotHandled;
    return key == ownId ? LayoutCode::kQueryYes : LayoutCode::kQueryNo;
}
