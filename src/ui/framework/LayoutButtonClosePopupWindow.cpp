/*
 * Turns a press into a message and a request to close the popup. With a command text the button
 * posts it under its own id; without one the base button handles the press.
 */
#include "LayoutButtonClosePopupWindow.h"

#include "LayoutCodes.h"
#include "LayoutHost.h"

LayoutButtonClosePopupWindow::LayoutButtonClosePopupWindow(const ZendalDataGuid& eventKey, int x, int y,
                                                           int width, int height)
    : ZendalLayoutButton(eventKey, x, y, width, height, kStylePlain) {}

LayoutButtonClosePopupWindow::LayoutButtonClosePopupWindow(const ZendalDataGuid& eventKey, int x, int y,
                                                           int width, int height, Icon image)
    : ZendalLayoutButton(eventKey, x, y, width, height, std::move(image), kStylePlain) {}

LayoutButtonClosePopupWindow::~LayoutButtonClosePopupWindow() = default;

void LayoutButtonClosePopupWindow::activate(const ZendalLayoutEvent& event, int* closeFlag) {
    if (!m_commandText.empty())
        LayoutHost::current().postMessage(eventId(), LayoutCode::kEvent, m_commandText, {}, {}, {}, {});
    else
        ZendalLayoutButton::activate(event, closeFlag);
    // Set after the base call, so the popup closes whatever the base left in the flag.
    if (closeFlag)
        *closeFlag = 1;
}

// Caption and posted text are one string, so rewording the caption also changes what receivers
// get.
std::wstring LayoutButtonClosePopupWindow::captionText() const {
    if (!m_commandText.empty())
        return m_commandText;
    return ZendalLayoutButton::captionText();
}
