/*
 * Wires the loader together and runs it. The locks come first, then the check that the built-in
 * images fit the chosen generation, and only then are the chip and link created. The exit code is
 * 2 when a lock is taken, 3 when the images do not fit, and otherwise what run returns.
 */
#include "BoardLink.h"
#include "FtdiUsbChip.h"
#include "SystemBoardClock.h"
#include "ChipBootPort.h"
#include "FirmwareLoader.h"
#include "ReadoutLocks.h"
#include "TermiosBootPort.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <unistd.h>

extern const std::vector<std::uint8_t> kBootImage;
extern const std::vector<std::uint8_t> kApplicationImage;
extern const std::uint32_t kExpectedChecksum;

namespace {

class ConsoleOutput : public Vantrel::Loader::LoaderOutput {
public:
    void write(const std::string& text) override {
        std::fwrite(text.data(), 1, text.size(), stdout);
        // Progress lines end in a carriage return without a newline, so they might stay in the
        // buffer without the flush.
        std::fflush(stdout);
    }
    void pause() override {
        write("Press Enter to continue . . .");
        std::string line;
        std::getline(std::cin, line);
    }
};

} // namespace

int main(int argc, char** argv) {
    using namespace Vantrel::Loader;
    ConsoleOutput out;
    // Declared before the chip and the link, so it is destroyed after them and the locks are held
    // until both are gone.
    Vantrel::Loader::ReadoutLocks locks;
    if (!locks.acquire()) {
        std::fprintf(stderr, "KvBootLoader: Another Vantrel application is already running.  Please run only one "
                             "instance at a time.\n");
        return 2;
    }
    const LoaderGeneration& generation =
        KVBOOTLOADER_GENERATION == 1 ? LoaderGeneration::Twb() : LoaderGeneration::Second();
    // The boot image's size is tested only here; FirmwareLoader checks just the application image.
    if (kBootImage.size() != generation.bootImageBytes ||
        kApplicationImage.size() != generation.applicationImageBytes) {
        std::fprintf(stderr, "KvBootLoader: this build carries no firmware images\n");
        return 3;
    }
    Vantrel::Board::FtdiUsbChip chip;
    Vantrel::Board::UsbOperation missing{};
    chip.bind(missing);
    Vantrel::Board::SystemBoardClock clock;
    Vantrel::Board::BoardLog log;
    Vantrel::Board::BoardLink link(chip, clock, log);
    const Vantrel::Board::BoardLink::Scoped scope(&link);
    // A serial device path in KVBOOTLOADER_SERIAL_DEVICE serves boards whose boot line is wired to one.
    const char* serialDevice = std::getenv("KVBOOTLOADER_SERIAL_DEVICE");
    // Captures by reference, which holds because these locals outlive the loader that calls it.
    FirmwareLoader::BootPortFactory ports = [&](int channelB) -> std::unique_ptr<BootPort> {
        // An empty variable counts as unset. A path that does not exist gives null, which the
        // loader reports as no comm port, and does not fall back to the chip.
        if (serialDevice && *serialDevice)
            return ::access(serialDevice, F_OK) == 0 ? std::make_unique<TermiosBootPort>(serialDevice, out)
                                                     : nullptr;
        return std::make_unique<ChipBootPort>(chip, clock, out, channelB);
    };
    FirmwareLoader loader(chip, clock, link, out, generation,
                          {kBootImage, kApplicationImage, kExpectedChecksum}, ports);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return loader.run(arguments, __DATE__, __TIME__);
}
