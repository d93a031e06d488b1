/*
 * Caches one INI number in an optional, so that a stored 0 also counts as already read.
 */
#include "OsLoginOption.h"

#include "IniSettings.h"

#include <optional>

namespace {
std::optional<int> gOsLogin;
} // namespace

int OsLoginOption() {
    if (!gOsLogin)
        gOsLogin = ReadIniInt(IniFileName, L"Options", L"OsLogin", L"0");
    return *gOsLogin;
}

void ForgetOsLoginOption() {
    gOsLogin.reset();
}
