/*
 * Runs numbered controller commands against the emulator's record and, period by period, ends the
 * moves they start. A command passes a finite-number check, then the switch in perform, which
 * writes fields directly or calls a method that sets direction, velocity, limits and move mode.
 * doPeriodActions later compares the readings with the stage travel, the limits and the break
 * settings; on a hit it stops the motion and notifies the application with status bits. The record
 * is shared with the emulator and the latches with LoadProtection, while holds, move mode and the
 * extreme loads seen are kept in m_state.
 */
#include "CommandApi.h"

#include "ControllerCommand.h"
#include "ControllerEmulator.h"
#include "DemoStageLog.h"
#include "DemoStageNumbers.h"
#include "LoadProtection.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

namespace {

// How near a world-distance target counts as already reached: at 10.0 a target of 10.0005 starts
// no move.
constexpr float kAtTargetTolerance = 0.001f;
constexpr int kHighestOutputLine = 31;

// How many of the three arguments a code reads; a non-finite one is refused before it can reach the
// motion model or an integer conversion.
int ArgumentsUsed(std::int32_t code) {
    static constexpr std::int32_t kThree[] = {1006, 1031, 1044, 1045, 1058};
    static constexpr std::int32_t kTwo[] = {1005, 1007, 1011, 1036};
    static constexpr std::int32_t kOne[] = {1010, 1012, 1013, 1014, 1015, 1016, 1017, 1018, 1019,
                                            1020, 1023, 1024, 1027, 1028, 1029, 1033, 1034, 1035,
                                            1039, 1040, 1048, 1049, 1050, 1052, 1054, 1060, 1061};
    const auto holds = [code](const auto& codes) {
        return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
    };
    if (holds(kThree))
        return 3;
    if (holds(kTwo))
        return 2;
    // A code in none of the lists counts as using no argument, so a non-finite value sent with it
    // is ignored, not refused.
    return holds(kOne) ? 1 : 0;
}

} // namespace

CommandApi::CommandApi(ControllerEmulator& emulator, LoadProtection& protection)
    : m_emulator(emulator), m_protection(protection) {}

void CommandApi::performCommandFromApplication(const ControllerCommand& command) {
    const float data[] = {command.m_data1, command.m_data2, command.m_data3};
    // Only the arguments in use are checked: for 1005 a NaN in the third does not matter. The
    // first bad one refuses the whole command before anything is changed.
    for (int index = 0; index < ArgumentsUsed(command.m_code); ++index) {
        if (std::isfinite(data[index]))
            continue;
        m_emulator.log().write(
            "CommandApi_performCommandFromApplication refused commandId=" + std::to_string(command.m_code) +
            ": argument " + std::to_string(index + 1) + " is not a finite number\n");
        return;
    }
    perform(command.m_code, command.m_data1, command.m_data2, command.m_data3);
}

