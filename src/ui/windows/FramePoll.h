#pragma once

#include "Timer.h"
#include "ZendalDataSingleton.h"

#include <array>
#include <cstdint>

// The application window's per-frame work with the stand: one deferred action of the test engine, the
// extensometer's toolbars, the identification chips when asked, the controller box's link and its
// loss, the channel counts and scale errors, the positions and the balance in the channel records, the
// position pipe and the controller's watchdog error. Its state lives for the whole run. The readout
// part (counts to balance) runs only on frames that have a cause for it (StandReadoutDue), so an idle
// program stays idle, except while the positions go to the position pipe: its listener hears them every
// frame. GUI thread only.
class FramePoll : public ZendalDataSingleton<FramePoll> {
public:
    static constexpr double kReconnectSeconds = 5.0;
    static constexpr std::size_t kAxes = 4;

    FramePoll();
    virtual ~FramePoll();

    // One frame's work. A channel record without its count or value field throws BaseException
    // "operator->() NULL PTR" and the rest of the frame's work does not run.
    void run();

    // The identification chips are read again at the next frame (a load cell came or went, a board was
    // found).
    void requestTedsReload() { m_tedsReloadRequested = true; }
    bool tedsReloadRequested() const { return m_tedsReloadRequested; }
    // The operator's answers to the scale-error popup: acknowledged (reported again while it lasts) or
    // ignored for the rest of the run.
    void acknowledgeScaleErrors();
    void ignoreScaleErrors();
    bool scaleErrorReported(std::size_t axis) const { return axis < kAxes && m_scaleErrorReported[axis]; }
    bool boxConnected() const { return m_boxConnected; }

protected:
    // Whether the stand hardware is there to be polled; the product starts it before the main loop.
    virtual bool standReady() const;
    // Reads the chips of load cell and extensometer through the board.
    virtual void readBoardChips();

private:
    void syncExtensometer();
    void loadTeds();
    // True when the demonstration chip images (or the built-in one) changed the load cell's data.
    bool loadDemoTeds();
    void superviseLink();
    // The demonstration stage's stream ending during a run is a lost controller.
    void superviseStream();
    void readChannels();

    bool m_extensometerWasActive = false;
    bool m_tedsReloadRequested = true;
    int m_connectionState = 0;
    bool m_linkSupervised = true;
    bool m_boxConnected = false;
    int m_demoSetting = -1;
    Vantrel::CommonData::Timer m_reconnectTimer;
    std::array<bool, kAxes> m_scaleErrorReported{};
    std::array<bool, kAxes> m_scaleErrorIgnored{};
    bool m_positionTransformReady = false;
    std::uint64_t m_streamsEndedSeen = 0;
};

// A real controller board: one is held, it answers as present and it is not the emulated stand.
bool RealBoardPresent();
