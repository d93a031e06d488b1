// The exported C functions of the controller command, motion, force and identification-chip family.

#include "BoardLink.h"
#include "ExportGuard.h"
#include "MotionControl.h"
#include "VntAxis.h"

using Vantrel::Board::BoardLink;
using Vantrel::Board::Guarded;
using Vantrel::Board::MotionControl;

extern "C" {

// The pointer is handed on as it came and nothing here looks at the command. The struct keyword
// keeps the signature usable from C, where the tag alone names no type.
bool VntAxis_CNCSendKVCommand(const struct ControllerCommand* command) {
    return Guarded("VntAxis_CNCSendKVCommand", false,
                   [&] { return BoardLink::instance().motion().sendCommand(command); });
}

bool VntAxis_CNCResetCounter(void) {
    return Guarded("VntAxis_CNCResetCounter", false,
                   [&] { return BoardLink::instance().motion().resetCounter(); });
}

// The four values after the axis are all floats, so a swapped pair would compile unnoticed. Their
// order has to stay proportional, integral, derivative, integral limit, here, in the call and in
// VntAxis_CNCGetPID.
bool VntAxis_CNCSetPID(uint8_t axis, float proportional, float integral, float derivative,
                       float integralLimit) {
    return Guarded("VntAxis_CNCSetPID", false, [&] {
        return BoardLink::instance().motion().setPid(axis, proportional, integral, derivative, integralLimit);
    });
}

// The results come back in the order VntAxis_CNCSetPID takes them; the pointers reach getPid()
// unchecked.
bool VntAxis_CNCGetPID(uint8_t axis, float* proportional, float* integral, float* derivative,
                       float* integralLimit) {
    return Guarded("VntAxis_CNCGetPID", false, [&] {
        return BoardLink::instance().motion().getPid(axis, proportional, integral, derivative, integralLimit);
    });
}

bool VntAxis_CNCSetVelocity(uint8_t axis, float velocity) {
    return Guarded("VntAxis_CNCSetVelocity", false,
                   [&] { return BoardLink::instance().motion().setVelocity(axis, velocity); });
}

bool VntAxis_CNCSetNextGotoVelocity(uint8_t axis, float velocity) {
    return Guarded("VntAxis_CNCSetNextGotoVelocity", false,
                   [&] { return BoardLink::instance().motion().setNextGotoVelocity(axis, velocity); });
}

// The first argument is called a selector, not an axis as in the setters, and is passed on without
// a range check.
bool VntAxis_CNCGetVelocity(uint8_t selector, float* velocity) {
    return Guarded("VntAxis_CNCGetVelocity", false,
                   [&] { return BoardLink::instance().motion().getVelocity(selector, velocity); });
}

// One routine, setAxisValue(), serves acceleration, continuation and following limit, and the
// constant picks which. The export's name goes in twice, to Guarded and to setAxisValue(), so both
// strings must change together when this is copied or renamed.
bool VntAxis_CNCSetAcceleration(uint8_t axis, float acceleration) {
    return Guarded("VntAxis_CNCSetAcceleration", false, [&] {
        return BoardLink::instance().motion().setAxisValue("VntAxis_CNCSetAcceleration",
                                                           MotionControl::kAcceleration, axis, acceleration);
    });
}

// Reads with the same constant the setter writes with; with another one the pair would no longer
// speak of the same value.
bool VntAxis_CNCGetAcceleration(uint8_t axis, float* acceleration) {
    return Guarded("VntAxis_CNCGetAcceleration", false, [&] {
        return BoardLink::instance().motion().getAxisValue("VntAxis_CNCGetAcceleration",
                                                           MotionControl::kAcceleration, axis, acceleration);
    });
}

// The value is a float for all three kinds of setting, so a wrong constant here would compile and
// change another setting.
bool VntAxis_CNCSetContinuation(uint8_t axis, float zone) {
    return Guarded("VntAxis_CNCSetContinuation", false, [&] {
        return BoardLink::instance().motion().setAxisValue("VntAxis_CNCSetContinuation",
                                                           MotionControl::kContinuation, axis, zone);
    });
}

bool VntAxis_CNCGetContinuation(uint8_t axis, float* zone) {
    return Guarded("VntAxis_CNCGetContinuation", false, [&] {
        return BoardLink::instance().motion().getAxisValue("VntAxis_CNCGetContinuation",
                                                           MotionControl::kContinuation, axis, zone);
    });
}

bool VntAxis_CNCSetFollowingLimit(uint8_t axis, float limit) {
    return Guarded("VntAxis_CNCSetFollowingLimit", false, [&] {
        return BoardLink::instance().motion().setAxisValue("VntAxis_CNCSetFollowingLimit",
                                                           MotionControl::kFollowing, axis, limit);
    });
}

bool VntAxis_CNCGetFollowingLimit(uint8_t axis, float* limit) {
    return Guarded("VntAxis_CNCGetFollowingLimit", false, [&] {
        return BoardLink::instance().motion().getAxisValue("VntAxis_CNCGetFollowingLimit",
                                                           MotionControl::kFollowing, axis, limit);
    });
}

// The three 16-bit positions run from maximum through center to minimum, not in rising order, and
// the compiler can't tell them apart: 4000, 2000, 100 means maximum 4000, center 2000, minimum
// 100.
bool VntAxis_CNCSetJoystickConfig(uint8_t axis, uint16_t maximum, uint16_t center, uint16_t minimum,
                                  uint8_t reversed, float deadband) {
    return Guarded("VntAxis_CNCSetJoystickConfig", false, [&] {
        return BoardLink::instance().motion().setJoystickConfig(axis, maximum, center, minimum, reversed,
                                                                deadband);
    });
}

bool VntAxis_CNCSetAmplifierEnable(uint8_t on) {
    return Guarded("VntAxis_CNCSetAmplifierEnable", false,
                   [&] { return BoardLink::instance().motion().setAmplifierEnable(on); });
}

// The flag is a byte like the axis, so the two could be swapped unnoticed; the axis comes first.
bool VntAxis_CNCSingleAxisGoto(uint8_t axis, uint8_t flag, float target) {
    return Guarded("VntAxis_CNCSingleAxisGoto", false,
                   [&] { return BoardLink::instance().motion().singleAxisGoto(axis, flag, target); });
}

bool VntAxis_CNCGetTarget(uint8_t axis, float* target) {
    return Guarded("VntAxis_CNCGetTarget", false,
                   [&] { return BoardLink::instance().motion().getTarget(axis, target); });
}

bool VntAxis_CNCSingleAxisGotoForce(uint8_t axis, uint8_t mode, float force) {
    return Guarded("VntAxis_CNCSingleAxisGotoForce", false,
                   [&] { return BoardLink::instance().motion().singleAxisGotoForce(axis, mode, force); });
}

// The inputs enclose the outputs: seconds comes first and mode last, with count and average filled
// in between. The time is a float, so fractions such as 0.5 can be given.
bool VntAxis_CNCGetRawForce(float seconds, int32_t* count, float* average, uint8_t mode) {
    return Guarded("VntAxis_CNCGetRawForce", false,
                   [&] { return BoardLink::instance().motion().getRawForce(seconds, count, average, mode); });
}

// Takes no sensor type, though VntAxis_CNCSetForceResolution needs one.
bool VntAxis_CNCGetForceResolution(int32_t* value, float* resolution) {
    return Guarded("VntAxis_CNCGetForceResolution", false,
                   [&] { return BoardLink::instance().motion().getForceResolution(value, resolution); });
}

// averagePoints is a byte, so 255 is the largest number that can be asked for; a caller's 300
// would arrive as 44.
bool VntAxis_CNCSetHoldForceConfiguration(uint8_t axis, float moveMaxVelocityPercent, float holdMaxVelocity,
                                          uint8_t averagePoints, float moveMaxVelocityAtForce) {
    return Guarded("VntAxis_CNCSetHoldForceConfiguration", false, [&] {
        return BoardLink::instance().motion().setHoldForceConfiguration(
            axis, moveMaxVelocityPercent, holdMaxVelocity, averagePoints, moveMaxVelocityAtForce);
    });
}

bool VntAxis_CNCSetForcePWMOffset(uint8_t axis, float offset) {
    return Guarded("VntAxis_CNCSetForcePWMOffset", false,
                   [&] { return BoardLink::instance().motion().setForcePwmOffset(axis, offset); });
}

// No axis is given here, nor in the two force rate exports that follow, unlike the hold force
// settings above.
bool VntAxis_CNCConfigureForceRateSettings(float startingVelocity, float maxVelocityPercent,
                                           float ratchetUpPercent, float ratchetDownTime,
                                           uint8_t reversalCount) {
    return Guarded("VntAxis_CNCConfigureForceRateSettings", false, [&] {
        return BoardLink::instance().motion().configureForceRateSettings(
            startingVelocity, maxVelocityPercent, ratchetUpPercent, ratchetDownTime, reversalCount);
    });
}

bool VntAxis_CNCConfigureForceRate(float forceRate) {
    return Guarded("VntAxis_CNCConfigureForceRate", false,
                   [&] { return BoardLink::instance().motion().configureForceRate(forceRate); });
}

// The arguments are told apart by position only and all four are floats, so they must be passed on
// in the order received.
bool VntAxis_CNCConfigureForceRatePID(float first, float second, float third, float fourth) {
    return Guarded("VntAxis_CNCConfigureForceRatePID", false, [&] {
        return BoardLink::instance().motion().configureForceRatePid(first, second, third, fourth);
    });
}

// Whole seconds in 32 unsigned bits: 4294967295 is the largest value and fractions can't be given.
bool VntAxis_CNCSetRealTime(uint32_t seconds) {
    return Guarded("VntAxis_CNCSetRealTime", false,
                   [&] { return BoardLink::instance().motion().setRealTime(seconds); });
}

bool VntAxis_CNCSetExtraChannelSource(uint8_t source) {
    return Guarded("VntAxis_CNCSetExtraChannelSource", false,
                   [&] { return BoardLink::instance().motion().setExtraChannelSource(source); });
}

// The outputs have three widths: value1 to value4 and value7 are 32 bits, value5 and value6 are
// 16, value8 is 8. The caller's variables must match, since a write uses the pointer's width and
// would overrun a smaller variable.
bool VntAxis_CNCGetMotorInfo(uint8_t axis, int32_t* value1, int32_t* value2, int32_t* value3, int32_t* value4,
                             uint16_t* value5, uint16_t* value6, int32_t* value7, uint8_t* value8) {
    return Guarded("VntAxis_CNCGetMotorInfo", false, [&] {
        return BoardLink::instance().motion().getMotorInfo(axis, value1, value2, value3, value4, value5,
                                                           value6, value7, value8);
    });
}

bool VntAxis_CNCGetColumnInfo(uint8_t* first, uint8_t* second) {
    return Guarded("VntAxis_CNCGetColumnInfo", false,
                   [&] { return BoardLink::instance().motion().getColumnInfo(first, second); });
}

// The prefix is spelled VNTAxis here but VntAxis in many neighbours. C linkage keeps the spelling
// in the symbol, so changing the letter case would break callers that look the function up by
// name.
bool VNTAxis_CNCSetTEDSChannel(uint8_t channel) {
    return Guarded("VNTAxis_CNCSetTEDSChannel", false,
                   [&] { return BoardLink::instance().motion().setTedsChannel(channel); });
}

bool VNTAxis_CNCGetTEDSChannel(uint8_t* channel) {
    return Guarded("VNTAxis_CNCGetTEDSChannel", false,
                   [&] { return BoardLink::instance().motion().getTedsChannel(channel); });
}

bool VntAxis_CNCGetTedsPresent(uint8_t* present) {
    return Guarded("VntAxis_CNCGetTedsPresent", false,
                   [&] { return BoardLink::instance().motion().getTedsPresent(present); });
}

bool VntAxis_CNCGetTedsSN(int32_t* serialNumber) {
    return Guarded("VntAxis_CNCGetTedsSN", false,
                   [&] { return BoardLink::instance().motion().getTedsSerialNumber(serialNumber); });
}

// No buffer size is passed, so the caller must provide room for whatever one page holds.
bool VNTAxis_CNCReadTEDSChipInfo(uint8_t page, uint8_t* buffer) {
    return Guarded("VNTAxis_CNCReadTEDSChipInfo", false,
                   [&] { return BoardLink::instance().motion().readTedsPage(page, buffer); });
}

// The buffer is not const, unlike the data of VNTAxis_ProgramRange, so the signature doesn't
// promise that the caller's bytes stay unchanged.
bool VNTAxis_CNCWriteTEDSChipInfo(uint8_t page, uint8_t* buffer) {
    return Guarded("VNTAxis_CNCWriteTEDSChipInfo", false,
                   [&] { return BoardLink::instance().motion().writeTedsPage(page, buffer); });
}

// Two names of one function; the extensometer's chip is reached through the TEDS channel instead.
bool VNTAxis_CNCReadExtensometerChipInfo(void) {
    // Fails at once without Guarded or the board link, so the answer doesn't depend on a board
    // being there.
    return false;
}

bool VNTAxis_CNCWriteExtensometerChipInfo(void) {
    // Forwards instead of repeating the constant, so the two names can't drift apart.
    return VNTAxis_CNCReadExtensometerChipInfo();
}

} // extern "C"
