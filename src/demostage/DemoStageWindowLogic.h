#pragma once

#include "DemoStageControl.h"
#include "DemoStageLamp.h"
#include "DemoStagePicture.h"

#include <cstdint>
#include <map>

class EmulatedController;
class GuardedController;

// What the stage window does, apart from drawing and the window system: its buttons and check boxes,
// the jog arrows and the lamp zone under the mouse, and the steps of a paint before the picture is
// drawn. Coordinates are client coordinates. Used from the window thread only; every change to the
// controller goes through its lock.
class DemoStageWindowLogic {
public:
    enum JogState { kJogIdle = 0, kJogUp = 1, kJogUpLeft = 2, kJogDown = 3, kJogDownLeft = 4 };

    static constexpr std::uint32_t kLampBit = 0x400;
    static constexpr std::uint32_t kJogBit = 0x1000;
    static constexpr std::uint32_t kWatchdogBit = 0x4000;
    static constexpr float kMassStep = 100;
    static constexpr float kPauseErrorNumber = 14;
    static constexpr float kResumeErrorNumber = 15;
    static constexpr DemoStageRect kUpArrow{10, 40, 50, 80};
    static constexpr DemoStageRect kDownArrow{10, 90, 50, 130};
    static constexpr int kLampZone = 30; // 0..30 on both axes, edges included
    static constexpr int kRepaintPeriodMs = 50;

    explicit DemoStageWindowLogic(GuardedController& controller);

    // Mouse: a press on a control arms it and a release on it clicks it; elsewhere the jog arrows and
    // the lamp zone take the mouse.
    void leftButtonDown(int x, int y);
    void mouseMove(int x, int y);
    void leftButtonUp(int x, int y);

    // What a click on the control does; an auto check box first toggles its mark.
    void click(int id);

    // The steps of a paint before drawing: a held arrow issues its move again, an output change puts
    // the input-line marks right, the lamp takes its next step; answers what to draw.
    DemoStagePicture preparePaint(int clientWidth, int clientHeight);

    int jogState() const { return m_jogState; }
    bool hasCapture() const { return m_capture; }
    bool isChecked(int id) const;

private:
    void setChecked(int id, bool checked) { m_checked[id] = checked; }
    void jogStop(EmulatedController& controller);
    void pauseOrResume(EmulatedController& controller);
    void toggleInputLine(EmulatedController& controller, int id);

    GuardedController& m_controller;
    int m_jogState{kJogIdle};
    bool m_capture{false};
    const DemoStageControl* m_armed{nullptr}; // the control a press began on
    bool m_armedUnderPointer{false};
    std::map<int, bool> m_checked;
    DemoStageLamp m_lamp;
};
