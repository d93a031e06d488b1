#pragma once

// The exported functions of libvntaxis.so (C calling convention, by name). Every export that answers a
// flag answers a one-byte boolean, true = success; failures go to the debug log only. No export throws.

#include <stdbool.h>
#include <stdint.h>

#define VNTAXIS_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

struct AxisStreamRecord;
typedef void (*AxisStreamCallback)(struct AxisStreamRecord* record);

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

#ifdef __cplusplus
}
#endif
