#pragma once

#include <source_location>

class ZendalLayoutEvent;
struct MainWindowMessage;

// What the main window and its loop ask of the product that owns the windows: the window procedure
// that turns the window's messages into the product's input, painting and resizing, and the loop's
// per-turn work on the top window and the application message queue. The product installs its
// implementation at start-up; until then nothing answers (a message goes nowhere). GUI thread only.
class MainWindowClient {
public:
    MainWindowClient() = default;
    MainWindowClient(const MainWindowClient&) = delete;
    MainWindowClient& operator=(const MainWindowClient&) = delete;
    virtual ~MainWindowClient();

    // The window procedure: one message of the main window. It catches what it throws.
    virtual void handleWindowMessage(const MainWindowMessage& message);

    // One turn of the main loop, in its order: the top window's per-frame update, the drain of the
    // application message queue, the top window's per-frame work. Each throws when there is no top
    // window; the loop logs that and goes on.
    virtual void updateTopWindow();
    virtual void processMessages();
    virtual void animateTopWindow();
    // Nothing waits for the next turn (no queued message, no sample since the last ask), so the loop
    // may sleep until an event or a wake comes. Not idle by default: the loop then turns every wait.
    virtual bool isIdle() { return false; }

    // The product's input dispatch for a caller that holds only the main object.
    virtual bool passEvent(const ZendalLayoutEvent& event);
    // Saves the current test before the program powers the computer off.
    virtual void saveCurrentTestOnPowerOff();

    // The installed client (a test double first, ZendalInstanceSeam), else the one that does nothing.
    static MainWindowClient& current();
    // Null goes back to the one that does nothing. The client must outlive its use.
    static void install(MainWindowClient* client,
                        std::source_location where = std::source_location::current());
};
