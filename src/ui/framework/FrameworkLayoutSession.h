#pragma once

#include "ZendalDataGuid.h"

#include <source_location>
#include <string>

// What the indicator and side widgets read of the security manager and the desktop record, both of
// which sit above this folder. Their owners install a reader at start-up; until then nobody is logged
// in and the windows are not locked.
class FrameworkLayoutSession {
public:
    FrameworkLayoutSession() = default;
    FrameworkLayoutSession(const FrameworkLayoutSession&) = delete;
    FrameworkLayoutSession& operator=(const FrameworkLayoutSession&) = delete;
    virtual ~FrameworkLayoutSession();

    // The key of the logged-in user; empty when nobody is logged in.
    virtual ZendalDataGuid loggedInUserKey() const;
    // "UserDisplayName" of the user record with the key; empty for an unknown user.
    virtual std::wstring userDisplayName(const ZendalDataGuid& userKey) const;
    // "DesktopLockWindows" of the current desktop record: "Yes" or "No" (default).
    virtual std::wstring desktopLockWindows() const;

    // The installed reader (a test double first, ZendalInstanceSeam), else the defaults.
    static const FrameworkLayoutSession& current();
    // Installs the owners' reader; null goes back to the defaults. It must outlive its use.
    static void install(const FrameworkLayoutSession* session,
                        std::source_location where = std::source_location::current());
};
