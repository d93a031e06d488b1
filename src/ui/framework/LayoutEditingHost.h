#pragma once

#include "EditingEvent.h"
#include "EditingHost.h"
#include "ZendalLayoutEvent.h"

// The editors' host over the window framework: messages go to the product's queue, the device context
// is the one a multi-line editor last handed over (else the product's), colours come from the colour
// catalogue. The product installs it at start-up with installForEditors.
class LayoutEditingHost : public EditingHost {
public:
    void postMessage(const ZendalDataGuid& id, int code, std::wstring text1, std::wstring text2,
                     std::wstring text3, std::wstring text4, std::wstring text5) override;
    DeviceContext deviceContext() const override;
    void setDeviceContext(DeviceContext dc) override;
    NimbralOSColor colourOf(const ZendalDataGuid& key) const override;

    // Makes the process-wide host the editors' host.
    static void installForEditors();

    // The editor's view of a window event (its point already in the box's coordinates).
    static EditingEvent editingEvent(const ZendalLayoutEvent& event);

private:
    DeviceContext m_handedOver;
};
