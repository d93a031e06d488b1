/*
 * Asks for the TTL setting at each reading and picks the extensometer by it.
 */
#include "Hardware.h"

#include "TtlExtensometerSetting.h"

Hardware::~Hardware() = default;

double Hardware::extensometer() {
    return IsTtlExtensometerEnabled() ? extensometer2() : extensometer1();
}
