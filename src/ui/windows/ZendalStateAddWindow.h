#pragma once

#include "SmartCountedPtr.h"
#include "ZendalState.h"

class ZendalLayoutWindow;

// A state whose window is made new from the prototype on every entry and dropped on every exit; the
// window of the last entry is kept until the next entry replaces it.
class ZendalStateAddWindow : public ZendalState {
public:
    using Window = SmartCountedPtr<ZendalLayoutWindow>;

    // The host receives the state's window as its last child; it is not owned.
    ZendalStateAddWindow(ZendalDataGuid id, ZendalLayoutWindow* host, Window factory);
    ~ZendalStateAddWindow() override;

    // Marks the window and its children for removal, runs its onClose and posts the edit field's
    // focus-loss message. Nothing without a window.
    void leave() override;
    // A new window from the prototype, given the size when both numbers are non-zero, built and added
    // to the host. Without a prototype BaseException "operator->() NULL PTR" naming the window class.
    void enter(int width, int height) override;

    const Window& window() const { return m_window; }
    const Window& factory() const { return m_factory; }

private:
    ZendalLayoutWindow* m_host;
    Window m_factory;
    Window m_window;
};

// A new window of the prototype's class with its appearance (geometry, fixed colours, text style) and
// name; a window class that makes no instances of its own gives a plain window. An empty prototype
// throws BaseException "operator->() NULL PTR" naming the window class.
SmartCountedPtr<ZendalLayoutWindow> MakeStateWindow(const SmartCountedPtr<ZendalLayoutWindow>& factory);
