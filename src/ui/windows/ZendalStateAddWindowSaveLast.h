#pragma once

#include "SmartCountedPtr.h"
#include "ZendalState.h"

class ZendalLayoutWindow;

// A state whose window is made on the first entry and kept across exits, so that it comes back as it
// was left: not rebuilt, not resized.
class ZendalStateAddWindowSaveLast : public ZendalState {
public:
    using Window = SmartCountedPtr<ZendalLayoutWindow>;

    // The host receives the state's window as its last child; it is not owned.
    ZendalStateAddWindowSaveLast(ZendalDataGuid id, ZendalLayoutWindow* host, Window factory);
    ~ZendalStateAddWindowSaveLast() override;

    // Keeps the window, runs its deactivate, marks it (not its children) for removal and runs its
    // onClose. Nothing without a window.
    void leave() override;
    // The kept window comes back (reactivate) or, the first time, a new one of the prototype's size is
    // made and built; either is added to the host. The numbers are not used. Without either
    // BaseException "operator->() NULL PTR" naming the window class.
    void enter(int width, int height) override;

    const Window& window() const { return m_window; }
    const Window& keptWindow() const { return m_keptWindow; }

private:
    ZendalLayoutWindow* m_host;
    Window m_factory;
    Window m_window;
    Window m_keptWindow;
};
