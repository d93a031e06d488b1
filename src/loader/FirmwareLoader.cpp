/*
 * Takes a board from its USB description to confirmed new flash contents. run refuses a board of
 * the wrong generation or an image of the wrong size before it resets channel B, then sends the
 * boot image over a BootPort and the application image over the datagram link. loadBootImage
 * closes the serial port before the link is initialised. A missing port or a failed boot load gets
 * a second attempt, but a later failure does not. The chip, clock, link, output and generation are
 * held by reference and the images as spans, so the caller must keep them alive as long as the
 * loader.
 */
#include "FirmwareLoader.h"

#include "BoardFlash.h"

#include <cstring>

namespace Vantrel::Loader {

namespace {
constexpr std::string_view kPhrase = "Vantrel USB 1 Axis Controller";
constexpr std::size_t kBootWriteBytes = 256;
constexpr int kNoCommPorts = 5;
constexpr int kNoBootAnswer = 10;
} // namespace

FirmwareLoader::FirmwareLoader(Board::UsbChip& chip, Board::BoardClock& clock, Board::BoardLink& link,
                               LoaderOutput& out, const LoaderGeneration& generation, Images images,
                               BootPortFactory bootPorts)
    : m_chip(chip), m_clock(clock), m_link(link), m_out(out), m_generation(generation), m_images(images),
      m_bootPorts(std::move(bootPorts)), m_reset(chip, clock, out, generation) {
    std::vector<std::string> channelA;
    // Unused slots in the name array are null, as the second one is in the TWB generation, and a
    // std::string must not be built from them.
    for (const char* name : generation.channelA)
        if (name)
            channelA.emplace_back(name);
    m_link.setLoaderBuild(std::move(channelA), generation.statusNames);
}

bool FirmwareLoader::imageSizeMatches() {
    const std::span<const std::uint8_t> image = m_images.application;
    if (image.size() != m_generation.applicationImageBytes) {
        m_out.print("Application image is %d bytes, expected %d\n", static_cast<int>(image.size()),
                    static_cast<int>(m_generation.applicationImageBytes));
        return false;
    }
    return true;
}

// The first description that contains kPhrase decides the answer, and later devices are not looked
// at. A device whose details cannot be read is passed over.
std::uint8_t FirmwareLoader::boardGeneration() {
    std::uint32_t count = 0;
    if (m_chip.createDeviceInfoList(count) != Board::kUsbOk) {
        m_link.log().write("Error in getting the number of devices\n");
        return 3;
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        Board::UsbDeviceInfo info;
        if (m_chip.getDeviceInfoDetail(index, info) != Board::kUsbOk)
            continue;
        // strnlen keeps the read inside the array when the description fills it and leaves no
        // terminating zero.
        const std::string text(info.description.data(), strnlen(info.description.data(), info.description.size()));
        const std::size_t at = text.find(kPhrase);
        if (at == std::string::npos)
            continue;
        const std::string rest = text.substr(at);
        // kPhrase has 29 characters, so a rest of 31 holds only a blank and one more character, as
        // in "... Controller A", with no "Q" mark in between.
        if (rest.size() == kPhrase.size() + 2)
            return 100;
        // Index 30 is just past the phrase and its blank: "... Controller Q5 B" has "Q5" there,
        // while "Q6" and "Q7" fall through to 102.
        if (rest.compare(kPhrase.size() + 1, 2, "Q5") == 0)
            return 103;
        return 102;
    }
    return 0;
}

// Both texts go to print without arguments, so they appear exactly as written. Returning kFailure
// from here lets run refuse a board in one statement.
int FirmwareLoader::refuse(const char* first, const char* second) {
    m_out.print(first);
    m_out.print(second);
    m_out.pause();
    return kFailure;
}

// Returns kSuccess or kFailure. Nothing is sent over the boot line or the link until the board
// generation and the image size have been accepted.
int FirmwareLoader::run(const std::vector<std::string>& arguments, const char* buildDate, const char* buildTime) {
    bool stamp = false;
    for (const std::string& argument : arguments) {
        // Only the first two characters count, so "/verbose" works like "/v". The verbose switch
        // is ignored for a generation that does not allow it.
        const std::string head = argument.substr(0, 2);
        if ((head == "/v" || head == "-v") && m_generation.verboseAllowed)
            m_verbose = true;
        if (head == "/d" || head == "/D")
            stamp = true;
    }
    const std::uint8_t code = boardGeneration();
    if (m_generation.number == 2) {
        if (code == 100)
            return refuse(" first generation board\n",
                          "Error:You are trying to program a old board with an new bootloader\n");
        if (code == 103)
            return refuse(" TWB board\n", "Error:You are trying to program an TWB board with v2 updater\n");
        if (code != 101 && code != 102) {
            m_out.print(" unknown board type %d\n", code);
            m_out.pause();
            return kFailure;
        }
        m_out.print("Second Generation Board\n");
    } else {
        if (code == 100)
            return refuse(" first generation board\n",
                          "Error:You are trying to program a old board with an TWB bootloader\n");
        if (code == 101 || code == 102)
            return refuse(" second generation board\n",
                          "Error:You are trying to program a v2 TWX board with an TWB bootloader\n");
        if (code != 103) {
            m_out.print(" unknown board type %d\n", code);
            m_out.pause();
            return kFailure;
        }
        m_out.print(" TWB board\n");
    }
    if (stamp) {
        m_out.print("Compile date %s\n", buildDate);
        m_out.print("Compile time %s\n", buildTime);
    }
    // Checked before anything is sent. The image's own checksum is not worked out here: only the board
    // knows its rule, so its content is judged by the checksum the board reports after programming.
    if (!imageSizeMatches()) {
        m_out.pause();
        return kFailure;
    }
    if (m_link.linkOpen())
        m_link.close();
    // The total time is measured from here, so it includes the resets and a failed first attempt.
    const std::uint32_t start = m_clock.milliseconds();
    int port = 0;
    m_reset.reset(ChannelBReset::Mode::kRun, port);

    int error = 0;
    bool done = false;
    // An attempt that finds no port or fails to load the boot image leaves done false and is
    // repeated once. After the link is up, done ends the loop whatever programming returns, so a
    // failed erase or checksum is not retried.
    for (int attempt = 0; attempt < 2 && !done; ++attempt) {
        if (m_reset.reset(ChannelBReset::Mode::kBoot, port) != 0) {
            m_out.print("reset_ftdi failed\n");
            m_out.pause();
            return kFailure;
        }
        // A port number of 0 and a null result from the factory both take the same path and end as
        // error 5 if the second attempt fares no better.
        std::unique_ptr<BootPort> boot = port == 0 ? nullptr : m_bootPorts(m_reset.channelBIndex());
        if (!boot) {
            error = kNoCommPorts;
            m_out.print("No comm ports found\n");
            continue;
        }
        error = loadBootImage(*boot);
        if (error != 0)
            continue;
        // The board gets 750 ms after its boot image before the link is tried.
        m_clock.pause(kBootSettleMs);
        m_out.print("Waiting for VntAxis_Init\n");
        if (!m_link.init(nullptr)) {
            m_out.print(m_generation.initFailedText);
            m_link.close();
            m_out.pause();
            return kFailure;
        }
        m_out.print(m_generation.initCompletedText);
        done = true;
        // With two or more arguments the run stops here: the boot image is loaded and the link is
        // up, but the application flash is neither erased nor programmed.
        if (arguments.size() >= 2)
            break;
        m_link.setReadDelay(5);
        // A board the library does not find was not programmed: the update failed.
        bool programmed = false;
        if (m_link.boardKind() == 0)
            m_out.print("Board not present\n");
        else
            programmed = programApplicationImage();
        // The negative value marks a failure that has already printed its own message, so no error
        // number is printed for it below.
        if (!programmed)
            error = -1;
    }
    // Reached after success, after failed programming and after two failed boot attempts, so in
    // these cases the board is put back into run mode before the result is reported.
    m_reset.reset(ChannelBReset::Mode::kRun, port);
    if (!done || error != 0) {
        m_out.print("Update failed\n");
        // Positive numbers come from the boot stage: those port.open returns, 5 for no port and 10
        // for no boot answer.
        if (error > 0) {
            m_out.print("error no %d\n", error);
            if (error == 1)
                m_out.print("Known cause:VCP is unchechecked in advanced screen of USB Serial converter B.\nTo "
                            "fix open Devices an printers,Double click Vantrel USB 1 axis controller Q5,\nclick "
                            "on the hardware pane,double click USB Serial Converter B,\nselect the advanced "
                            "screen, check the VCP check box.\n");
        }
        m_out.pause();
        m_link.close();
        return kFailure;
    }
    m_out.print("Update Successful\n");
    m_out.print("Total Programming Time %.3f(s)\n", static_cast<double>(m_clock.milliseconds() - start) / 1000.0);
    m_out.pause();
    m_link.close();
    return kSuccess;
}

// Returns 0, the port's own open error, or kNoBootAnswer. After a successful open the port is
// closed again on every return path.
int FirmwareLoader::loadBootImage(BootPort& port) {
    const int opened = port.open();
    if (opened != 0)
        return opened;
    const std::uint8_t hello = 'a';
    port.write(&hello, 1);
    std::vector<std::uint8_t> answer = port.read(255);
    // Reads that do not begin with the echoed 'a' are thrown away. The loop ends at the echo or at
    // the first empty read, which means that the board did not answer.
    while (!answer.empty() && answer[0] != 'a')
        answer = port.read(255);
    if (answer.empty()) {
        port.close();
        return kNoBootAnswer;
    }
    // Whole 256-byte writes; the last one is filled with zero bytes.
    const std::span<const std::uint8_t> image = m_images.boot;
    // An image of 34988 bytes takes 137 writes: 136 full ones carry 34816 bytes, and the last
    // carries 172 bytes and 84 zeros.
    for (std::size_t at = 0; at < image.size(); at += kBootWriteBytes) {
        std::uint8_t block[kBootWriteBytes] = {};
        const std::size_t count = std::min(kBootWriteBytes, image.size() - at);
        std::memcpy(block, image.data() + at, count);
        if (!port.write(block, kBootWriteBytes)) {
            port.close();
            return kNoBootAnswer;
        }
    }
    port.close();
    // The echo must have been a single byte. A longer answer makes the load fail, but only after
    // the whole image has been sent.
    return answer.size() == 1 ? 0 : kNoBootAnswer;
}

// The line ends in a carriage return, so each call overwrites the previous one. The second
// generation measures progress in image bytes, the other in flash words.
void FirmwareLoader::progress(std::size_t nextByte, std::uint32_t wordAddress) {
    const std::size_t size = m_images.application.size();
    if (m_generation.number != 2) {
        const std::uint32_t now = m_clock.milliseconds();
        // Prints at most once a second. The unsigned difference stays right when the millisecond
        // counter wraps.
        if (now - m_lastProgressTick < 1000)
            return;
        m_lastProgressTick = now;
        // 98297 is 0x17FF9, the erase length of the TWB generation in words, so 98280 words
        // written show as 99.98%.
        m_out.print("Programing FLash (%.2f%%)\r",
                    static_cast<double>(wordAddress - m_generation.flashStart) / 98297.0 * 100.0);
        return;
    }
    double fraction = static_cast<double>(nextByte) / static_cast<double>(size - 1);
    // With nextByte 65544 and a size of 131080 the fraction is just over 0.5, which gives 35 '='
    // signs, the '>' and 34 blanks.
    const int filled = static_cast<int>(70.0 * fraction);
    std::string bar = "[";
    for (int at = 0; at < 70; ++at)
        bar += at < filled ? '=' : at == filled ? '>' : ' ';
    // The short last chunk makes no progress call, so the last full one, at byte 131064 of 131080,
    // has to show 100%.
    if (fraction > 0.995)
        fraction = 1.0;
    m_out.write(bar + LoaderOutput::Format("] %.2f %%\r", fraction * 100.0));
}

// Erase, program and checksum must run in this order, and the first failure ends the update. Only
// a checksum equal to expectedChecksum counts as success.
bool FirmwareLoader::programApplicationImage() {
    const std::span<const std::uint8_t> image = m_images.application;
    // run has checked this already, but the method is public and can be called without it.
    if (!imageSizeMatches())
        return false;
    if (m_verbose) {
        m_out.print("Min Address is %08X\n", m_generation.flashStart);
        m_out.print("max_address is %08X\n", m_generation.flashStart + m_generation.eraseLength);
    }
    m_out.print("Erasing Flash ...\n");
    const std::uint32_t eraseStart = m_clock.milliseconds();
    if (!m_link.flash().eraseRangeWait(m_generation.flashStart, m_generation.eraseLength, kEraseLimitMs)) {
        m_out.print("Erasing Failed: the board did not confirm the erase\n");
        return false;
    }
    const std::uint32_t programStart = m_clock.milliseconds();
    m_out.print(m_generation.eraseCompleteText, static_cast<int>(programStart - eraseStart));
    std::uint32_t wordAddress = m_generation.flashStart;
    // The header bytes at the front of the image are skipped and never sent: the byte after them
    // goes to flashStart.
    for (std::size_t at = kImageHeaderBytes; at < image.size();) {
        const std::uint32_t count = static_cast<std::uint32_t>(std::min<std::size_t>(kChunkBytes, image.size() - at));
        if (count % 2 != 0)
            m_out.print("Error bytes to send should be even it is %d\n", static_cast<int>(count));
        if (!programFlashRange(wordAddress, count, image.data() + at))
            return false;
        // Flash addresses count 16-bit words while the image counts bytes, so a full chunk of 240
        // bytes moves the address by 120.
        wordAddress += count / 2;
        at += count;
        if (count == kChunkBytes)
            progress(at, wordAddress);
    }
    m_out.print(m_generation.programCompleteText, static_cast<int>(m_clock.milliseconds() - programStart));
    std::uint32_t sum = 0;
    if (!m_link.flash().checksum(m_generation.flashStart, m_generation.checksumLength, &sum)) {
        m_out.print("Checksum Failed: the board did not report the flash checksum\n");
        return false;
    }
    if (sum != m_images.expectedChecksum) {
        m_out.print("Failed target checksum file: 0x%08X hardware:%08X\n", m_images.expectedChecksum, sum);
        return false;
    }
    m_out.print("Hardware checksum confirmed\n");
    return true;
}

// count is narrowed to one byte for the payload, so it must not exceed 255; kChunkBytes is 240.
bool FirmwareLoader::programFlashRange(std::uint32_t wordAddress, std::uint32_t count, const std::uint8_t* data) {
    if (m_verbose) {
        for (std::uint32_t at = 0; at < count; ++at) {
            if (at == 0)
                m_out.print("%08X:%02X (ba)%d\n", wordAddress, data[0], static_cast<int>(count));
            else
                m_out.print("%08X:%02X\n", wordAddress + at, data[at]);
        }
    }
    Board::PayloadBuilder payload;
    payload.u32(wordAddress).bytes(data, static_cast<std::uint8_t>(count));
    Board::BoardLink::Request request =
        Board::BoardLink::Request::of("ProgramFlashRange", kProgramType, payload, Board::WaitForm::kBusy, 1);
    request.limitMs = kChunkLimitMs;
    Board::ReplyBoard::Reply reply;
    // The flag is false only while the request is under way. It is set back before the outcome is
    // examined, so the failure returns below leave it true as well.
    m_link.setProgramDone(false);
    const Board::BoardLink::Outcome outcome = m_link.send(request, &reply);
    m_link.setProgramDone(true);
    if (outcome == Board::BoardLink::Outcome::kTimedOut) {
        m_link.log().write("Timed out waiting for program to complete\n");
        m_out.print("Program Flash Failed: no answer for address %08X\n", wordAddress);
        return false;
    }
    if (outcome != Board::BoardLink::Outcome::kAnswered) {
        m_out.print("Program Flash Failed: address %08X was not sent\n", wordAddress);
        return false;
    }
    // The first payload byte is the board's result: zero means that it accepted the chunk,
    // anything else is printed as its error number.
    if (reply.payload[0] != 0) {
        m_out.print("Program Flash Failed: address %08X error %d\n", wordAddress, static_cast<int>(reply.payload[0]));
        return false;
    }
    return true;
}

} // namespace Vantrel::Loader
