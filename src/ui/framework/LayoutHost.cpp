/*
 * Offers input to the popups and then the top window, paints the same windows in the opposite
 * order, and keeps the pointer through which the rest of the framework finds its host. The free
 * functions at the end go through current(), so a close request raised during dispatch reaches the
 * host selected there. Window and popup list are fetched anew for each operation; nothing about
 * them is cached here.
 */
#include "LayoutHost.h"

#include "DefaultLayoutHost.h"
#include "NimbralOSDeviceContext.h"
#include "PopupWindowList.h"
#include "RequestRedraw.h"
#include "SoundThread.h"
#include "ZendalInstanceSeam.h"
#include "ZendalLayoutWindow.h"
#include "ZendalSeamRegistry.h"

#include <utility>

namespace {

LayoutHost* gInstalledLayoutHost = nullptr;

bool ClosingKindOf(const ZendalLayoutEvent& event) {
    return event.kind() == ZendalLayoutEvent::kLeftDown || event.kind() == ZendalLayoutEvent::kCharacter;
}

// The predicate reads the pointer when it is called, so it follows later installs, including a
// null one.
const ZendalSeamRegistry::Declaration kLayoutHostSeam("LayoutHost",
                                                      [] { return gInstalledLayoutHost != nullptr; });

} // namespace

LayoutHost::~LayoutHost() = default;

bool LayoutHost::dispatchInputEvent(ZendalLayoutEvent event, int* closeFlag) {
    const Window top = topWindow();
    if (!top)
        return false;
    int ownFlag = 0;
    // Callers may pass null; the local flag then stands in, so that the flag can be read after a
    // popup takes the event.
    int* const flag = closeFlag ? closeFlag : &ownFlag;
    PopupWindowList& open = popups();
    const int newestModal = open.newestModalIndex();
    for (std::size_t index = open.size(); index-- > 0;) {
        // A popup that declined the event may still have shortened the list: if three were open
        // and one is left after index 2, index 1 is skipped and the loop goes on at 0.
        if (index >= open.size())
            continue;
        // With popups 0 to 3 and the newest modal one at 2, a press is offered to 3 and 2; the
        // break then leads to the top window call below, not out of the method. Other event kinds
        // still reach 1 and 0.
        if (static_cast<int>(index) < newestModal && ClosingKindOf(event))
            break;
        // Held here, so that a popup closed while it handles the event lives until it returns.
        const Window popup = open.at(index);
        if (!popup->routePointerEvent(event, flag))
            continue;
        if (*flag == 1)
            CloseTopPopup();
        return true;
    }
    return top->routePointerEvent(event, flag);
}

void LayoutHost::paint(DeviceContext dc) {
    if (const Window top = topWindow())
        top->paint(dc);
    PopupWindowList& open = popups();
    for (std::size_t index = 0; index < open.size(); ++index) {
        const Window popup = open.at(index);
        popup->paint(dc);
    }
    ClearRedrawRequest();
}

int LayoutHost::query(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                      std::wstring text3, std::wstring text4, std::wstring text5) {
    return topWindow()->handleQuery(key, code, std::move(text1), std::move(text2), std::move(text3),
                                    std::move(text4), std::move(text5));
}

void LayoutHost::clearAllFocus() {
    if (const Window top = topWindow())
        top->clearFocusInTree();
    PopupWindowList& open = popups();
    if (open.empty())
        return;
    const Window oldest = open.oldest();
    oldest->clearFocusInTree();
}

void LayoutHost::playButtonPressSound() {
    RequestSound(L"Press.wav");
}

void LayoutHost::closeTopPopup() {
    popups().removeNewest();
}

LayoutHost& LayoutHost::current() {
    if (LayoutHost* const fake = ZendalInstanceSeam<LayoutHost>::override())
        return *fake;
    if (gInstalledLayoutHost)
        return *gInstalledLayoutHost;
    // Created on first need and never deleted, so it stays usable while other static objects are
    // destroyed at exit.
    static DefaultLayoutHost* const builtIn = new DefaultLayoutHost();
    return *builtIn;
}

void LayoutHost::install(LayoutHost* host, std::source_location where) {
    // Only the pointer is kept; the caller still owns the host.
    gInstalledLayoutHost = host;
    kLayoutHostSeam.recordInstall(where);
}

void ClearAllFocus() {
    LayoutHost::current().clearAllFocus();
}

void PlayButtonPressSound() {
    LayoutHost::current().playButtonPressSound();
}

void CloseTopPopup() {
    LayoutHost::current().closeTopPopup();
}
