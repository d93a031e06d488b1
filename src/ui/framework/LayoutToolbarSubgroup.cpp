/*
 * Draws a clipped strip of buttons and replaces them when a rebuild event arrives. The
 * constructors do not call buildButtons, so a group starts empty until its owner or such an event
 * fills it. Identity queries follow the popup rule, applied to the group's id.
 */
#include "LayoutToolbarSubgroup.h"

#include "ColorCatalogSource.h"
#include "FrameworkAppSettings.h"
#include "LayoutCodes.h"
#include "LayoutPopupWindow.h"
#include "NimbralOSDeviceContext.h"

namespace {

// Code and key are judged together: kRebuildCode counts with any key, while each results mode name
// counts only under its own code, so ResultsModeMeasuring2 sent as kEvent does not rebuild.
bool IsRebuildEvent(const ZendalDataGuid& key, int code) {
    if (code == LayoutToolbarSubgroup::kRebuildCode)
        return true;
    if (code == LayoutCode::kEvent)
        return key.text() == L"ResultsModeMeasuring1";
    if (code == LayoutToolbarSubgroup::kResultsModeCode)
        return key.text() == L"ResultsModeNotMeasuring" || key.text() == L"ResultsModeMeasuring2";
    return false;
}

} // namespace

LayoutToolbarSubgroup::LayoutToolbarSubgroup() : ZendalLayoutWindow(0, 0, 0, 0, L"Unknown") {}

LayoutToolbarSubgroup::LayoutToolbarSubgroup(const ZendalDataGuid& id, int x, int y, int width, int height)
    : ZendalLayoutWindow(x, y, width, height, L"Unknown"), m_groupId(id) {}

LayoutToolbarSubgroup::~LayoutToolbarSubgroup() = default;

void PaintToolbarBackground(NimbralOSDeviceContext& dc, int width, int height, NimbralOSColor background) {
    if (FrameworkAppSettings::current().isFlatTheme()) {
        dc.fillRect(0, 0, width, height, ColorCatalogSource::current().themeColor());
        return;
    }
    dc.fillToolbarBand(0, 0, width, height, background);
}

void LayoutToolbarSubgroup::paintBackground(DeviceContext dc) {
    PaintToolbarBackground(*dc, width(), height(), backgroundColour());
}

void LayoutToolbarSubgroup::paintChildren(DeviceContext dc) {
    dc->saveClip();
    // Keeps children that reach past the group's edges from painting over its neighbours.
    dc->clipToRect(0, 0, width(), height());
    ZendalLayoutWindow::paintChildren(dc);
    dc->clearClip();
    dc->restoreClip();
}

int LayoutToolbarSubgroup::handleQuery(const ZendalDataGuid& key, int code, std::wstring, std::wstring,
                                       std::wstring, std::wstring, std::wstring) {
    return LayoutPopupWindow::answerIdentityQuery(m_groupId, key, code);
}

int LayoutToolbarSubgroup::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1,
                                       std::wstring text2, std::wstring text3, std::wstring text4,
                                       std::wstring text5) {
    if (!IsRebuildEvent(key, code))
        return ZendalLayoutWindow::handleEvent(key, code, text1, text2, text3, text4, text5);
    // The old buttons are marked before buildButtons adds new ones, so that the marking cannot
    // catch the new ones.
    markChildrenForRemoval();
    updateFrame();
    buildButtons();
    // Rebuild events bypass the base handler and are reported as not handled, although the group
    // has acted on them.
    return LayoutCode::kEventNotHandled;
}

void LayoutToolbarSubgroup::buildButtons() {}
