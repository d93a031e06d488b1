/*
 * Forwards small questions and one message from callers to the hardware, desktop, product and
 * work-plane objects, keeping no state of its own.
 */
#include "CoreServices.h"

#include "DesktopManager.h"
#include "HardwareManager.h"
#include "TarvishProduct.h"
#include "WorkPlaneAxes.h"

bool IsHardwarePresent() {
    return HardwareManager::instance().isPresent();
}

bool IsHardwareEmulated() {
    return HardwareManager::instance().isEmulated();
}

void PostHomeScreenMessage() {
    // Read from the desktop at each call, so a changed field counts from the next post.
    const std::wstring homeScreen = DesktopManager::instance().desktop()->fieldText(L"HomeScreen");
    TarvishProduct::instance().postMessage(ZendalDataGuid(homeScreen), 300, {}, {}, {}, {}, {});
}

void PlaneAxisIndices(std::int32_t plane, std::int32_t& first, std::int32_t& second, std::int32_t& normal) {
    const WorkPlaneAxes axes(plane);
    // The outputs stay untouched here, so a caller has to give them values beforehand.
    if (!axes.isValid())
        return;
    first = axes.firstAxis();
    second = axes.secondAxis();
    normal = axes.normalAxis();
}

bool IsLoadQuantityKind(std::int32_t kind) {
    return kind == 1 || kind == 21 || kind == 22 || kind == 23;
}
