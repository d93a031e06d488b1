#pragma once

// The exported functions of libvntaxis.so (C calling convention, by name). Every export that answers a
// flag answers a one-byte boolean, true = success; failures go to the debug log only. No export throws.

#include <stdbool.h>
#include <stdint.h>

#define VNTAXIS_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

// One stream sample as the stream callback gets it: 64 bytes, little-endian, valid only during the call.
typedef struct AxisStreamRecord {
    int32_t stepNumber;         //  0
    int32_t controllerTimeMs;   //  4
    uint32_t hostTickMs;        //  8  when the datagram was handled
    float positionRaw;          // 12
    float forceRaw;             // 16
    float extensometer1Raw;     // 20
    float extensometer1;        // 24  raw minus its reference
    float extensometer2Raw;     // 28
    float extensometer2;        // 32  raw minus its reference
    float position;             // 36  raw minus the position offset of the current datum
    float force;                // 40  raw minus the force offset of the current datum (raw while 0x2000)
    float balanceMass;          // 44
    int32_t ioWord;             // 48
    uint16_t status;            // 52
    uint8_t unused54[2];        // 54
    int32_t streamCount;        // 56
    uint8_t extensometer1Valid; // 60
    uint8_t extensometer2Valid; // 61
    uint8_t unused62[2];        // 62
} AxisStreamRecord;

typedef void (*AxisStreamCallback)(struct AxisStreamRecord* record);

// The 28-byte controller command record, little-endian: int32 kind, int32 step, int32 third field,
// int32 command code, three floats. The library reads it byte by byte, so the caller's own type of
// that layout may be passed.
struct ControllerCommand;

// What the caller hands to VntAxis_Init (or null).
typedef struct AxisInitParams {
    AxisStreamCallback streamCallback; // called on the reader thread for every sample; null = none
    int32_t balancePort;               // serial port number of the balance; 103 = no balance
} AxisInitParams;

// Opening, closing, board type and counts.
VNTAXIS_API bool VntAxis_Init(AxisInitParams* params);
VNTAXIS_API bool VntAxis_Close(void);
VNTAXIS_API bool VNTAxis_BoardPresent(void);
VNTAXIS_API bool VntAxis_BoardPresent(void);
VNTAXIS_API bool VNTAxis_SetThreadReadDelay(int32_t milliseconds);
// 0 after a scan, 1 when the device list could not be had.
VNTAXIS_API uint8_t VntAxis_GetVNTBoardType(uint8_t* connected, uint8_t* maxAxes, uint8_t* counterCardOnly,
                                            uint8_t* processorInstalled);
VNTAXIS_API uint8_t VntAxis_GetVNTBoardTypeShort(uint8_t* kind);
VNTAXIS_API uint8_t VntAxis_GetSingleAxisBoardType(uint8_t* type);
VNTAXIS_API bool VntAxis_GetError(uint8_t* error);
VNTAXIS_API bool VNTAxis_GetCommState(int32_t* bytesWritten, int32_t* bytesRead);
VNTAXIS_API bool VntAxis_GetCounts(int32_t* axis0, int32_t* axis1, int32_t* axis2, int32_t* axis3,
                                   uint16_t* status);
VNTAXIS_API bool VntAxis_GetPos(uint8_t axis, float* position, uint16_t* status);

// The link and byte order.
VNTAXIS_API bool VNTAxis_ResynchCommunciation(void);
VNTAXIS_API bool Resynch2(void);
VNTAXIS_API bool VntAxis_FlushWaitQueue(void);
VNTAXIS_API void VntAxis_IntToChar(uint8_t* destination, int32_t value, int32_t* offset);
VNTAXIS_API void VntAxis_FloatToChar(uint8_t* destination, float value, int32_t* offset);
VNTAXIS_API float VntAxis_BytesToFloat(const uint8_t* source, uint8_t* offset);

// Stream values: read from the last stream record.
VNTAXIS_API bool VntAxis_CNCGetIOWord(int32_t* word);
VNTAXIS_API bool VntAxis_CNCGetAverageForce(float* force);
VNTAXIS_API bool VntAxis_CNCGetAverageADC2(float* value);
VNTAXIS_API bool VntAxis_CNCGetAverageADC3(float* value);
VNTAXIS_API bool VntAxis_CNCGetLastStreamPos(float* position);
VNTAXIS_API bool VNTAxis_CNCGetStreamCount(int32_t* count);
VNTAXIS_API bool VntAxis_GetActualExtensometerLength(uint8_t extensometer, float* length);
VNTAXIS_API bool VntAxis_CNCGetForceDatumInfo(float* forceOffset0, float* forceOffset1, uint8_t* datumNumber);
VNTAXIS_API bool VntAxis_CNCSetStreamSize(uint8_t size);

