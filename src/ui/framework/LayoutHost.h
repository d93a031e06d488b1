#pragma once

#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"
#include "ZendalLayoutEvent.h"

#include <source_location>
#include <string>

class NimbralOSDeviceContext;
class PopupWindowList;
class ZendalLayoutWindow;

// What the window framework asks of the product that owns the windows: its top window, the open
// popups, its device context and message queue, and the input dispatch, painting, focus and sound that
// go with them. The product installs itself here at start-up; until then (and in tests) a
// DefaultLayoutHost answers. GUI thread only.
class LayoutHost {
public:
    using Window = SmartCountedPtr<ZendalLayoutWindow>;
    using DeviceContext = SmartCountedPtr<NimbralOSDeviceContext>;

    LayoutHost() = default;
    LayoutHost(const LayoutHost&) = delete;
    LayoutHost& operator=(const LayoutHost&) = delete;
    virtual ~LayoutHost();

    // Windows and drawing surface
    virtual Window topWindow() const = 0;
    virtual PopupWindowList& popups() = 0;
    virtual DeviceContext deviceContext() const = 0;

    // Input: offers a copy of the event to the open popups, newest first, and then to the top window.
    // The first window that takes it ends the dispatch; when a popup took it and set the close flag to 1,
    // the newest popup is closed. While a modal popup is open, popups older than it are offered no press
    // and no character: their close request would close the modal popup. False without a top window.
    virtual bool dispatchInputEvent(ZendalLayoutEvent event, int* closeFlag);
    // Paints the top window, then every open popup oldest first, then clears the redraw request.
    virtual void paint(DeviceContext dc);

    // Messages: a query answered at once by the top window (none throws BaseException "operator->() NULL
    // PTR"); a posted message reaches the top window's handleEvent on a later turn of the main loop.
    virtual int query(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                      std::wstring text3, std::wstring text4, std::wstring text5);
    virtual void postMessage(const ZendalDataGuid& id, int code, std::wstring text1, std::wstring text2,
                             std::wstring text3, std::wstring text4, std::wstring text5) = 0;
    // Drops the first queued edit-field message when a keypad request is queued after it; called after
    // every focus change.
    virtual void pruneKeypadMessages() = 0;

    // Focus, sound and popups
    // Clears the focus in the top window's tree and in the oldest popup's.
    virtual void clearAllFocus();
    // Plays "Press.wav" (the sound catalogue's default for a button press is on).
    virtual void playButtonPressSound();
    // Destroys the newest popup.
    virtual void closeTopPopup();

    // The installed host (a test double first, ZendalInstanceSeam), else the built-in default one.
    static LayoutHost& current();
    // Installs the product; null goes back to the built-in host. It must outlive its use.
    static void install(LayoutHost* host, std::source_location where = std::source_location::current());
};

// The product's calls as the windows make them, on the current host.
void ClearAllFocus();
void PlayButtonPressSound();
void CloseTopPopup();
