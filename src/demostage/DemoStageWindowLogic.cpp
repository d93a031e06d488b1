/*
 * Turns mouse events and paints of the stage window into changes of the controller's record and
 * commands to it. A press either arms a control from the table or, elsewhere, starts a jog or
 * takes the lamp zone; moves and the release then act on whichever state the press left. The mouse
 * handlers only set the jog state and its bit, and preparePaint issues the motion command, so a
 * held arrow needs repaints to move the stage. Check marks, jog state and the armed control belong
 * to the window thread, while the record is touched only inside m_controller.with.
 */
#include "DemoStageWindowLogic.h"

#include "DemoStageNumbers.h"
#include "GuardedController.h"

#include <algorithm>

namespace {

constexpr int kInputLineCount = DemoStageControl::kLastInputLine - DemoStageControl::kFirstInputLine + 1;
// Keeps the crosshead within what the drawing can take when the distance runs far off the scale.
constexpr int kCrossheadOffsetLimit = 100000;

bool InLampZone(int x, int y) {
    return x >= 0 && x <= DemoStageWindowLogic::kLampZone && y >= 0 && y <= DemoStageWindowLogic::kLampZone;
}

// The address of the table entry is kept in m_armed and compared with entries in preparePaint, so
// the table's entries must stay where they are between calls.
const DemoStageControl* ControlAt(int x, int y) {
    for (const DemoStageControl& control : DemoStageControl::table()) {
        if (control.m_rect.contains(x, y))
            return &control;
    }
    return nullptr;
}

// Pixels the crosshead lies below its top position: 0 at distance 0, lowest at MinDistance.
int CrossheadOffset(int clientHeight, float distance, float minDistance) {
    // A zero scale would divide by zero below, so the crosshead is then drawn at the top.
    if (minDistance == 0)
        return 0;
    // 180 pixels of the height are left out of the travel. With a height of 580, distance -100 and
    // minimum -200 this gives 400 * -100 / -200 = 200 pixels; a distance of 50 gives -100, above
    // the top position.
    const int offset = TruncateToInt32(static_cast<float>(clientHeight - 180) * distance / minDistance);
    return std::clamp(offset, -kCrossheadOffsetLimit, kCrossheadOffsetLimit);
}

} // namespace

DemoStageWindowLogic::DemoStageWindowLogic(GuardedController& controller) : m_controller(controller) {}

// An id that was never set counts as unchecked, and the lookup adds no entry for it.
bool DemoStageWindowLogic::isChecked(int id) const {
    const auto found = m_checked.find(id);
    return found != m_checked.end() && found->second;
}

void DemoStageWindowLogic::leftButtonDown(int x, int y) {
    // Controls come before arrows and lamp zone: a press on one returns here without touching the
    // record, and nothing happens to the controller until the release.
    if (const DemoStageControl* control = ControlAt(x, y)) {
        m_armed = control;
        m_armedUnderPointer = true;
        return;
    }
    m_controller.with([&](EmulatedController& controller) {
        ControllerEmulatorRecord& record = controller.record();
        if (InLampZone(x, y)) {
            m_capture = true;
            // The lamp bit is low while the zone is pressed; leftButtonUp sets it again on a
            // release inside the zone.
            record.m_ioWord &= ~kLampBit;
        }
        if (kUpArrow.contains(x, y)) {
            m_capture = true;
            record.m_ioWord |= kJogBit;
            m_jogState = kJogUp;
        } else if (kDownArrow.contains(x, y)) {
            m_capture = true;
            record.m_ioWord |= kJogBit;
            m_jogState = kJogDown;
        }
    });
}

void DemoStageWindowLogic::mouseMove(int x, int y) {
    if (m_armed) {
        m_armedUnderPointer = m_armed->m_rect.contains(x, y);
        return;
    }
    // Without a jog begun by a press, moving over an arrow does nothing.
    if (m_jogState == kJogIdle)
        return;
    m_controller.with([&](EmulatedController& controller) {
        ControllerEmulatorRecord& record = controller.record();
        if (kUpArrow.contains(x, y)) {
            // Coming back to the arrow the jog began on resumes it; the next paint issues the
            // move. From kJogDownLeft the up arrow changes nothing, so one press cannot resume in
            // the other direction.
            if (m_jogState == kJogUpLeft) {
                m_jogState = kJogUp;
                record.m_ioWord |= kJogBit;
            }
            return;
        }
        if (kDownArrow.contains(x, y)) {
            if (m_jogState == kJogDownLeft) {
                m_jogState = kJogDown;
                record.m_ioWord |= kJogBit;
            }
            return;
        }
        // Leaving the arrow stops the motion once and remembers the direction in the matching
        // "Left" state; further moves outside find that state and send no second stop.
        if (m_jogState == kJogUp || m_jogState == kJogDown) {
            m_jogState = m_jogState == kJogUp ? kJogUpLeft : kJogDownLeft;
            jogStop(controller);
        }
    });
}

void DemoStageWindowLogic::leftButtonUp(int x, int y) {
    if (m_armed) {
        const DemoStageControl* released = m_armed;
        m_armed = nullptr;
        // Releasing outside the control that was pressed cancels the click.
        if (released->m_rect.contains(x, y))
            click(released->m_id);
        return;
    }
    // Ignores a release whose press took neither an arrow nor the lamp zone.
    if (!m_capture)
        return;
    m_capture = false;
    m_controller.with([&](EmulatedController& controller) {
        // A jog ends wherever the button is released, also after the pointer slid off the arrow,
        // and returns before the lamp bit is considered.
        if (m_jogState != kJogIdle) {
            m_jogState = kJogIdle;
            jogStop(controller);
            return;
        }
        if (InLampZone(x, y))
            controller.record().m_ioWord |= kLampBit;
    });
}

