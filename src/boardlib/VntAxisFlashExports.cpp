// The exported C functions of board information, flash and firmware.

#include "BoardFlash.h"
#include "BoardInformation.h"
#include "BoardLink.h"
#include "ExportGuard.h"
#include "VntAxis.h"

using Vantrel::Board::BoardLink;
using Vantrel::Board::Guarded;

extern "C" {

// The board link is fetched inside the lambda, so getting it falls under Guarded too, with false
// as the failure result. The lambda captures the parameters by reference and they live only until
// this function returns, so the work has to be done within the call. The exports below are built
// the same way.
bool VNTAxis_GetMBVersion(uint8_t* revision) {
    return Guarded("VNTAxis_GetMBVersion", false,
                   [&] { return BoardLink::instance().information().motherboardRevision(revision); });
}

bool VNTAxis_GetFPGAVersion(uint16_t* revision) {
    return Guarded("VNTAxis_GetFPGAVersion", false,
                   [&] { return BoardLink::instance().information().fpgaRevision(revision); });
}

bool VNTAxis_GetEdgeVersion(uint8_t* revision) {
    return Guarded("VNTAxis_GetEdgeVersion", false,
                   [&] { return BoardLink::instance().information().edgeRevision(revision); });
}

// The byte comes from applicationRunning(), so it tells about the application and not, as the
// export's name suggests, about the boot loader. The answer travels through the pointer; the
// returned bool is that of the query itself.
bool VNTAxis_IsRunningBootLoader(uint8_t* applicationRunning) {
    return Guarded("VNTAxis_IsRunningBootLoader", false, [&] {
        return BoardLink::instance().information().applicationRunning(applicationRunning);
    });
}

bool VNTAxis_GetBootLoaderVersion(uint8_t* major, uint8_t* minor, uint8_t* build) {
    return Guarded("VNTAxis_GetBootLoaderVersion", false, [&] {
        return BoardLink::instance().information().bootLoaderVersion(major, minor, build);
    });
}

bool VNTAxis_GetApplicationVersion(uint8_t* major, uint8_t* minor, uint8_t* build) {
    return Guarded("VNTAxis_GetApplicationVersion", false, [&] {
        return BoardLink::instance().information().applicationVersion(major, minor, build);
    });
}

bool VNTAxis_ReadAxisRev(int32_t* revisions) {
    return Guarded("VNTAxis_ReadAxisRev", false,
                   [&] { return BoardLink::instance().information().axisRevisions(revisions); });
}

// The count is a byte, so one call can ask for 255 at most; 600 needs at least three calls, such
// as 255, 255 and 90.
bool VNTAxis_ReadRange(uint32_t address, uint8_t count, uint8_t* buffer) {
    return Guarded("VNTAxis_ReadRange", false,
                   [&] { return BoardLink::instance().flash().readRange(address, count, buffer); });
}

bool VNTAxis_ProgramRange(uint32_t address, uint8_t count, const uint8_t* data) {
    return Guarded("VNTAxis_ProgramRange", false,
                   [&] { return BoardLink::instance().flash().programRange(address, count, data); });
}

// The length is 32 bits wide, unlike the byte count of a read or program call, so it needs no
// splitting to fit its type.
bool VNTAxis_EraseRange(uint32_t address, uint32_t length) {
    return Guarded("VNTAxis_EraseRange", false,
                   [&] { return BoardLink::instance().flash().eraseRange(address, length); });
}

// Takes a limit in milliseconds on top of the range and goes to a method of its own; no waiting is
// done at this level.
bool VNTAxis_EraseRangeWait(uint32_t address, uint32_t length, uint32_t limitMs) {
    return Guarded("VNTAxis_EraseRangeWait", false,
                   [&] { return BoardLink::instance().flash().eraseRangeWait(address, length, limitMs); });
}

bool VNTAxis_GetFlashChecksum(uint32_t address, uint32_t length, uint32_t* checksum) {
    return Guarded("VNTAxis_GetFlashChecksum", false,
                   [&] { return BoardLink::instance().flash().checksum(address, length, checksum); });
}

bool VNTAxis_ProgramFPGA(uint32_t address) {
    return Guarded("VNTAxis_ProgramFPGA", false,
                   [&] { return BoardLink::instance().flash().programFpga(address); });
}

bool VNTAxis_GotoImage(uint32_t address) {
    return Guarded("VNTAxis_GotoImage", false,
                   [&] { return BoardLink::instance().flash().gotoImage(address); });
}

// Slope and intercept are both floats, so swapped ones would still compile; keep their order the
// same down to setVoltResolution().
bool VntAxis_CNCSetVoltResolution(float slope, float intercept, uint8_t channel) {
    return Guarded("VntAxis_CNCSetVoltResolution", false, [&] {
        return BoardLink::instance().flash().setVoltResolution(slope, intercept, channel);
    });
}

// The setter goes through flash(), while VntAxis_CNCGetForceResolution reads through motion(), so
// the two directions run through different classes.
bool VntAxis_CNCSetForceResolution(int32_t value, float resolution, uint8_t sensorType) {
    return Guarded("VntAxis_CNCSetForceResolution", false, [&] {
        return BoardLink::instance().flash().setForceResolution(value, resolution, sensorType);
    });
}

} // extern "C"
