#pragma once

#include "TestDesktopServices.h"

// What the main screen does for the running test and the sample intake: it keeps the stand's pause
// state (paused with "PauseTest" or by the controller) and the hold of a pause step, shows the big centre
// panel's notices, sets the height-mode button in the display format, has the identification chips read
// again for a new load cell, gives the extensometer's gauge length (50 mm without a board) and tells
// which messages are still queued or shown. One
// instance, installed at start-up; GUI thread only.
class MainScreenTestServices : public TestDesktopServices {
public:
    bool areExtensometersPaused() const override { return m_extensometersPaused; }
    void pauseExtensometers() override { m_extensometersPaused = true; }
    void resumeExtensometers() override { m_extensometersPaused = false; }
    // A pending pause is dropped (the debug log says so); nothing without one, and nothing to the
    // controller.
    void cancelExtensometers() override;
    bool isTestPausedByStep() const override { return m_testPausedByStep; }
    void clearTestPausedByStep() override { m_testPausedByStep = false; }
    void setTestPausedByStep() { m_testPausedByStep = true; }

    // The centre panel keeps each notice for its own 3 seconds, whatever the caller asks.
    void showTimedNotice(const std::wstring& text, double seconds) override;
    void setCurrentHeightMode(const std::wstring& mode) override;
    void clearLoadLimitsSent() override;
    double extensometerGaugeLength() const override;
    // The product's application queue and its open message boxes.
    bool isMessageQueued(const std::wstring& eventId, const std::wstring& text) const override;
    bool isMessageBoxOpen(const std::wstring& text) const override;

    // Both flags clear, as at start.
    void reset();

    static MainScreenTestServices& instance();

private:
    bool m_extensometersPaused = false;
    bool m_testPausedByStep = false;
};
