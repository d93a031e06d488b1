// The exported C functions of the sample stream: values of the last stream record, the datum and the
// extensometer references. They read without waiting for anything.

#include "BoardLink.h"
#include "ExportGuard.h"
#include "MotionControl.h"
#include "VntAxis.h"

using Vantrel::Board::BoardLink;
using Vantrel::Board::Guarded;
using Vantrel::Board::SampleStream;

namespace {

// T follows the caller's pointer, and the value read is converted to it. A null target skips the
// read and still counts as success, so a null pointer alone doesn't make the exports built on this
// fail.
template <class T, class Read> bool ReadInto(const char* name, T* target, Read&& read) {
    return Guarded(name, false, [&] {
        if (target)
            *target = read(BoardLink::instance().stream());
        return true;
    });
}

} // namespace

extern "C" {

bool VntAxis_CNCGetIOWord(int32_t* word) {
    return ReadInto("VntAxis_CNCGetIOWord", word, [](const SampleStream& stream) { return stream.ioWord(); });
}

// The value is forceRaw() as the stream gives it; no averaging or scaling is done at this level.
bool VntAxis_CNCGetAverageForce(float* force) {
    return ReadInto("VntAxis_CNCGetAverageForce", force,
                    [](const SampleStream& stream) { return stream.forceRaw(); });
}

// ADC2 stands for extensometer 1 and ADC3 for extensometer 2, so the numbers are one apart.
bool VntAxis_CNCGetAverageADC2(float* value) {
    return ReadInto("VntAxis_CNCGetAverageADC2", value,
                    [](const SampleStream& stream) { return stream.extensometer1Raw(); });
}

bool VntAxis_CNCGetAverageADC3(float* value) {
    return ReadInto("VntAxis_CNCGetAverageADC3", value,
                    [](const SampleStream& stream) { return stream.extensometer2Raw(); });
}

bool VntAxis_CNCGetLastStreamPos(float* position) {
    return ReadInto("VntAxis_CNCGetLastStreamPos", position,
                    [](const SampleStream& stream) { return stream.positionRaw(); });
}

bool VNTAxis_CNCGetStreamCount(int32_t* count) {
    return ReadInto("VNTAxis_CNCGetStreamCount", count,
                    [](const SampleStream& stream) { return stream.streamCount(); });
}

bool VntAxis_GetActualExtensometerLength(uint8_t extensometer, float* length) {
    return Guarded("VntAxis_GetActualExtensometerLength", false, [&] {
        float value = 0.0f;
        // When reference() returns false, the caller's variable keeps its old contents and the
        // export still returns true. A caller that has to notice this must preset the variable.
        if (BoardLink::instance().stream().reference(extensometer, value) && length)
            *length = value;
        return true;
    });
}

bool VntAxis_CNCGetForceDatumInfo(float* forceOffset0, float* forceOffset1, uint8_t* datumNumber) {
    return Guarded("VntAxis_CNCGetForceDatumInfo", false, [&] {
        float first = 0.0f;
        float second = 0.0f;
        uint8_t number = 0;
        // One call fills all three locals, and the null tests come after it, so a caller may ask
        // for just the parts it wants.
        BoardLink::instance().stream().forceDatum(first, second, number);
        if (forceOffset0)
            *forceOffset0 = first;
        if (forceOffset1)
            *forceOffset1 = second;
        if (datumNumber)
            *datumNumber = number;
        return true;
    });
}

// Goes to motion() and not to the stream: it sets something, while the exports above only read.
bool VntAxis_CNCSetStreamSize(uint8_t size) {
    return Guarded("VntAxis_CNCSetStreamSize", false,
                   [&] { return BoardLink::instance().motion().setStreamSize(size); });
}

} // extern "C"
