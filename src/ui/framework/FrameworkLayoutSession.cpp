#include "FrameworkLayoutSession.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {

const FrameworkLayoutSession* gInstalled = nullptr;

const ZendalSeamRegistry::Declaration kSeam("FrameworkLayoutSession", [] { return gInstalled != nullptr; });

} // namespace

FrameworkLayoutSession::~FrameworkLayoutSession() = default;

ZendalDataGuid FrameworkLayoutSession::loggedInUserKey() const {
    return {};
}

std::wstring FrameworkLayoutSession::userDisplayName(const ZendalDataGuid&) const {
    return {};
}

std::wstring FrameworkLayoutSession::desktopLockWindows() const {
    return L"No";
}

const FrameworkLayoutSession& FrameworkLayoutSession::current() {
    if (const FrameworkLayoutSession* const fake = ZendalInstanceSeam<FrameworkLayoutSession>::override())
        return *fake;
    if (gInstalled)
        return *gInstalled;
    static const FrameworkLayoutSession* const defaults = new FrameworkLayoutSession();
    return *defaults;
}

void FrameworkLayoutSession::install(const FrameworkLayoutSession* session, std::source_location where) {
    gInstalled = session;
    kSeam.recordInstall(where);
}
