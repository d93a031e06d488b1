// The exported C functions of the JTAG ports.

#include "BoardLink.h"
#include "ExportGuard.h"
#include "JtagPort.h"
#include "VntAxis.h"

using Vantrel::Board::BoardLink;
using Vantrel::Board::Guarded;
using Vantrel::Board::JtagPort;

namespace {

// Result is deduced from the failure argument alone, so the type of that argument decides what the
// helper returns. The port is fetched inside the guarded lambda, so getting it is covered as well
// as using it.
template <class Result, class Work> Result Jtag(const char* name, Result failure, Work&& work) {
    return Guarded(name, failure, [&] { return work(BoardLink::instance().jtag()); });
}

} // namespace

extern "C" {

bool VntAxis_SetJTAGOut(uint8_t pins) {
    return Jtag("VntAxis_SetJTAGOut", false, [&](JtagPort& jtag) { return jtag.setOut(pins); });
}

bool VntAxis_GetJTAGIn(uint8_t* pins) {
    return Jtag("VntAxis_GetJTAGIn", false, [&](JtagPort& jtag) { return jtag.getIn(pins); });
}

bool VntAxis_JtagGotoState(uint8_t state, uint8_t second) {
    return Jtag("VntAxis_JtagGotoState", false,
                [&](JtagPort& jtag) { return jtag.gotoState(state, second); });
}

// The length is given in bits, not bytes, and is 16 bits wide: 65535 at most in one call.
bool VntAxis_JtagShiftIn(uint8_t first, uint16_t bits, const uint8_t* data, uint8_t fourth) {
    return Jtag("VntAxis_JtagShiftIn", false,
                [&](JtagPort& jtag) { return jtag.shiftIn(first, bits, data, fourth); });
}

bool VntAxis_JtagShiftInOut(uint16_t bits, const uint8_t* in, uint8_t* out) {
    return Jtag("VntAxis_JtagShiftInOut", false,
                [&](JtagPort& jtag) { return jtag.shiftInOut(bits, in, out); });
}

// A void export has no way to report failure. The lambda still returns true because the helper
// needs a bool to match its failure value; the result is then dropped.
void VntAxis_DPJtagInit(void) {
    Jtag("VntAxis_DPJtagInit", false, [](JtagPort& jtag) {
        jtag.dpInit();
        return true;
    });
}

void VntAxis_DPJtagTms(uint8_t tms) {
    Jtag("VntAxis_DPJtagTms", false, [&](JtagPort& jtag) {
        jtag.dpTms(tms);
        return true;
    });
}

void VntAxis_DPJtagTmsTdi(uint8_t tms, uint8_t tdi) {
    Jtag("VntAxis_DPJtagTmsTdi", false, [&](JtagPort& jtag) {
        jtag.dpTmsTdi(tms, tdi);
        return true;
    });
}

uint8_t VntAxis_DPJtagTmsTdiTdo(uint8_t tms, uint8_t tdi) {
    // The failure value is written uint8_t{0} because a plain 0 would make Result an int. A failed
    // call therefore reads as 0.
    return Jtag("VntAxis_DPJtagTmsTdiTdo", uint8_t{0},
                [&](JtagPort& jtag) { return jtag.dpTmsTdiTdo(tms, tdi); });
}

} // extern "C"
