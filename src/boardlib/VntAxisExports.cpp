// The exported C functions of libvntaxis.so: opening, board type and counts, the link and byte order.
// Each runs its work inside Guarded so that nothing is thrown across the library boundary.

#include "BoardLink.h"
#include "ByteOrder.h"
#include "ExportGuard.h"
#include "VntAxis.h"

#include <bit>

using Vantrel::Board::BoardLink;
using Vantrel::Board::Guarded;

extern "C" {

// params may be null, and it is passed on as it is, so init has to deal with that case itself.
bool VntAxis_Init(AxisInitParams* params) {
    return Guarded("VntAxis_Init", false, [&] { return BoardLink::instance().init(params); });
}

bool VntAxis_Close(void) {
    return Guarded("VntAxis_Close", false, [] { return BoardLink::instance().close(); });
}

bool VNTAxis_BoardPresent(void) {
    return Guarded("VNTAxis_BoardPresent", false, [] { return BoardLink::instance().linkOpen(); });
}

// Same function under the other spelling of the prefix. It forwards, so both give one answer, and
// Guarded sees the name VNTAxis_BoardPresent for either.
bool VntAxis_BoardPresent(void) {
    return VNTAxis_BoardPresent();
}

// setReadDelay gives no result to pass on, so true means only that the call came back without an
// exception.
bool VNTAxis_SetThreadReadDelay(int32_t milliseconds) {
    return Guarded("VNTAxis_SetThreadReadDelay", false, [&] {
        BoardLink::instance().setReadDelay(milliseconds);
        return true;
    });
}

// The answer here is a status, not a flag: 0 is success, so the fallback for Guarded is 1 where
// the boolean exports use false. It is written as uint8_t{1} to have the export's return type and
// not int.
uint8_t VntAxis_GetVNTBoardType(uint8_t* connected, uint8_t* maxAxes, uint8_t* counterCardOnly,
                                uint8_t* processorInstalled) {
    return Guarded("VntAxis_GetVNTBoardType", uint8_t{1}, [&] {
        return BoardLink::instance().boardFlags(connected, maxAxes, counterCardOnly, processorInstalled);
    });
}

uint8_t VntAxis_GetVNTBoardTypeShort(uint8_t* kind) {
    return Guarded("VntAxis_GetVNTBoardTypeShort", uint8_t{1},
                   [&] { return BoardLink::instance().boardTypeShort(kind); });
}

uint8_t VntAxis_GetSingleAxisBoardType(uint8_t* type) {
    return Guarded("VntAxis_GetSingleAxisBoardType", uint8_t{1},
                   [&] { return BoardLink::instance().singleAxisBoardType(type); });
}

bool VntAxis_GetError(uint8_t* error) {
    return Guarded("VntAxis_GetError", false, [&] { return BoardLink::instance().takeError(error); });
}

// Like the read delay, this has no failure result of its own; true follows whenever commState
// returns.
bool VNTAxis_GetCommState(int32_t* bytesWritten, int32_t* bytesRead) {
    return Guarded("VNTAxis_GetCommState", false, [&] {
        BoardLink::instance().commState(bytesWritten, bytesRead);
        return true;
    });
}

bool VntAxis_GetCounts(int32_t* axis0, int32_t* axis1, int32_t* axis2, int32_t* axis3, uint16_t* status) {
    return Guarded("VntAxis_GetCounts", false,
                   [&] { return BoardLink::instance().counts(axis0, axis1, axis2, axis3, status); });
}

bool VntAxis_GetPos(uint8_t axis, float* position, uint16_t* status) {
    return Guarded("VntAxis_GetPos", false,
                   [&] { return BoardLink::instance().position(axis, position, status); });
}

bool VNTAxis_ResynchCommunciation(void) {
    return Guarded("VNTAxis_ResynchCommunciation", false,
                   [] { return BoardLink::instance().resynchronise(); });
}

bool Resynch2(void) {
    return Guarded("Resynch2", false, [] { return BoardLink::instance().resynch2(); });
}

bool VntAxis_FlushWaitQueue(void) {
    return Guarded("VntAxis_FlushWaitQueue", false, [] { return BoardLink::instance().flushWaitQueue(); });
}

// Writes at destination itself; offset is only advanced, not used as an index, so the caller
// passes the address already moved on. The value 0x01020304 is stored as 01 02 03 04, and an
// offset of 8 becomes 12. With a null destination the offset still advances.
void VntAxis_IntToChar(uint8_t* destination, int32_t value, int32_t* offset) {
    if (destination)
        Vantrel::Board::WriteBigEndian32(destination, static_cast<uint32_t>(value));
    if (offset)
        *offset += 4;
}

void VntAxis_FloatToChar(uint8_t* destination, float value, int32_t* offset) {
    // bit_cast keeps the float's bit pattern, where a numeric cast would drop the fraction: 1.0f
    // is stored as 3F 80 00 00.
    if (destination)
        Vantrel::Board::WriteBigEndian32(destination, std::bit_cast<uint32_t>(value));
    if (offset)
        *offset += 4;
}

// The offset is one byte here, not an int32_t as in the writers, so it wraps: 252 becomes 0. It
// advances even when source is null, in which case the result is 0.0f.
float VntAxis_BytesToFloat(const uint8_t* source, uint8_t* offset) {
    if (offset)
        *offset = static_cast<uint8_t>(*offset + 4);
    return source ? Vantrel::Board::ReadBigEndianFloat(source) : 0.0f;
}

} // extern "C"
