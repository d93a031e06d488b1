#pragma once

#include "NimbralOSColor.h"
#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"

#include <source_location>
#include <string>

class NimbralOSDeviceContext;

// What the editors ask of the product and the window framework above this folder: the application
// message queue, the product's device context (which multi-line editors hand over when they paint and
// measure with when a press places the caret) and the named colours. The window framework installs its
// implementation at start-up; until then this base answers: messages go to the main log only, the device
// context is the one last handed over, and no colour is known. GUI thread only.
class EditingHost {
public:
    using DeviceContext = SmartCountedPtr<NimbralOSDeviceContext>;

    EditingHost() = default;
    EditingHost(const EditingHost&) = delete;
    EditingHost& operator=(const EditingHost&) = delete;
    virtual ~EditingHost();

    virtual void postMessage(const ZendalDataGuid& id, int code, std::wstring text1, std::wstring text2,
                             std::wstring text3, std::wstring text4, std::wstring text5);
    virtual DeviceContext deviceContext() const;
    virtual void setDeviceContext(DeviceContext dc);
    // The named colour; a key the catalogue does not hold throws BaseException "operator->() NULL PTR".
    virtual NimbralOSColor colourOf(const ZendalDataGuid& key) const;

    // The installed host (a test double first, ZendalInstanceSeam), else the built-in one.
    static EditingHost& current();
    // Installs the framework's host; null goes back to the built-in one. It must outlive its use.
    static void install(EditingHost* host, std::source_location where = std::source_location::current());

private:
    DeviceContext m_deviceContext;
};
