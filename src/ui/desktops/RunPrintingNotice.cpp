#include "RunPrintingNotice.h"

#include "Coordinator.h"
#include "LayoutHost.h"
#include "PopupWindowList.h"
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
    const SmartCountedPtr<ZendalLayoutWindow> notice = std::exchange(Notice(), {});
    if (notice && LayoutHost::current().popups().remove(notice))
        Coordinator::instance().popupClosed();
}

bool RunPrintingNotice::isSet() {
    return static_cast<bool>(Notice());
}