void CommandApi::perform(std::int32_t code, float d1, float d2, float d3) {
    ControllerEmulatorRecord& r = m_emulator.record();
    LoadProtectionState& protection = m_protection.state();
    switch (code) {
    case 0:
        return;
    case 1000:
        reset();
        return;
    case 1001:
        resetWatches();
        return;
    case 1002:
        resetFoundLimits();
        return;
    case 1003:
    case 1004:
        // stopMotion drops only the active flag of a hold; clearHolds also forgets whether it was
        // a load or a distance hold.
        clearHolds();
        stopMotion();
        return;
    case 1005:
        // Only exactly 1 gives direction 1; any other value, such as 0.5 or 2, gives direction 0.
        moveAtVelocity(d1 == 1.0f ? 1 : 0, d2);
        return;
    case 1006:
        gotoLoadAtVelocity(d1, d2, d3);
        return;
    case 1007:
        gotoDistanceAtVelocity(d1, d2);
        return;
    case 1008:
        hold(true);
        return;
    case 1009:
        hold(false);
        return;
    case 1010:
        r.m_streamingRate = TruncateToInt32(d1);
        return;
    case 1011:
        gotoWorldDistanceAtVelocity(d1, d2);
        return;
    case 1012:
        r.m_minLoad = d1;
        r.m_minLoadOn = true;
        return;
    case 1013:
        r.m_maxLoad = d1;
        r.m_maxLoadOn = true;
        return;
    case 1014:
        r.m_minDistance = d1;
        r.m_minDistanceOn = true;
        return;
    case 1015:
        r.m_maxDistance = d1;
        r.m_maxDistanceOn = true;
        return;
    case 1016:
        // The break checks wait until a load this far out has been seen. Its sign later decides
        // whether the break is measured from the highest or the lowest load.
        m_state.m_minBreakLoad = d1;
        m_state.m_minBreakWaiting = true;
        return;
    case 1017:
        m_state.m_breakPercent = d1;
        m_state.m_breakPercentOn = true;
        return;
    case 1018:
        // The sign is dropped because stopAtBreak adds or subtracts the drop itself, depending on
        // the side of the minimum break load.
        m_state.m_breakDropLoad = std::fabs(d1);
        m_state.m_breakDropOn = true;
        return;
    case 1019:
        r.m_loadContinuationZone = d1;
        return;
    case 1020:
        r.m_distanceContinuationZone = d1;
        return;
    case 1021: // a group's commands simply run one by one as they arrive
    case 1022:
        return;
    case 1023:
        r.m_testNo = TruncateToInt32(d1);
        return;
    case 1024:
        r.m_stepNo = TruncateToInt32(d1);
        return;
    case 1025:
        // The present load becomes the zero of datum 0, whatever m_datumNo says; 1030 copies the
        // zeros of datum 0 to datum 1.
        r.m_loadZero[0] = r.m_load;
        return;
    case 1026:
        r.m_distanceZero[0] = r.m_distance;
        return;
    case 1027:
        r.m_datumNo = TruncateToInt32(d1);
        return;
    case 1028:
        presetLoad(d1);
        return;
    case 1029:
        presetDistance(d1);
        return;
    case 1030:
        r.m_loadZero[1] = r.m_loadZero[0];
        r.m_distanceZero[1] = r.m_distanceZero[0];
        return;
    case 1031:
        clearHolds();
        r.m_lampColour = TruncateToInt32(d1);
        r.m_lampBlinkRate = TruncateToInt32(d2);
        r.m_lampHoldTime = TruncateToInt32(d3);
        r.m_lampPending = 1;
        return;
    case 1032:
        r.m_heartbeatTick = m_emulator.now();
        return;
    case 1033:
        r.m_minHeartbeatInterval = d1;
        return;
    case 1034:
        setPinchLoad(d1);
        return;
    case 1035:
        // A percentage outside 0 to 100 becomes 100 and is not clamped to the nearer end: -5 gives
        // 100 too.
        protection.m_maxLoadCellPercent = d1 >= 0 && d1 <= 100 ? d1 : 100;
        return;
    case 1036:
        setOutputLine(TruncateToInt32(d1), TruncateToInt32(d2));
        return;
    case 1037:
        // Accepted without effect, so that the code does not fall to the default branch and its
        // log line; 1051, 1053 and 1057 are handled the same way.
        return;
    case 1038:
        if (!m_emulator.datumInRange())
            logDatumOutOfRange("ControllerApi_loadToWorldLoad");
        // The log line above does not refuse the command: the hold starts even with the datum out
        // of range.
        hold(true);
        return;
    case 1039:
        protection.m_frameCapacityOverload = d1;
        return;
    case 1040:
        setGripLoad(d1);
        return;
    case 1041:
        // The order is load and distance zero of datum 0, then of datum 1. The two restoring
        // commands below rely on it: load zeros are items 0 and 2, distance zeros items 1 and 3.
        r.m_savedZeros = {r.m_loadZero[0], r.m_distanceZero[0], r.m_loadZero[1], r.m_distanceZero[1]};
        return;
    case 1042:
        r.m_loadZero = {r.m_savedZeros[0], r.m_savedZeros[2]};
        r.m_distanceZero = {r.m_savedZeros[1], r.m_savedZeros[3]};
        return;
    case 1043:
        // Restores the load zeros alone; the distance zeros keep their present values.
        r.m_loadZero = {r.m_savedZeros[0], r.m_savedZeros[2]};
        return;
    case 1044:
        startTeach(0, d1, d2, d3);
        return;
    case 1045:
        startTeach(1, d1, d2, d3);
        return;
    case 1046:
        // Clears the teach values only; this command does not itself stop the motion that
        // startTeach began.
        protection.m_teachStartLoad = protection.m_teachDelta = protection.m_teachPresetDistance = 0;
        return;
    case 1047:
        r.m_ioWord &= ~ControllerEmulatorRecord::kWatchdogBit;
        return;
    case 1048:
        r.m_lec = d1;
        return;
    case 1049:
        r.m_deflectionComp = d1;
        return;
    case 1050:
        r.m_cellCalibrations = TruncateToInt32(d1);
        return;
    case 1051:
        return;
    case 1052:
        setLoadProtection(TruncateToInt32(d1));
        return;
    case 1053:
        return;
    case 1054:
        m_emulator.setPauseState(TruncateToInt32(d1), m_emulator.now());
        return;
    case 1055:
        r.m_pause = 0;
        r.m_pauseStart = r.m_pausedTotal = 0;
        return;
    case 1056:
        r.m_extensometer1Zero = r.m_distance;
        return;
    case 1057:
        return;
    case 1058:
        gotoLoadAtRate(d1, d2, d3);
        return;
    case 1059:
        r.m_massZero = r.m_massValue;
        return;
    case 1060:
        r.m_massScale = d1;
        return;
    case 1061:
        r.m_maxExtensometer = d1;
        r.m_maxExtensometerOn = true;
        return;
    default:
        m_emulator.log().write(
            "BUG: CommandApi_performCommandFromApplication unknown commandId=" + std::to_string(code) + "\n");
        return;
    }
}