// Controller command, motion and force.
VNTAXIS_API bool VntAxis_CNCSendKVCommand(const struct ControllerCommand* command);
VNTAXIS_API bool VntAxis_CNCResetCounter(void);
VNTAXIS_API bool VntAxis_CNCSetPID(uint8_t axis, float proportional, float integral, float derivative,
                                   float integralLimit);
VNTAXIS_API bool VntAxis_CNCGetPID(uint8_t axis, float* proportional, float* integral, float* derivative,
                                   float* integralLimit);
VNTAXIS_API bool VntAxis_CNCSetVelocity(uint8_t axis, float velocity);
VNTAXIS_API bool VntAxis_CNCSetNextGotoVelocity(uint8_t axis, float velocity);
VNTAXIS_API bool VntAxis_CNCGetVelocity(uint8_t selector, float* velocity);
VNTAXIS_API bool VntAxis_CNCSetAcceleration(uint8_t axis, float acceleration);
VNTAXIS_API bool VntAxis_CNCGetAcceleration(uint8_t axis, float* acceleration);
VNTAXIS_API bool VntAxis_CNCSetContinuation(uint8_t axis, float zone);
VNTAXIS_API bool VntAxis_CNCGetContinuation(uint8_t axis, float* zone);
VNTAXIS_API bool VntAxis_CNCSetFollowingLimit(uint8_t axis, float limit);
VNTAXIS_API bool VntAxis_CNCGetFollowingLimit(uint8_t axis, float* limit);
VNTAXIS_API bool VntAxis_CNCSetJoystickConfig(uint8_t axis, uint16_t maximum, uint16_t center,
                                              uint16_t minimum, uint8_t reversed, float deadband);
VNTAXIS_API bool VntAxis_CNCSetAmplifierEnable(uint8_t on);
VNTAXIS_API bool VntAxis_CNCSingleAxisGoto(uint8_t axis, uint8_t flag, float target);
VNTAXIS_API bool VntAxis_CNCGetTarget(uint8_t axis, float* target);
VNTAXIS_API bool VntAxis_CNCSingleAxisGotoForce(uint8_t axis, uint8_t mode, float force);
VNTAXIS_API bool VntAxis_CNCGetRawForce(float seconds, int32_t* count, float* average, uint8_t mode);
VNTAXIS_API bool VntAxis_CNCGetForceResolution(int32_t* value, float* resolution);
VNTAXIS_API bool VntAxis_CNCSetHoldForceConfiguration(uint8_t axis, float moveMaxVelocityPercent,
                                                      float holdMaxVelocity, uint8_t averagePoints,
                                                      float moveMaxVelocityAtForce);
VNTAXIS_API bool VntAxis_CNCSetForcePWMOffset(uint8_t axis, float offset);
VNTAXIS_API bool VntAxis_CNCConfigureForceRateSettings(float startingVelocity, float maxVelocityPercent,
                                                       float ratchetUpPercent, float ratchetDownTime,
                                                       uint8_t reversalCount);
VNTAXIS_API bool VntAxis_CNCConfigureForceRate(float forceRate);
VNTAXIS_API bool VntAxis_CNCConfigureForceRatePID(float first, float second, float third, float fourth);
VNTAXIS_API bool VntAxis_CNCSetRealTime(uint32_t seconds);
VNTAXIS_API bool VntAxis_CNCSetExtraChannelSource(uint8_t source);
VNTAXIS_API bool VntAxis_CNCGetMotorInfo(uint8_t axis, int32_t* value1, int32_t* value2, int32_t* value3,
                                         int32_t* value4, uint16_t* value5, uint16_t* value6, int32_t* value7,
                                         uint8_t* value8);
