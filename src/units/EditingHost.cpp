/*
 * Supplies the fallback behaviour of the editors' host and picks the host in use, with an override
 * first, then the installed one, then a built-in one.
 */
#include "EditingHost.h"

#include "MainLog.h"
#include "NimbralOSDeviceContext.h"
#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

#include <utility>

namespace {

EditingHost* gInstalledEditingHost = nullptr;

const ZendalSeamRegistry::Declaration kEditingHostSeam("EditingHost",
                                                       [] { return gInstalledEditingHost != nullptr; });

} // namespace

EditingHost::~EditingHost() = default;

// Only the id reaches the log; the code and the five texts are dropped.
void EditingHost::postMessage(const ZendalDataGuid& id, int, std::wstring, std::wstring, std::wstring,
                              std::wstring, std::wstring) {
    WriteMainLog(L"Editor message without an application queue: " + id.text());
}

// Empty until a context has been handed over.
EditingHost::DeviceContext EditingHost::deviceContext() const {
    return m_deviceContext;
}

void EditingHost::setDeviceContext(DeviceContext dc) {
    m_deviceContext = std::move(dc);
}

// Has no return value, so the call must always throw.
NimbralOSColor EditingHost::colourOf(const ZendalDataGuid&) const {
    ThrowNullCountedPointer("operator->() NULL PTR", __LINE__, "ColorSettings");
}

EditingHost& EditingHost::current() {
    if (EditingHost* const fake = ZendalInstanceSeam<EditingHost>::override())
        return *fake;
    if (gInstalledEditingHost)
        return *gInstalledEditingHost;
    // Never deleted, so a device context handed to it is held until the process ends or another
    // replaces it.
    static EditingHost* const builtIn = new EditingHost();
    return *builtIn;
}

void EditingHost::install(EditingHost* host, std::source_location where) {
    gInstalledEditingHost = host;
    kEditingHostSeam.recordInstall(where);
}