void CommandApi::clearHolds() {
    m_state.m_holdActive = m_state.m_holdLoad = m_state.m_holdDistance = false;
}

void CommandApi::hold(bool holdLoad) {
    m_state.m_holdActive = true;
    m_state.m_holdLoad = holdLoad;
    m_state.m_holdDistance = !holdLoad;
}

void CommandApi::reset() {
    // Needed besides resetWatches, which clears the active flag but not the two flags for the kind
    // of hold.
    clearHolds();
    m_emulator.record().m_status = 0;
    resetWatches();
    resetFoundLimits();
    m_emulator.record().m_status = 0;
}

void CommandApi::forMoveFlagsOff() {
    ControllerEmulatorRecord& r = m_emulator.record();
    // Limits are switched off by flag alone. Their old values stay in the record, without effect
    // on stopAtForMoveLimits until a flag is set again.
    r.m_minLoadOn = r.m_maxLoadOn = r.m_minDistanceOn = r.m_maxDistanceOn = r.m_maxExtensometerOn = false;
}

void CommandApi::resetWatches() {
    // With mode 0 and no active hold, doPeriodActions returns before the limit and break checks;
    // the stage travel is still watched.
    m_state.m_moveMode = 0;
    m_state.m_holdActive = false;
    forMoveFlagsOff();
    m_state.m_minBreakWaiting = m_state.m_breakPercentOn = m_state.m_breakDropOn = false;
    m_emulator.record().m_loadMultiplier = 1;
    m_emulator.record().m_status = 0;
}

void CommandApi::resetFoundLimits() {
    // doPeriodActions widens the two extremes from these values, and stopAtBreak measures a break
    // from them, so a new specimen needs this reset to lose the loads of the last one.
    m_state.m_lowestLoadSeen = CommandApiState::kLowestSeenAfterReset;
    m_state.m_highestLoadSeen = CommandApiState::kHighestSeenAfterReset;
    m_emulator.record().m_status = 0;
}