VNTAXIS_API bool VntAxis_CNCGetColumnInfo(uint8_t* first, uint8_t* second);
VNTAXIS_API bool VNTAxis_CNCSetTEDSChannel(uint8_t channel);
VNTAXIS_API bool VNTAxis_CNCGetTEDSChannel(uint8_t* channel);
VNTAXIS_API bool VntAxis_CNCGetTedsPresent(uint8_t* present);
VNTAXIS_API bool VntAxis_CNCGetTedsSN(int32_t* serialNumber);
// Page 0 gives 8 bytes, any other page 32.
VNTAXIS_API bool VNTAxis_CNCReadTEDSChipInfo(uint8_t page, uint8_t* buffer);
// `buffer` holds 32 bytes; its first byte becomes their checksum.
VNTAXIS_API bool VNTAxis_CNCWriteTEDSChipInfo(uint8_t page, uint8_t* buffer);
VNTAXIS_API bool VNTAxis_CNCReadExtensometerChipInfo(void);
VNTAXIS_API bool VNTAxis_CNCWriteExtensometerChipInfo(void);

// Board information, flash and firmware.
VNTAXIS_API bool VNTAxis_GetMBVersion(uint8_t* revision);
VNTAXIS_API bool VNTAxis_GetFPGAVersion(uint16_t* revision);
VNTAXIS_API bool VNTAxis_GetEdgeVersion(uint8_t* revision);
VNTAXIS_API bool VNTAxis_IsRunningBootLoader(uint8_t* applicationRunning);
VNTAXIS_API bool VNTAxis_GetBootLoaderVersion(uint8_t* major, uint8_t* minor, uint8_t* build);
VNTAXIS_API bool VNTAxis_GetApplicationVersion(uint8_t* major, uint8_t* minor, uint8_t* build);
VNTAXIS_API bool VNTAxis_ReadAxisRev(int32_t* revisions);
VNTAXIS_API bool VNTAxis_ReadRange(uint32_t address, uint8_t count, uint8_t* buffer);
// At most 251 bytes.
VNTAXIS_API bool VNTAxis_ProgramRange(uint32_t address, uint8_t count, const uint8_t* data);
VNTAXIS_API bool VNTAxis_EraseRange(uint32_t address, uint32_t length);
VNTAXIS_API bool VNTAxis_EraseRangeWait(uint32_t address, uint32_t length, uint32_t limitMs);
VNTAXIS_API bool VNTAxis_GetFlashChecksum(uint32_t address, uint32_t length, uint32_t* checksum);
VNTAXIS_API bool VNTAxis_ProgramFPGA(uint32_t address);
VNTAXIS_API bool VNTAxis_GotoImage(uint32_t address);
VNTAXIS_API bool VntAxis_CNCSetVoltResolution(float slope, float intercept, uint8_t channel);
VNTAXIS_API bool VntAxis_CNCSetForceResolution(int32_t value, float resolution, uint8_t sensorType);

// Edge sensor, laser, lamps, lines, encoders, reference marks, buttons, UART and self-tests.
VNTAXIS_API bool VNTAxis_ManEdgeInstall(uint16_t* value1, uint16_t* value2, uint16_t* value3,
                                        uint16_t* value4, uint8_t* value5);
VNTAXIS_API bool VNTAxis_ManEdgeCalDark(uint16_t* mean, uint8_t* value, uint8_t flag);
VNTAXIS_API bool VNTAxis_ManEdgeCalLight(uint16_t* mean1, uint16_t* mean2, uint16_t* mean3, uint16_t* mean4,
                                         uint8_t* value, uint8_t flag);
VNTAXIS_API bool VNTAxis_ConfigureEdge(uint8_t source, uint8_t edgeType);
VNTAXIS_API bool VNTAxis_EnableOE(uint8_t on);
VNTAXIS_API bool VNTAxis_ConfigureOE(uint16_t value1, uint16_t value2, uint16_t value3, uint16_t value4,
                                     uint16_t value5, uint16_t value6, uint8_t value7);
VNTAXIS_API bool VNTAxis_EnableLaser(uint8_t on);
VNTAXIS_API bool VntAxis_SetLampEnable(uint8_t lamp, uint8_t on);
VNTAXIS_API bool VntAxis_SetLampLevel(uint8_t lamp, uint8_t level);
VNTAXIS_API bool VntAxis_LampLevelAndEnable(uint8_t lamp, uint8_t level, uint8_t on);
VNTAXIS_API bool VNTAxis_SetGpioDirection(uint8_t mask);
VNTAXIS_API bool VNTAxis_SetGpioOutput(uint8_t levels);
VNTAXIS_API bool VNTAxis_GetGpioInput(uint8_t* inputs);
VNTAXIS_API bool VNTAxis_SetTriggerOuts(uint8_t outputs);
VNTAXIS_API bool VNTAxis_GetTriggerIns(uint8_t* inputs);
// Three arrays of four: modes A, modes B (a mode above 8 is set to 8 in place), TTL flags.
VNTAXIS_API bool VNTAxis_ConfigEncoders(uint8_t* modesA, uint8_t* modesB, const uint8_t* ttlFlags);
VNTAXIS_API bool VNTAxis_ConfigureRefMarks(uint8_t configuration);
VNTAXIS_API bool VNTAxis_EnableReferenceMarks(uint8_t mask);
// Axis 0 to 3; false when "AxisLock" was not had.
VNTAXIS_API bool VntAxis_GetRefMarks(uint8_t axis, int32_t* position1, int32_t* position2, int32_t* position3,
                                     int32_t* position4, int32_t* count);
