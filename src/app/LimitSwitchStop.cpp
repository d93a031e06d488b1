/*
 * Checks the newest I/O word against both limit bits and posts the stop message when either is
 * missing.
 */
#include "LimitSwitchStop.h"

#include "HardwareManager.h"
#include "KvTest.h"
#include "LayoutCodes.h"
#include "TarvishProduct.h"

namespace {

constexpr std::int32_t kLimitBits = 0x100 | 0x200;

} // namespace

void PostStopOnLimitSwitch() {
    if (!IsCurrentTestRunning())
        return;
    HardwareManager& hardware = HardwareManager::instance();
    if (!hardware.hardware())
        return;
    // Both bits must be set to leave: 0x300 returns, while 0x100 alone goes on to the post.
    if ((hardware.ioWord() & kLimitBits) == kLimitBits)
        return;
    TarvishProduct::instance().postMessage(ZendalDataGuid(L"StopTest"), LayoutCode::kEvent,
                                           L"Limit switch hit during Test", {}, {}, {}, {});
}