// Runs inside an action that already holds the lock, hence the controller as a parameter: calling
// m_controller.with again from here would lock the same non-recursive mutex twice.
void DemoStageWindowLogic::jogStop(EmulatedController& controller) {
    controller.record().m_ioWord &= ~kJogBit;
    controller.commands().stopMotion();
}

void DemoStageWindowLogic::click(int id) {
    const DemoStageControl* control = DemoStageControl::find(id);
    if (!control)
        return;
    // The mark toggles for every check box, whatever the record does afterwards. It needs no lock,
    // as m_checked belongs to the window thread.
    if (control->m_kind == DemoStageControl::Kind::kCheckBox)
        setChecked(id, !isChecked(id));
    m_controller.with([&](EmulatedController& controller) {
        ControllerEmulatorRecord& record = controller.record();
        switch (id) {
        case DemoStageControl::kReset:
            controller.rebuild();
            return;
        case DemoStageControl::kBreak:
            controller.breakSpecimen();
            return;
        case DemoStageControl::kSteeper:
            // Each click doubles the slope again, 1 to 2 to 4; breakSpecimen puts the configured
            // slope back.
            record.m_workingSlope *= 2;
            return;
        case DemoStageControl::kPauseResume:
            pauseOrResume(controller);
            return;
        case DemoStageControl::kWatchdog:
            record.m_ioWord |= kWatchdogBit;
            return;
        case DemoStageControl::kMassUp:
            record.m_massValue += kMassStep;
            return;
        case DemoStageControl::kMassDown:
            record.m_massValue -= kMassStep;
            return;
        case DemoStageControl::kError:
            controller.emulator().notifyApplication(EmulatorStatus::kErrorOrPause);
            return;
        case DemoStageControl::kExtensometer:
            record.m_extensometerSwitch = !record.m_extensometerSwitch;
            return;
        default:
            toggleInputLine(controller, id);
            return;
        }
    });
}

void DemoStageWindowLogic::pauseOrResume(EmulatedController& controller) {
    ControllerEmulatorRecord& record = controller.record();
    // The old pause value must be read before setPauseState is called, since it decides both the
    // new state and the error number. That number is in the record before the notification goes
    // out.
    const bool pausing = record.m_pause == 0;
    controller.emulator().setPauseState(pausing ? 1 : 0, controller.emulator().now());
    record.m_errorNumber = pausing ? kPauseErrorNumber : kResumeErrorNumber;
    controller.emulator().notifyApplication(EmulatorStatus::kErrorOrPause);
}

void DemoStageWindowLogic::toggleInputLine(EmulatedController& controller, int id) {
    // Other ids also arrive here through the default case of click; the range check keeps them
    // from producing a meaningless shift.
    if (id < DemoStageControl::kFirstInputLine || id > DemoStageControl::kLastInputLine)
        return;
    // Input lines occupy the low bits in id order: the id three above kFirstInputLine gives 1 << 3
    // = 8.
    const std::uint32_t bit = std::uint32_t{1} << (id - DemoStageControl::kFirstInputLine);
    ControllerEmulatorRecord& record = controller.record();
    // A line the main program drives as an output keeps its level; only the mark changes.
    if ((record.m_outputMask & bit) == 0)
        record.m_ioWord ^= bit;
}

DemoStagePicture DemoStageWindowLogic::preparePaint(int clientWidth, int clientHeight) {
    DemoStagePicture picture;
    picture.m_width = clientWidth;
    picture.m_height = clientHeight;
    m_controller.with([&](EmulatedController& controller) {
        ControllerEmulatorRecord& record = controller.record();
        // The "Left" states issue no move, so a jog stopped by sliding off the arrow stays
        // stopped.
        if (m_jogState == kJogUp)
            controller.commands().moveAtVelocity(0, record.m_settings.m_maxVelocity);
        else if (m_jogState == kJogDown)
            controller.commands().moveAtVelocity(1, record.m_settings.m_maxVelocity);
        // Lines driven as outputs take their mark from the record, while the others keep the mark
        // set by clicks. The flag is tested and cleared under one lock, so a change made by the
        // other thread cannot slip in between and be lost.
        if (record.m_outputsChanged != 0) {
            for (int line = 0; line < kInputLineCount; ++line) {
                const std::uint32_t bit = std::uint32_t{1} << line;
                if ((record.m_outputMask & bit) != 0)
                    setChecked(DemoStageControl::kFirstInputLine + line, (record.m_ioWord & bit) != 0);
            }
            setChecked(DemoStageControl::kExtensometer, record.m_extensometerSwitch);
            record.m_outputsChanged = 0;
        }
        picture.m_lamp = m_lamp.update(record, controller.emulator().now());
        picture.m_crossheadOffset =
            CrossheadOffset(clientHeight, record.m_distance, record.m_settings.m_minDistance);
    });
    picture.m_upArrowFilled = m_jogState == kJogUp;
    picture.m_downArrowFilled = m_jogState == kJogDown;
    // Drawing happens after the lock is released, so marks and the pressed state are copied into
    // the picture; the controls themselves are only pointed to.
    for (const DemoStageControl& control : DemoStageControl::table())
        picture.m_controls.push_back(
            {&control, isChecked(control.m_id), m_armed == &control && m_armedUnderPointer});
    return picture;
}
