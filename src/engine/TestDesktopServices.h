#pragma once

#include <source_location>
#include <string>

// What the running test and the sample intake ask of the main screen above this folder: the stand's
// pause state, the pause of a pause step, the timed notice of the centre panel, the height-mode button,
// the mouse capture, the popup stack and the messages still before the operator. The desktop installs its
// services at start-up; until then the stand is never paused, notices go nowhere, the capture and popups
// are the window framework's, and no message is known to wait or show.
// GUI thread only.
class TestDesktopServices {
public:
    TestDesktopServices() = default;
    TestDesktopServices(const TestDesktopServices&) = delete;
    TestDesktopServices& operator=(const TestDesktopServices&) = delete;
    virtual ~TestDesktopServices();

    // ---- The stand's pause state (entered and left without a controller command) ----
    virtual bool areExtensometersPaused() const { return false; }
    virtual void pauseExtensometers() {}
    virtual void resumeExtensometers() {}
    virtual void cancelExtensometers() {}
    // A pause step holds the test.
    virtual bool isTestPausedByStep() const { return false; }
    virtual void clearTestPausedByStep() {}

    // ---- Screen ----
    // One line of the centre panel's notice, shown for `seconds` from now.
    virtual void showTimedNotice(const std::wstring& /*text*/, double /*seconds*/) {}
    // The display-format item "CurrentHeightMode".
    virtual void setCurrentHeightMode(const std::wstring& /*mode*/) {}
    // The stage load limits go to the controller again for the next load cell.
    virtual void clearLoadLimitsSent() {}
    virtual void releaseMouseCapture();
    virtual void closeTopPopup();
    virtual bool hasPopupWindows() const;
    // A message of the event id whose first text begins with `text` waits in the application queue.
    virtual bool isMessageQueued(const std::wstring& /*eventId*/, const std::wstring& /*text*/) const {
        return false;
    }
    // An open message box shows a text that begins with `text`.
    virtual bool isMessageBoxOpen(const std::wstring& /*text*/) const { return false; }

    // ---- The attached extensometer ----
    // Its gauge length from its identification chip; 0 while none is known.
    virtual double extensometerGaugeLength() const { return 0.0; }

    // The installed services (a test double first, ZendalInstanceSeam), else the built-in ones.
    static TestDesktopServices& current();
    // Null goes back to the built-in ones. They must outlive their use.
    static void install(TestDesktopServices* services,
                        std::source_location where = std::source_location::current());
};

// The pause services as the engine and the steps call them: with `send` the controller learns the pause
// state too (command 1054, 1.0 paused, 0 resumed). Either way the debug log gets "pauseExtensometers" or
// "resumeExtensometers".
void PauseExtensometers(bool send);
void ResumeExtensometers(bool send);
bool AreExtensometersPaused();
bool IsTestPausedByStep();
void ClearTestPausedByStep();
// The gauge length of the attached extensometer; 0 while none is known.
double HardwareExtensometerGaugeLength();
