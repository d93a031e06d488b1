/*
 * Supplies the session reader to widgets that may run before its owner has started. Until install
 * is given a reader, current() falls back to an object whose answers mean no user and no lock, so
 * callers need no null check.
 */
#include "FrameworkLayoutSession.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {

const FrameworkLayoutSession* gInstalledFrameworkLayoutSession = nullptr;

const ZendalSeamRegistry::Declaration kFrameworkLayoutSessionSeam("FrameworkLayoutSession", [] {
    return gInstalledFrameworkLayoutSession != nullptr;
});

} // namespace

FrameworkLayoutSession::~FrameworkLayoutSession() = default;

ZendalDataGuid FrameworkLayoutSession::loggedInUserKey() const {
    return {};
}

// The key is ignored here: the defaults know no users, so any key gets the answer meant for an
// unknown one.
std::wstring FrameworkLayoutSession::userDisplayName(const ZendalDataGuid&) const {
    return {};
}

std::wstring FrameworkLayoutSession::desktopLockWindows() const {
    return L"No";
}

const FrameworkLayoutSession& FrameworkLayoutSession::current() {
    if (const FrameworkLayoutSession* const fake = ZendalInstanceSeam<FrameworkLayoutSession>::override())
        return *fake;
    if (gInstalledFrameworkLayoutSession)
        return *gInstalledFrameworkLayoutSession;
    // Made at the first fallback, thread-safely as a local static, and never deleted.
    static const FrameworkLayoutSession* const defaults = new FrameworkLayoutSession();
    return *defaults;
}

void FrameworkLayoutSession::install(const FrameworkLayoutSession* session, std::source_location where) {
    gInstalledFrameworkLayoutSession = session;
    kFrameworkLayoutSessionSeam.recordInstall(where);
}