void CommandApi::stopMotion() {
    ControllerEmulatorRecord& r = m_emulator.record();
    r.m_direction = 0;
    r.m_velocity = 0;
    r.m_loadMultiplier = 1;
    // This ends a hold as well as a move, and with both gone the later periods skip the limit and
    // break checks. The for-move flags are not touched here.
    m_state.m_moveMode = 0;
    m_state.m_holdActive = false;
}

void CommandApi::moveAtVelocity(int direction, float velocity) {
    clearHolds();
    m_emulator.record().m_direction = direction;
    // The velocity holds only a size; the way is in m_direction alone, where 1 leads to smaller
    // distances and 0 to larger ones.
    m_emulator.record().m_velocity = std::fabs(velocity);
    m_state.m_moveMode = 1;
}

// Turns a target load into a limit on one side and gives the direction that leads to it. At a
// reading of 100, a target of 250 sets the maximum to 250 and gives 0, while a target of 40 sets
// the minimum to 40 and gives 1. A target equal to the reading takes the minimum branch.
int CommandApi::chooseLoadTarget(float target, float directionFlag) {
    ControllerEmulatorRecord& r = m_emulator.record();
    if (m_emulator.relativeLoadReading() < target) {
        r.m_maxLoad = target;
        r.m_maxLoadOn = true;
        return 0;
    }
    if (target <= m_emulator.relativeLoadReading()) {
        r.m_minLoad = target;
        r.m_minLoadOn = true;
        return 1;
    }
    // Only noise between the two readings gets here: no limit, the caller's direction.
    return directionFlag == 1.0f ? 1 : 0;
}

void CommandApi::gotoLoadAtVelocity(float target, float directionFlag, float velocity) {
    clearHolds();
    if (!m_emulator.datumInRange())
        logDatumOutOfRange("ControllerApi_loadToWorldLoad");
    // Only the limit on the target's side is overwritten. Others switched on earlier, for example
    // the maximum distance of 1015, can still end this move.
    m_emulator.record().m_direction = chooseLoadTarget(target, directionFlag);
    m_emulator.record().m_velocity = std::fabs(velocity);
    m_state.m_moveMode = 1;
}

void CommandApi::gotoLoadAtRate(float target, float directionFlag, float rate) {
    ControllerEmulatorRecord& r = m_emulator.record();
    clearHolds();
    if (!m_emulator.datumInRange())
        logDatumOutOfRange("ControllerApi_loadToWorldLoad");
    // Must come before the slope is asked for, since slopeAhead needs the chosen direction.
    r.m_direction = chooseLoadTarget(target, directionFlag);
    m_state.m_moveMode = 1;
    // The rate is in the load-rate base unit, N/s: over N/mm it gives mm/s, times 60 mm/min.
    const double slope = m_emulator.slopeAhead(r.m_direction);
    // A rate of 100 N/s on a slope of 500 N/mm gives 0.2 mm/s, so 12 mm/min.
    const double velocity = slope > 0 ? std::fabs(rate) / slope * 60.0 : 0.0;
    // The negated comparisons also catch a NaN slope or velocity, which a plain "slope <= 0" would
    // let through. A quotient beyond the float range is caught as well, before the cast below.
    if (!(slope > 0) || !(velocity <= std::numeric_limits<float>::max())) {
        // The move mode and the limit set above stay on, so the period checks go on at velocity 0
        // and still report a load that reaches the target by itself.
        r.m_velocity = 0;
        m_emulator.log().write("CommandApi_gotoLoadAtRate does not move: the slope ahead is " +
                               FormatNumberG12(slope) + " N/mm and the load rate " + FormatNumberG12(rate) +
                               " N/s; a rate move needs a slope above 0\n");
        return;
    }
    r.m_velocity = static_cast<float>(velocity);
}

