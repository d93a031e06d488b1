/*
 * Chooses between a fixed gauge length and the one read from the hardware, so callers get a usable
 * value without a board.
 */
#include "GaugeLengthFromHardware.h"

#include "BoardTtlExtensometer.h"
#include "HardwareEmulated.h"
#include "HardwareManager.h"
#include "TedsChips.h"

#include <cstdint>

namespace {

constexpr double kWithoutBoard = 50.0;

// A missing hardware object and the emulated one both count as no board, and then neither function
// goes on to read the extensometer.
bool HasBoard() {
    const SmartCountedPtr<Hardware>& hardware = HardwareManager::instance().hardware();
    return hardware && !dynamic_cast<const HardwareEmulated*>(hardware.get());
}

} // namespace

double ExtensometerGaugeLengthFromHardware(int extensometer) {
    if (!HasBoard())
        return kWithoutBoard;
    return ExtensometerGaugeLength(static_cast<std::uint8_t>(extensometer));
}

double HardwareExtensometerGaugeLengthFromChip(int extensometer) {
    if (!HasBoard())
        return kWithoutBoard;
    return ExtensometerTedsGaugeLength(extensometer);
}
