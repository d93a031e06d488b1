/*
 * Holds one counted reference to a popup in a single static slot. Closing goes through take, so
 * the slot is already empty by the time the popup is closed.
 */
#include "RunPrintingNotice.h"

#include "HeldNotice.h"
#include "ZendalLayoutWindow.h"

#include <utility>

namespace {

SmartCountedPtr<ZendalLayoutWindow>& Notice() {
    static SmartCountedPtr<ZendalLayoutWindow> notice;
    return notice;
}

} // namespace

void RunPrintingNotice::set(SmartCountedPtr<ZendalLayoutWindow> notice) {
    Notice() = std::move(notice);
}

void RunPrintingNotice::close() {
    ClosePopupByIdentity(take());
}

SmartCountedPtr<ZendalLayoutWindow> RunPrintingNotice::take() {
    return std::exchange(Notice(), {});
}

bool RunPrintingNotice::isSet() {
    return static_cast<bool>(Notice());
}
