/*
 * Draws the ordinary button and then a status dot on top, asking the session for the user's name
 * and login at each use, so no login state is stored here.
 */
#include "LayoutUserButton.h"

#include "FrameworkLayoutSession.h"
#include "NimbralOSDeviceContext.h"

LayoutUserButton::LayoutUserButton(const ZendalDataGuid& id, int x, int y, int width, int height,
                                   const ZendalDataGuid& userKey)
    : ZendalLayoutButton(id, x, y, width, height, kStyleShaded), m_userKey(userKey) {}

LayoutUserButton::~LayoutUserButton() = default;

void LayoutUserButton::paintContent(DeviceContext dc) {
    ZendalLayoutButton::paintContent(dc);
    const ZendalDataGuid loggedIn = FrameworkLayoutSession::current().loggedInUserKey();
    // Without the empty check, a button whose user key is empty would turn green while the session
    // reports no user.
    const bool active = !loggedIn.text().empty() && loggedIn == m_userKey;
    dc->fillCircleSmooth(
        10, 10, 7, active ? NimbralOSColor{0, 255, 0, 0, false} : NimbralOSColor{196, 196, 196, 0, false});
}

std::wstring LayoutUserButton::captionText() const {
    return FrameworkLayoutSession::current().userDisplayName(m_userKey);
}