VNTAXIS_API bool VNTAxis_HasEdgeOccured(uint16_t* count);
// The oldest edge event, which is removed; false when none waits or "AxisLock" was not had.
VNTAXIS_API bool VNTAxis_GetEdgeStatus(uint16_t* count, uint32_t* value0, uint32_t* value4, uint32_t* value8,
                                       uint32_t* value12, uint16_t* value16, uint16_t* value18,
                                       uint16_t* value20, uint16_t* value22, uint16_t* value24,
                                       uint16_t* value26);
VNTAXIS_API bool VntAxis_HasButtonPressOccured(uint8_t* buttons);
VNTAXIS_API bool VntAxis_ManSendUART(const uint8_t* bytes, int32_t count);
VNTAXIS_API bool VntAxis_ManConfigUART(uint32_t value, uint8_t byte1, uint8_t byte2);
VNTAXIS_API bool VNTAxis_GericHardwareTest(uint8_t test, uint8_t* result);
VNTAXIS_API bool VntAxis_ManConfigureTTLExtMode(uint8_t mode, uint32_t value);
// Repeat count 0 to 186.
VNTAXIS_API bool VNTAxis_SendTestDG(int32_t repeatCount);

// The two-axis counter card without processor.
VNTAXIS_API bool VNTAxis2_GetFPGAVersion(uint8_t* revision);
VNTAXIS_API bool VNTAxis2_GetMBVersion(uint8_t* revision);
// False when "AxisLock" was not had.
VNTAXIS_API bool VntAxis2_GetCounts(int32_t* axis0, int32_t* axis1, uint16_t* status);
VNTAXIS_API bool VNTAxis2_EnableReferenceMarks(uint8_t mask);
VNTAXIS_API bool VNTAxis2_ConfigureRefMarks(uint8_t configuration);

// JTAG: a general port and the device-programming port. n bits travel as ceil(n / 8) bytes.
VNTAXIS_API bool VntAxis_SetJTAGOut(uint8_t pins);
VNTAXIS_API bool VntAxis_GetJTAGIn(uint8_t* pins);
VNTAXIS_API bool VntAxis_JtagGotoState(uint8_t state, uint8_t second);
// At most 992 bits.
VNTAXIS_API bool VntAxis_JtagShiftIn(uint8_t first, uint16_t bits, const uint8_t* data, uint8_t fourth);
// At most 1024 bits; `out` gets ceil(bits / 8) bytes.
VNTAXIS_API bool VntAxis_JtagShiftInOut(uint16_t bits, const uint8_t* in, uint8_t* out);
VNTAXIS_API void VntAxis_DPJtagInit(void);
VNTAXIS_API void VntAxis_DPJtagTms(uint8_t tms);
VNTAXIS_API void VntAxis_DPJtagTmsTdi(uint8_t tms, uint8_t tdi);
// The TDO byte; 0 when the exchange failed.
VNTAXIS_API uint8_t VntAxis_DPJtagTmsTdiTdo(uint8_t tms, uint8_t tdi);

#ifdef __cplusplus
}

#include <cstddef>
static_assert(sizeof(AxisStreamRecord) == 64);
static_assert(offsetof(AxisStreamRecord, hostTickMs) == 8 && offsetof(AxisStreamRecord, forceRaw) == 16);
static_assert(offsetof(AxisStreamRecord, extensometer2) == 32 &&
              offsetof(AxisStreamRecord, balanceMass) == 44);
static_assert(offsetof(AxisStreamRecord, ioWord) == 48 && offsetof(AxisStreamRecord, status) == 52);
static_assert(offsetof(AxisStreamRecord, streamCount) == 56 &&
              offsetof(AxisStreamRecord, extensometer1Valid) == 60);
#endif