void CommandApi::gotoDistanceAtVelocity(float target, float velocity) {
    ControllerEmulatorRecord& r = m_emulator.record();
    clearHolds();
    if (!m_emulator.datumInRange())
        logDatumOutOfRange("ControllerApi_distanceToWorldDistance");
    // A target equal to the present distance takes this branch, and its minimum limit then counts
    // as reached in the next period if the distance has not grown.
    if (target <= m_emulator.relativeDistance()) {
        r.m_minDistance = target;
        r.m_minDistanceOn = true;
        r.m_direction = 1;
    } else {
        r.m_maxDistance = target;
        r.m_maxDistanceOn = true;
        r.m_direction = 0;
    }
    r.m_velocity = std::fabs(velocity);
    m_state.m_moveMode = 2;
}

void CommandApi::gotoWorldDistanceAtVelocity(float target, float velocity) {
    ControllerEmulatorRecord& r = m_emulator.record();
    clearHolds();
    // No move is needed here, so no limit would ever report the arrival; the application is told
    // at once and limits left from earlier commands are switched off.
    if (std::fabs(r.m_distance - target) < kAtTargetTolerance) {
        m_emulator.notifyApplication(EmulatorStatus::kAtTarget);
        forMoveFlagsOff();
        return;
    }
    // The side is chosen from world distances, but stopAtForMoveLimits compares the limit with the
    // relative distance, so the datum's zero is taken off: target 50 with zero 20 gives a limit of
    // 30. With the datum out of range the target is used unchanged.
    float limit = target;
    if (m_emulator.datumInRange())
        limit = target - m_emulator.distanceZero();
    else
        logDatumOutOfRange("ControllerApi_worldDistanceToPartDistance");
    if (target < r.m_distance) {
        r.m_minDistance = limit;
        r.m_minDistanceOn = true;
        r.m_direction = 1;
    } else {
        r.m_maxDistance = limit;
        r.m_maxDistanceOn = true;
        r.m_direction = 0;
    }
    r.m_velocity = std::fabs(velocity);
    m_state.m_moveMode = 2;
}

void CommandApi::presetLoad(float load) {
    ControllerEmulatorRecord& r = m_emulator.record();
    // 1027 stores any integer as the datum number, and it indexes the zeros below, so an
    // out-of-range one has to return here and not merely be logged.
    if (!m_emulator.datumInRange()) {
        logDatumOutOfRange("ControllerApi_presetLoad");
        return;
    }
    // The zero is chosen so that load minus zero gives the wanted value: a load of 120 preset to
    // 20 stores 100.
    r.m_loadZero[static_cast<std::size_t>(r.m_datumNo)] = r.m_load - load;
}

void CommandApi::presetDistance(float distance) {
    ControllerEmulatorRecord& r = m_emulator.record();
    if (!m_emulator.datumInRange()) {
        logDatumOutOfRange("ControllerApi_presetDistance");
        return;
    }
    // As in presetLoad: a distance of 35 preset to 5 stores 30.
    r.m_distanceZero[static_cast<std::size_t>(r.m_datumNo)] = r.m_distance - distance;
}

void CommandApi::setOutputLine(std::int32_t line, std::int32_t level) {
    ControllerEmulatorRecord& r = m_emulator.record();
    // Checked before the bit is built, because shifting a 32-bit value by a negative count or by
    // 32 or more is undefined.
    if (line < 0 || line > kHighestOutputLine) {
        m_emulator.log().write("CommandApi_setOutputLine refused line=" + std::to_string(line) +
                               ": lines are 0-31\n");
        return;
    }
    const std::uint32_t bit = std::uint32_t{1} << line;
    r.m_outputMask |= bit;
    if (level != 0)
        r.m_ioWord |= bit;
    else
        r.m_ioWord &= ~bit;
    r.m_outputsChanged = 1;
}

