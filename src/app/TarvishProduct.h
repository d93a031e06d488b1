#pragma once

#include "LayoutHost.h"
#include "PopupWindowList.h"
#include "SmartCountedPtr.h"
#include "ZendalMessage.h"

#include <deque>
#include <string>

class NimbralOSMain;

// The application object of the main program. The entry point drives its life (init, the final
// settings, run, done, the optional power-off); between start-up and shut-down it holds the one top
// window, the open popups and the device context of the main window, owns the application message
// queue that the main loop drains once a turn, and routes input and painting to its windows. It is the
// window framework's host from the moment it is made. Created on first use by instance and never
// destroyed; GUI thread only.
class TarvishProduct : public LayoutHost {
public:
    TarvishProduct() = default;
    // The windows go first, then the queue, the device context and the main object.
    ~TarvishProduct() override;

    // The one product, a TarvishProductBasicDro (a test double first, ZendalInstanceSeam); the first call
    // installs it as the window framework's host.
    static TarvishProduct& instance();

    // Start-up, run and shut-down, in the order the entry point calls them
    // Called first by the entry point; nothing here.
    virtual void prepareStart() {}
    // Keeps the main object, shows the splash when showsSplash and creates the main window.
    virtual void init(SmartCountedPtr<NimbralOSMain> osMain);
    virtual bool showsSplash() const { return true; }
    virtual bool titleBarHidden() const { return true; }
    virtual bool shutdownOnExit() const { return false; }
    // Empty before init.
    const SmartCountedPtr<NimbralOSMain>& osMain() const { return m_osMain; }
    // A plain focused top window "Unknown" of 400 by 600; the device context is kept for measuring texts.
    virtual void performFinalSettings(DeviceContext dc);
    // Shows the main window and runs the main loop until it ends.
    virtual void run();
    virtual void done() {}
    // Called by the entry point after done; nothing here.
    virtual void afterDone() {}
    virtual void powerOffIfConfigured();

    // Windows and drawing surface
    Window topWindow() const override { return m_topWindow; }
    void setTopWindow(Window window) { m_topWindow = std::move(window); }
    PopupWindowList& popups() override { return m_popups; }
    DeviceContext deviceContext() const override { return m_deviceContext; }
    // "Press.wav" only when the sound catalogue has the button-press sound on.
    void playButtonPressSound() override;
    // Destroys the newest popup; while a programming dialog is open its output choice goes with it.
    void closeTopPopup() override;
    DeviceContext displayDeviceContext() const { return m_deviceContext; }
    void setDisplayDeviceContext(DeviceContext dc) { m_deviceContext = std::move(dc); }
    // The top window's answer to a query event (code 304 asks whether a feature is available).
    int queryTopWindow(const ZendalDataGuid& id, int code, std::wstring text1, std::wstring text2,
                       std::wstring text3, std::wstring text4, std::wstring text5);

    // The application message queue
    // Appends the message and writes "Posting: " and its id to the debug log. "Home" outside the normal
    // and the empty mode first queues four "Quit" (with the code and texts of "Home"), so that every
    // open page is left; in the programming mode it becomes "EndOfProgram" tagged "Pause5".
    void postMessage(const ZendalDataGuid& id, int code, std::wstring text1, std::wstring text2,
                     std::wstring text3, std::wstring text4, std::wstring text5) override;
    // Hands the messages queued when it starts, front first, to the top window's handleEvent, each
    // followed by the top window's per-frame update; a message posted meanwhile waits for the next turn.
    // A message tagged "Pause1" waits at the front for one more turn, one tagged "Pause5" for six, and
    // the messages behind it wait with it. Throws (and loses the message being handled) when the top
    // window is missing or a handler throws.
    virtual void processMessages();
    void pruneKeypadMessages() override;
    const std::deque<SmartCountedPtr<ZendalMessage>>& messages() const { return m_messages; }

private:
    // Stops the drain for this turn when the front message has to wait.
    bool frontMustWait(const ZendalMessage& front);

    SmartCountedPtr<NimbralOSMain> m_osMain;
    Window m_topWindow;
    PopupWindowList m_popups;
    DeviceContext m_deviceContext;
    std::deque<SmartCountedPtr<ZendalMessage>> m_messages;
    // The drain's delay state: the one-turn flag of "Pause1" and the six-turn count of "Pause5".
    bool m_pauseOneTurn = false;
    int m_pauseSixTurns = 0;
};
