#pragma once

#include "CommandApiState.h"

#include <cstdint>

struct ControllerCommand;
class ControllerEmulator;
class LoadProtection;

// The command handlers of the emulated controller (codes 1000-1061) and the period checks that end a
// move at its limits or at a break.
class CommandApi {
public:
    CommandApi(ControllerEmulator& emulator, LoadProtection& protection);

    ControllerEmulator& emulator() { return m_emulator; }
    CommandApiState& state() { return m_state; }
    const CommandApiState& state() const { return m_state; }

    // Runs one command; only its code and three arguments count. Unknown codes are logged.
    void performCommandFromApplication(const ControllerCommand& command);

    // Found extremes, stage travel, the limits of the move and the break checks of one period.
    void doPeriodActions();

    // Operations the commands share with the window and the protection checks.
    void reset();
    void resetWatches();
    void resetFoundLimits();
    void stopMotion(); // direction 0, velocity 0, multiplier 1, no move mode, hold off
    void moveAtVelocity(int direction, float velocity);
    void presetDistance(float distance);

private:
    void perform(std::int32_t code, float data1, float data2, float data3);
    void clearHolds();
    void hold(bool holdLoad);
    // Sets the load limit that a move towards `target` stops at; answers the direction of that move.
    int chooseLoadTarget(float target, float directionFlag);
    void gotoLoadAtVelocity(float target, float directionFlag, float velocity);
    void gotoLoadAtRate(float target, float directionFlag, float rate);
    void gotoDistanceAtVelocity(float target, float velocity);
    void gotoWorldDistanceAtVelocity(float target, float velocity);
    void presetLoad(float load);
    void setOutputLine(std::int32_t line, std::int32_t level);
    void setLoadProtection(std::int32_t enabled);
    void startTeach(int direction, float delta, float velocity, float presetDistance);
    void setGripLoad(float gripLoad);
    void setPinchLoad(float pinchLoad);
    void logDatumOutOfRange(const char* operation);
    void forMoveFlagsOff();

    // Period checks; the stage-travel stop ends the period's checks.
    bool stopAtStageTravel();
    void stopAtForMoveLimits();
    void stopAtBreak();

    ControllerEmulator& m_emulator;
    LoadProtection& m_protection;
    CommandApiState m_state;
};
