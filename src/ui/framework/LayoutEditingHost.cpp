/*
 * Connects the editors to the window framework by forwarding their requests to whichever host and
 * colour catalogue are current at the time of the call. The one state it keeps is the device
 * context last handed over.
 */
#include "LayoutEditingHost.h"

#include "ColorCatalogSource.h"
#include "LayoutHost.h"
#include "NimbralOSDeviceContext.h"

#include <utility>

void LayoutEditingHost::postMessage(const ZendalDataGuid& id, int code, std::wstring text1,
                                    std::wstring text2, std::wstring text3, std::wstring text4,
                                    std::wstring text5) {
    LayoutHost::current().postMessage(id, code, std::move(text1), std::move(text2), std::move(text3),
                                      std::move(text4), std::move(text5));
}

LayoutEditingHost::DeviceContext LayoutEditingHost::deviceContext() const {
    if (m_handedOver)
        return m_handedOver;
    return LayoutHost::current().deviceContext();
}

// The context stays in use until another replaces it; handing over an empty one brings back the
// product's.
void LayoutEditingHost::setDeviceContext(DeviceContext dc) {
    m_handedOver = std::move(dc);
}

NimbralOSColor LayoutEditingHost::colourOf(const ZendalDataGuid& key) const {
    return ColorCatalogSource::current().colourOf(key);
}

void LayoutEditingHost::installForEditors() {
    // Made once and never deleted, so repeated calls install the same object and the editors'
    // pointer stays valid.
    static LayoutEditingHost* const host = new LayoutEditingHost();
    EditingHost::install(host);
}

EditingEvent LayoutEditingHost::editingEvent(const ZendalLayoutEvent& event) {
    EditingEvent result;
    result.kind = event.kind();
    result.x = event.x();
    result.y = event.y();
    result.keyCode = event.keyCode();
    result.character = event.character();
    return result;
}
