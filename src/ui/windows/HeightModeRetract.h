#pragma once

#include "SmartCountedPtr.h"
#include "Timer.h"
#include "ZendalDataSingleton.h"

class ZendalData;

// What the height-mode popup and its return command share for the whole run: the fixture length the
// operator typed, where the last height-mode move began, and the sequence that closes the popups a
// delay after a move was cancelled or the crosshead sent back. The per-frame poll steps it. Commands
// go to the controller without waiting for an answer. GUI thread only.
class HeightModeRetract : public ZendalDataSingleton<HeightModeRetract> {
public:
    enum State { kIdle = 0, kRetractRequested = 1, kDelayRunning = 2, kDone = 3 };

    HeightModeRetract();
    virtual ~HeightModeRetract();

    // The fixture length value, "0.0" when first asked for; kept for later popups.
    SmartCountedPtr<ZendalData> fixtureLength();

    // A height-mode move from the current position: the load limit (LoadFraction of the load cell's
    // capacity), the velocity (VelocityFraction of the maximum velocity, negative for the reverse
    // move) and the fixture length, with the deflection compensation the settings ask for, as one
    // command group. A fraction outside 0 to 1 takes its default.
    void startMove(bool reverse);
    // Stops the crosshead now; the popups close after the retract delay.
    void cancelMove();
    // Sends the crosshead back to where the last move began at the maximum velocity, compensation off.
    void retractToStart();
    // One frame: a requested retract starts the delay, whose end closes the popups ("RemovePopups").
    void tick();

    State state() const { return m_state; }
    void setState(State state) { m_state = state; }
    double moveStartPosition() const { return m_moveStartPosition; }

private:
    SmartCountedPtr<ZendalData> m_fixtureLength;
    double m_moveStartPosition = 0.0;
    State m_state = kIdle;
    Vantrel::CommonData::Timer m_timer;
};

// The return command of the desktop ("RetractToStartOfHeightModeMove").
void RetractToStartOfHeightMode();
// The per-frame step of the sequence.
void HeightModeRetractTick();
