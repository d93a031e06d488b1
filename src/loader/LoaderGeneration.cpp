/*
 * Supplies the two fixed sets of loader settings. Each is built on first use and lives until the
 * program ends, so callers may keep the reference.
 */
#include "LoaderGeneration.h"

namespace Vantrel::Loader {

const LoaderGeneration& LoaderGeneration::Second() {
    // The defaults in the struct are the second generation's values.
    static const LoaderGeneration generation{};
    return generation;
}

const LoaderGeneration& LoaderGeneration::Twb() {
    static const LoaderGeneration generation = [] {
        // Starts from those defaults, so a field not assigned here, such as bootImageBytes, is
        // shared.
        LoaderGeneration twb;
        twb.number = 1;
        twb.channelB[0] = "Vantrel USB 1 Axis Controller Q5 B";
        twb.channelB[1] = nullptr;
        twb.channelA[0] = "Vantrel USB 1 Axis Controller Q5 A";
        twb.channelA[1] = nullptr;
        twb.statusNames = true;
        twb.boardName = "TWB";
        // Less the 24 header bytes this leaves 196592 bytes, or 98296 words, which is
        // checksumLength (0x17FF8).
        twb.applicationImageBytes = 196616;
        twb.flashStart = 0x328000;
        twb.eraseLength = 0x17FF9;
        twb.checksumLength = 0x17FF8;
        twb.verboseAllowed = false;
        twb.foundAtText = "comport is %d\n";
        twb.initCompletedText = "VntAxis_Init Completed succesfully\n";
        twb.initFailedText = "VntAxis_Init failed\n";
        twb.eraseCompleteText = "Erasing Complete time %d (ms)\n";
        twb.programCompleteText = "Program Flash Complete: time %d (ms)\n";
        return twb;
    }();
    return generation;
}

} // namespace Vantrel::Loader
