// The exported C functions of the edge sensor, lamp, line, encoder and self-test family.

#include "BoardLink.h"
#include "EdgeSensor.h"
#include "ExportGuard.h"
#include "VntAxis.h"

using Vantrel::Board::BoardLink;
using Vantrel::Board::EdgeSensor;
using Vantrel::Board::Guarded;

namespace {

// Every export below goes through here: it names itself, and its lambda gets the EdgeSensor of the
// shared BoardLink. Fetching the instance inside the guarded lambda keeps an exception from that
// step within the library too. The lambdas may capture the caller's arguments by reference because
// their result is returned from this call, so they have finished before those arguments go out of
// scope.
template <class Work> bool Edge(const char* name, Work&& work) {
    return Guarded(name, false, [&] { return work(BoardLink::instance().edge()); });
}

} // namespace

extern "C" {

// The five result pointers are handed on unchanged, and only the returned flag tells whether the
// install succeeded.
bool VNTAxis_ManEdgeInstall(uint16_t* value1, uint16_t* value2, uint16_t* value3, uint16_t* value4,
                            uint8_t* value5) {
    return Edge("VNTAxis_ManEdgeInstall",
                [&](EdgeSensor& edge) { return edge.install(value1, value2, value3, value4, value5); });
}

bool VNTAxis_ManEdgeCalDark(uint16_t* mean, uint8_t* value, uint8_t flag) {
    return Edge("VNTAxis_ManEdgeCalDark",
                [&](EdgeSensor& edge) { return edge.calibrateDark(mean, value, flag); });
}

// Differs from the dark calibration in giving four means where that one gives a single mean; the
// value and flag arguments have the same types in both.
bool VNTAxis_ManEdgeCalLight(uint16_t* mean1, uint16_t* mean2, uint16_t* mean3, uint16_t* mean4,
                             uint8_t* value, uint8_t flag) {
    return Edge("VNTAxis_ManEdgeCalLight", [&](EdgeSensor& edge) {
        return edge.calibrateLight(mean1, mean2, mean3, mean4, value, flag);
    });
}

bool VNTAxis_ConfigureEdge(uint8_t source, uint8_t edgeType) {
    return Edge("VNTAxis_ConfigureEdge",
                [&](EdgeSensor& edge) { return edge.configureEdge(source, edgeType); });
}

// The switch stays a byte all the way to enableOutput; it is not reduced to 0 or 1 here.
bool VNTAxis_EnableOE(uint8_t on) {
    return Edge("VNTAxis_EnableOE", [&](EdgeSensor& edge) { return edge.enableOutput(on); });
}

// Six 16-bit values come first and one byte last. The first six share a type, so the compiler
// would not notice two of them swapped; keep their order the same here and in configureOutput.
bool VNTAxis_ConfigureOE(uint16_t value1, uint16_t value2, uint16_t value3, uint16_t value4, uint16_t value5,
                         uint16_t value6, uint8_t value7) {
    return Edge("VNTAxis_ConfigureOE", [&](EdgeSensor& edge) {
        return edge.configureOutput(value1, value2, value3, value4, value5, value6, value7);
    });
}

bool VNTAxis_EnableLaser(uint8_t on) {
    return Edge("VNTAxis_EnableLaser", [&](EdgeSensor& edge) { return edge.enableLaser(on); });
}

bool VntAxis_SetLampEnable(uint8_t lamp, uint8_t on) {
    return Edge("VntAxis_SetLampEnable", [&](EdgeSensor& edge) { return edge.setLampEnable(lamp, on); });
}

bool VntAxis_SetLampLevel(uint8_t lamp, uint8_t level) {
    return Edge("VntAxis_SetLampLevel", [&](EdgeSensor& edge) { return edge.setLampLevel(lamp, level); });
}

// Takes level before on, and hands both over in one call to the sensor object instead of going
// through the two exports above.
bool VntAxis_LampLevelAndEnable(uint8_t lamp, uint8_t level, uint8_t on) {
    return Edge("VntAxis_LampLevelAndEnable",
                [&](EdgeSensor& edge) { return edge.lampLevelAndEnable(lamp, level, on); });
}

// The mask is passed on whole, so one call states the direction for all lines it covers, not for a
// single line.
bool VNTAxis_SetGpioDirection(uint8_t mask) {
    return Edge("VNTAxis_SetGpioDirection", [&](EdgeSensor& edge) { return edge.setGpioDirection(mask); });
}

bool VNTAxis_SetGpioOutput(uint8_t levels) {
    return Edge("VNTAxis_SetGpioOutput", [&](EdgeSensor& edge) { return edge.setGpioOutput(levels); });
}

bool VNTAxis_GetGpioInput(uint8_t* inputs) {
    return Edge("VNTAxis_GetGpioInput", [&](EdgeSensor& edge) { return edge.gpioInput(inputs); });
}

bool VNTAxis_SetTriggerOuts(uint8_t outputs) {
    return Edge("VNTAxis_SetTriggerOuts", [&](EdgeSensor& edge) { return edge.setTriggerOuts(outputs); });
}

bool VNTAxis_GetTriggerIns(uint8_t* inputs) {
    return Edge("VNTAxis_GetTriggerIns", [&](EdgeSensor& edge) { return edge.triggerIns(inputs); });
}

// The two mode arrays are not const because they are also written: a mode of 12 comes back to the
// caller as 8, while a mode of 8 stays as it is. The caller therefore needs writable arrays of
// four, and should expect its own values to change. The TTL flags are only read.
bool VNTAxis_ConfigEncoders(uint8_t* modesA, uint8_t* modesB, const uint8_t* ttlFlags) {
    return Edge("VNTAxis_ConfigEncoders",
                [&](EdgeSensor& edge) { return edge.configEncoders(modesA, modesB, ttlFlags); });
}

bool VNTAxis_ConfigureRefMarks(uint8_t configuration) {
    return Edge("VNTAxis_ConfigureRefMarks",
                [&](EdgeSensor& edge) { return edge.configureRefMarks(configuration); });
}

bool VNTAxis_EnableReferenceMarks(uint8_t mask) {
    return Edge("VNTAxis_EnableReferenceMarks",
                [&](EdgeSensor& edge) { return edge.enableReferenceMarks(mask); });
}

// Four positions and a count come back for one axis. A false answer can mean that the lock was not
// had, so it does not prove that there are no marks.
bool VntAxis_GetRefMarks(uint8_t axis, int32_t* position1, int32_t* position2, int32_t* position3,
                         int32_t* position4, int32_t* count) {
    return Edge("VntAxis_GetRefMarks", [&](EdgeSensor& edge) {
        return edge.refMarks(axis, position1, position2, position3, position4, count);
    });
}

// Reports through count as well as through the returned flag, so a caller should look at both.
bool VNTAxis_HasEdgeOccured(uint16_t* count) {
    return Edge("VNTAxis_HasEdgeOccured", [&](EdgeSensor& edge) { return edge.hasEdgeOccurred(count); });
}

// Each successful call consumes one event, so a caller empties the queue by calling until false
// comes back. As false also stands for a lock that was not had, it does not prove that the queue
// is empty.
bool VNTAxis_GetEdgeStatus(uint16_t* count, uint32_t* value0, uint32_t* value4, uint32_t* value8,
                           uint32_t* value12, uint16_t* value16, uint16_t* value18, uint16_t* value20,
                           uint16_t* value22, uint16_t* value24, uint16_t* value26) {
    return Edge("VNTAxis_GetEdgeStatus", [&](EdgeSensor& edge) {
        // The numbers in the names step by the width of the values: four of 4 bytes from 0 to 12,
        // then six of 2 bytes from 16 to 26. Neighbours of the same type could be swapped without
        // a compile error, so the order must match edgeStatus.
        return edge.edgeStatus(count, value0, value4, value8, value12, value16, value18, value20, value22,
                               value24, value26);
    });
}

bool VntAxis_HasButtonPressOccured(uint8_t* buttons) {
    return Edge("VntAxis_HasButtonPressOccured",
                [&](EdgeSensor& edge) { return edge.hasButtonPressOccurred(buttons); });
}

// The count is signed and reaches sendUart as given; the buffer must hold at least that many
// bytes.
bool VntAxis_ManSendUART(const uint8_t* bytes, int32_t count) {
    return Edge("VntAxis_ManSendUART", [&](EdgeSensor& edge) { return edge.sendUart(bytes, count); });
}

bool VntAxis_ManConfigUART(uint32_t value, uint8_t byte1, uint8_t byte2) {
    return Edge("VntAxis_ManConfigUART",
                [&](EdgeSensor& edge) { return edge.configUart(value, byte1, byte2); });
}

// Two answers come back: the returned flag for the call, and the byte behind result for the test.
bool VNTAxis_GericHardwareTest(uint8_t test, uint8_t* result) {
    return Edge("VNTAxis_GericHardwareTest",
                [&](EdgeSensor& edge) { return edge.hardwareTest(test, result); });
}

bool VntAxis_ManConfigureTTLExtMode(uint8_t mode, uint32_t value) {
    return Edge("VntAxis_ManConfigureTTLExtMode",
                [&](EdgeSensor& edge) { return edge.configureTtlExtMode(mode, value); });
}

// The repeat count is handed on without a check at this level; its limits of 0 and 186 are part of
// the contract with the caller.
bool VNTAxis_SendTestDG(int32_t repeatCount) {
    return Edge("VNTAxis_SendTestDG", [&](EdgeSensor& edge) { return edge.sendTestDatagram(repeatCount); });
}

} // extern "C"
