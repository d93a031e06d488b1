/*
 * Checks the service code and keeps the switched-off state: a flag and a blink timer shared by all
 * callers.
 */
#include "OverloadProtection.h"

#include "ControllerCommandCodes.h"
#include "ControllerCommandSink.h"
#include "PasswordHash.h"
#include "ZendalSecurityManager.h"

namespace {

constexpr double kOverloadBlinkSeconds = 0.5;

bool gDisabled = false;

} // namespace

bool IsOverloadServiceCode(const std::wstring& typed) {
    const std::wstring stored = ZendalSecurityManager::storedSecret(
        kOverloadServiceCodeKey, L"The overload service code", L"overload protection cannot be switched off");
    // With no code stored, an empty entry would otherwise equal it and pass.
    if (stored.empty())
        return false;
    if (PasswordHash::isHash(stored))
        return PasswordHash::verify(stored, typed);
    // Kept clear only when it could not be hashed.
    return stored == typed;
}

bool OverloadProtectionDisabledFlag() {
    return gDisabled;
}

void DisableOverloadProtection() {
    // Sent before the flag is set, so if sending throws, the protection does not read as disabled.
    ControllerCommandSink::current().send(cControllerCommand_setEnableJoystick, 0, 0, 0);
    gDisabled = true;
    OverloadBlinkTimer().start(kOverloadBlinkSeconds);
}

Vantrel::CommonData::Timer& OverloadBlinkTimer() {
    static Vantrel::CommonData::Timer timer;
    return timer;
}

void ResetOverloadProtectionState() {
    gDisabled = false;
    // The timer object is assigned in place, so references to it stay valid.
    OverloadBlinkTimer() = Vantrel::CommonData::Timer();
}
