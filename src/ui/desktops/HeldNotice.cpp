/*
 * Passes a notice from the command that opened it to the one that finishes the work, then closes
 * it by time. A notice is remembered under its pending event, taken out once, and either closed
 * directly or held with a tick until closeDue() finds it due. The two stores are separate, so
 * taking a notice does not hold it.
 */
#include "HeldNotice.h"

#include "Coordinator.h"
#include "LayoutHost.h"
#include "PopupWindowList.h"
#include "ZendalLayoutWindow.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

struct Held {
    SmartCountedPtr<ZendalLayoutWindow> notice;
    std::uint32_t closeTick;
};

std::map<std::wstring, SmartCountedPtr<ZendalLayoutWindow>>& Remembered() {
    static std::map<std::wstring, SmartCountedPtr<ZendalLayoutWindow>> notices;
    return notices;
}

std::vector<Held>& HeldNotices() {
    static std::vector<Held> held;
    return held;
}

} // namespace

// The Coordinator is told only when the popup really was removed, so a second close of the same
// popup has no effect.
bool ClosePopupByIdentity(const SmartCountedPtr<ZendalLayoutWindow>& popup) {
    if (!popup || !LayoutHost::current().popups().remove(popup))
        return false;
    Coordinator::instance().popupClosed();
    return true;
}

void HeldNotice::remember(const std::wstring& pendingEvent, SmartCountedPtr<ZendalLayoutWindow> notice) {
    // A notice without a second command is closed by the operator alone.
    if (pendingEvent.empty())
        return;
    // A later notice for the same event replaces the earlier one.
    Remembered()[pendingEvent] = std::move(notice);
}

SmartCountedPtr<ZendalLayoutWindow> HeldNotice::take(const std::wstring& pendingEvent) {
    const auto found = Remembered().find(pendingEvent);
    if (found == Remembered().end())
        return {};
    SmartCountedPtr<ZendalLayoutWindow> notice = std::move(found->second);
    Remembered().erase(found);
    return notice;
}

void HeldNotice::holdUntil(SmartCountedPtr<ZendalLayoutWindow> notice, std::uint32_t closeTick) {
    if (notice)
        HeldNotices().push_back({std::move(notice), closeTick});
}

void HeldNotice::closeDue(std::uint32_t now) {
    std::vector<Held>& held = HeldNotices();
    if (held.empty())
        return;
    // Due notices are moved out before any is closed, so the held list is not being walked while
    // closing runs other code.
    std::vector<SmartCountedPtr<ZendalLayoutWindow>> due;
    std::erase_if(held, [&](Held& entry) {
        // The signed difference survives the wrap of the tick: now 0xFFFFFFF0 and closeTick 0x10
        // give -32, so the notice stays. This holds for spans under 2^31 ms, about 24 days.
        if (static_cast<std::int32_t>(now - entry.closeTick) < 0)
            return false;
        due.push_back(std::move(entry.notice));
        return true;
    });
    for (const SmartCountedPtr<ZendalLayoutWindow>& notice : due)
        ClosePopupByIdentity(notice);
}

bool HeldNotice::holds(const SmartCountedPtr<ZendalLayoutWindow>& notice) {
    return std::any_of(HeldNotices().begin(), HeldNotices().end(),
                       [&](const Held& entry) { return entry.notice == notice; });
}

void HeldNotice::reset() {
    Remembered().clear();
    HeldNotices().clear();
}