void CommandApi::setLoadProtection(std::int32_t enabled) {
    LoadProtectionState& protection = m_protection.state();
    protection.m_enabled = enabled != 0;
    // Switching protection on changes only the flag. Switching it off also has to allow both
    // directions and clear the latches, or a direction blocked earlier would stay blocked.
    if (enabled != 0)
        return;
    ControllerEmulatorRecord& r = m_emulator.record();
    r.m_upAllowed = r.m_downAllowed = 1;
    protection.m_recordLatch = protection.m_overloadLatch = protection.m_frameLatch = false;
    protection.m_pinchLatch = protection.m_gripLatch = false;
    protection.m_teachStartLoad = protection.m_teachDelta = 0;
}

void CommandApi::startTeach(int direction, float delta, float velocity, float presetDistance) {
    moveAtVelocity(direction, velocity);
    LoadProtectionState& protection = m_protection.state();
    // The start load comes from loadReading, not from the relative reading that the for-move
    // limits use. No limit is set for a teach move here.
    protection.m_teachStartLoad = m_emulator.loadReading();
    protection.m_teachDelta = delta;
    protection.m_teachPresetDistance = presetDistance;
}

void CommandApi::setGripLoad(float gripLoad) {
    LoadProtectionState& protection = m_protection.state();
    protection.m_gripLoad = gripLoad;
    // A new grip load releases a grip latch and allows both directions again. Without that latch
    // the allowed flags are left alone, so a block with another cause stays.
    if (!protection.m_gripLatch)
        return;
    m_emulator.record().m_upAllowed = m_emulator.record().m_downAllowed = 1;
    protection.m_gripLatch = false;
}

void CommandApi::setPinchLoad(float pinchLoad) {
    LoadProtectionState& protection = m_protection.state();
    protection.m_pinchLoad = pinchLoad;
    // Works like setGripLoad, but for the pinch latch: only when it is set are both directions
    // freed.
    if (!protection.m_pinchLatch)
        return;
    m_emulator.record().m_upAllowed = m_emulator.record().m_downAllowed = 1;
    protection.m_pinchLatch = false;
}

void CommandApi::logDatumOutOfRange(const char* operation) {
    m_emulator.log().write(std::string(operation) + " system datumNo is OUT OF RANGE=" +
                           std::to_string(m_emulator.record().m_datumNo) + "\n");
}

void CommandApi::doPeriodActions() {
    // The extremes are brought up to date first, and in every period, because stopAtBreak compares
    // the same reading with them.
    if (m_emulator.relativeLoadReading() < m_state.m_lowestLoadSeen)
        m_state.m_lowestLoadSeen = m_emulator.relativeLoadReading();
    if (m_emulator.relativeLoadReading() > m_state.m_highestLoadSeen)
        m_state.m_highestLoadSeen = m_emulator.relativeLoadReading();
    // Checked even without a move or hold in m_state, and a stop here ends the period, so the
    // application gets one notice.
    if (stopAtStageTravel())
        return;
    if (m_state.m_moveMode == 0 && !m_state.m_holdActive)
        return;
    stopAtForMoveLimits();
    // Asked again because a limit that was reached has just stopped the motion; the break check is
    // then skipped.
    if (m_state.m_moveMode == 0 && !m_state.m_holdActive)
        return;
    stopAtBreak();
}

bool CommandApi::stopAtStageTravel() {
    const ControllerEmulatorRecord& r = m_emulator.record();
    const float distance = m_emulator.relativeDistance();
    // Velocities set by the commands are absolute values, so no sign needs checking; below 0.01
    // the stage counts as standing.
    const bool moving = r.m_velocity >= 0.01f;
    // Only a move further out is stopped, so the stage can always be brought back inside its travel;
    // the distance bit tells a step waiting for the move that it has ended.
    if (distance < m_state.m_minStageDistance && moving && r.m_direction == 1) {
        stopMotion();
        m_emulator.notifyApplication(EmulatorStatus::kMinDistanceForMove);
        return true;
    }
    if (distance > m_state.m_maxStageDistance && moving && r.m_direction == 0) {
        stopMotion();
        m_emulator.notifyApplication(EmulatorStatus::kMaxDistanceForMove);
        return true;
    }
    return false;
}

