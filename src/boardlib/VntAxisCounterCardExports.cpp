// The exported C functions of the two-axis counter card.

#include "BoardLink.h"
#include "CounterCard.h"
#include "ExportGuard.h"
#include "VntAxis.h"

using Vantrel::Board::BoardLink;
using Vantrel::Board::CounterCard;
using Vantrel::Board::Guarded;

namespace {

// Runs one call on the counter card that the shared BoardLink holds. The instance is fetched
// inside the guarded lambda, so an exception from that lookup is caught like one from the work
// itself. The false passed to Guarded is the failure answer of these exports.
template <class Work> bool Card(const char* name, Work&& work) {
    return Guarded(name, false, [&] { return work(BoardLink::instance().counterCard()); });
}

} // namespace

extern "C" {

bool VNTAxis2_GetFPGAVersion(uint8_t* revision) {
    return Card("VNTAxis2_GetFPGAVersion", [&](CounterCard& card) { return card.fpgaVersion(revision); });
}

bool VNTAxis2_GetMBVersion(uint8_t* revision) {
    return Card("VNTAxis2_GetMBVersion",
                [&](CounterCard& card) { return card.motherboardVersion(revision); });
}

// The pointers go to the card as they came; nothing here tests them for null or clears them, so on
// false the caller should not rely on their contents.
bool VntAxis2_GetCounts(int32_t* axis0, int32_t* axis1, uint16_t* status) {
    return Card("VntAxis2_GetCounts", [&](CounterCard& card) { return card.counts(axis0, axis1, status); });
}

bool VNTAxis2_EnableReferenceMarks(uint8_t mask) {
    return Card("VNTAxis2_EnableReferenceMarks",
                [&](CounterCard& card) { return card.enableReferenceMarks(mask); });
}

// Works on the CounterCard object, whereas VNTAxis_ConfigureRefMarks, without the 2, goes to the
// EdgeSensor object.
bool VNTAxis2_ConfigureRefMarks(uint8_t configuration) {
    return Card("VNTAxis2_ConfigureRefMarks",
                [&](CounterCard& card) { return card.configureRefMarks(configuration); });
}

} // extern "C"