void CommandApi::stopAtForMoveLimits() {
    ControllerEmulatorRecord& r = m_emulator.record();
    // Several limits can be reached in one period; their bits are gathered and sent in a single
    // notice.
    std::uint32_t reached = 0;
    // The continuation zone makes a limit count early: with a zone of 2, a minimum of 40 is
    // reached at 42 and a maximum of 250 at 248.
    if (r.m_minLoadOn && m_emulator.relativeLoadReading() <= r.m_minLoad + r.m_loadContinuationZone)
        reached |= EmulatorStatus::kMinLoadForMove;
    if (r.m_maxLoadOn && m_emulator.relativeLoadReading() >= r.m_maxLoad - r.m_loadContinuationZone)
        reached |= EmulatorStatus::kMaxLoadForMove;
    if (r.m_minDistanceOn && m_emulator.relativeDistance() <= r.m_minDistance + r.m_distanceContinuationZone)
        reached |= EmulatorStatus::kMinDistanceForMove;
    if (r.m_maxDistanceOn && m_emulator.relativeDistance() >= r.m_maxDistance - r.m_distanceContinuationZone)
        reached |= EmulatorStatus::kMaxDistanceForMove;
    // Sizes are compared, so a reading of -5 reaches a maximum of 4.
    if (r.m_maxExtensometerOn && std::fabs(m_emulator.extensometer1()) >= std::fabs(r.m_maxExtensometer))
        reached |= EmulatorStatus::kMaxExtensometerForMove;
    if (reached == 0)
        return;
    stopMotion();
    m_emulator.notifyApplication(reached);
    // Every for-move flag goes off, including those of limits not reached, so the next move has to
    // set its own.
    forMoveFlagsOff();
}

void CommandApi::stopAtBreak() {
    const float minimum = m_state.m_minBreakLoad;
    // The extremes remember the furthest load since their reset, so a minimum of 500 counts as met
    // even if the load has fallen again. Once met, the wait stays over until 1016 sets it anew.
    if (m_state.m_minBreakWaiting) {
        if (minimum > 0 && m_state.m_highestLoadSeen >= minimum)
            m_state.m_minBreakWaiting = false;
        else if (minimum < 0 && m_state.m_lowestLoadSeen <= minimum)
            m_state.m_minBreakWaiting = false;
        else
            return;
    }
    // A minimum of 0 gives no side to measure a break from.
    if (minimum == 0)
        return;
    std::uint32_t broke = 0;
    if (minimum > 0) {
        const float highest = m_state.m_highestLoadSeen;
        // With a highest load of 1000, 30 percent means a break at 700 or below, and a drop of 50
        // one at 950 or below. Both bits can be set together.
        if (m_state.m_breakPercentOn &&
            m_emulator.relativeLoadReading() <= (100 - m_state.m_breakPercent) / 100 * highest)
            broke |= EmulatorStatus::kBreakAfterPercent;
        if (m_state.m_breakDropOn && m_emulator.relativeLoadReading() <= highest - m_state.m_breakDropLoad)
            broke |= EmulatorStatus::kBreakAfterDrop;
    } else {
        // The mirror image for negative loads: from a lowest load of -1000, 30 percent breaks at
        // -700 or above and a drop of 50 at -950 or above.
        const float lowest = m_state.m_lowestLoadSeen;
        if (m_state.m_breakPercentOn &&
            m_emulator.relativeLoadReading() >= (100 - m_state.m_breakPercent) / 100 * lowest)
            broke |= EmulatorStatus::kBreakAfterPercent;
        if (m_state.m_breakDropOn && m_emulator.relativeLoadReading() >= lowest + m_state.m_breakDropLoad)
            broke |= EmulatorStatus::kBreakAfterDrop;
    }
    if (broke == 0)
        return;
    // Leaves mode 0 and no hold, so the next period does not report the same break again. The
    // break settings and the extremes stay until they are reset by command.
    stopMotion();
    m_emulator.notifyApplication(broke);
}
