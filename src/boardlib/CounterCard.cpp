/*
 * Reads and writes the registers of a two-axis counter card through the USB chip's host-bus mode,
 * without datagrams. enterHostBusMode sets up the chip and checks that its command processor is in
 * step, which register access relies on. From then on the reader's pass fetches counts and status
 * by vote and stores them in the link, where the counts export picks them up. Where locks are held
 * together, they are taken in the order "AxisLock", "DGLock", chip turn; a new path must keep that
 * order.
 */
#include "CounterCard.h"

#include "BoardLink.h"
#include "LogFormat.h"
#include "OutputParameter.h"

#include <algorithm>
#include <array>
#include <string>

namespace Vantrel::Board {

using Vantrel::Platform::NamedMutexHold;

namespace {

constexpr std::uint8_t kReadCommand = 0x90;
constexpr std::uint8_t kWriteCommand = 0x92;
constexpr std::uint8_t kSendImmediate = 0x87;
// Sent on purpose as an invalid command: the chip's command processor answers with kBadCommandEcho
// and then the rejected byte.
constexpr std::uint8_t kBadCommand = 0xAA;
constexpr std::uint8_t kBadCommandEcho = 0xFA;

// An address can have one use when read and another when written. Address 4 reads the high byte of
// axis 0 and, written, acknowledges errors; address 8 reads the low byte of axis 0 and, written,
// sets the reference mask.
constexpr std::uint8_t kMarksAcknowledge = 2;
constexpr std::uint8_t kAxis0High = 4;
constexpr std::uint8_t kErrorsAcknowledge = 4;
constexpr std::uint8_t kReferenceEnable = 8;
constexpr std::uint8_t kAxis1High = 12;
constexpr std::uint8_t kCounterCardFpgaRevision = 18;
constexpr std::uint8_t kStatus = 20;
constexpr std::uint8_t kCounterCardMotherboardRevision = 22;

constexpr std::uint32_t kInSize = 0x10000;
constexpr std::uint32_t kOutSize = 0xFFFF;
constexpr std::uint32_t kWriteTimeoutMs = 5000;
constexpr std::uint8_t kLatencyMs = 16;
constexpr std::uint8_t kBitModeReset = 0;
constexpr std::uint8_t kBitModeHostBus = 8;
constexpr std::uint32_t kSettlePauseMs = 50;
constexpr int kSyncAttempts = 10;
constexpr std::uint32_t kSyncWaitMs = 3000;
constexpr std::uint32_t kReassemblyBytes = 260;
constexpr std::uint32_t kSyncBufferBytes = 1024;
// Larger than the three bytes at most that a usable answer has, so that an overlong one is
// noticed.
constexpr std::size_t kAnswerBytes = 6;
constexpr int kMostReads = 10;
constexpr std::uint32_t kPollPauseMs = 1;

} // namespace

CounterCard::CounterCard(BoardLink& link) : m_link(link) {}

// ---- opening -------------------------------------------------------------------------------------------

std::uint32_t CounterCard::drain(std::uint32_t part) {
    // Reads and drops what waits in the chip, in pieces of at most `part` bytes, and returns the
    // number dropped. With 600 bytes waiting and a part of 260, the reads take 260, 260 and 80.
    std::array<std::uint8_t, kSyncBufferBytes> buffer{};
    part = std::min<std::uint32_t>(part, static_cast<std::uint32_t>(buffer.size()));
    std::uint32_t total = 0;
    for (;;) {
        // A fresh turn for each piece lets other threads in between. The caller must not hold a
        // turn itself: turns do not nest, so this one would time out and nothing would be drained.
        ChipAccess::Hold turn(m_link.chipAccess(), BoardLink::kLockWaitMs);
        std::uint32_t waiting = 0;
        if (!turn.open() || m_link.chip().getQueueStatus(turn.handle(), waiting) != kUsbOk || waiting == 0)
            return total;
        std::uint32_t got = 0;
        m_link.chip().read(turn.handle(), buffer.data(), std::min(waiting, part), got);
        // A read that brings nothing ends the loop, which would otherwise spin while the chip
        // still reports waiting bytes.
        if (got == 0)
            return total;
        total += got;
    }
}

bool CounterCard::enterHostBusMode() {
    // The statuses of all the setup calls are or-ed together, so one check covers them; the number
    // logged is that combination and not necessarily the code of a single call.
    UsbStatus statuses = kUsbOk;
    {
        // This turn ends with its block, before drain takes its own.
        ChipAccess::Hold turn(m_link.chipAccess(), BoardLink::kLockWaitMs);
        if (!turn.open())
            return true;
        m_link.chip().resetDevice(turn.handle());
    }
    drain(kReassemblyBytes);
    {
        ChipAccess::Hold turn(m_link.chipAccess(), BoardLink::kLockWaitMs);
        if (!turn.open())
            return true;
        UsbChip& chip = m_link.chip();
        const UsbHandle handle = turn.handle();
        statuses |= chip.setUsbParameters(handle, kInSize, kOutSize);
        statuses |= chip.setChars(handle, 0, false, 0, false);
        statuses |= chip.setTimeouts(handle, 0, kWriteTimeoutMs);
        statuses |= chip.setLatencyTimer(handle, kLatencyMs);
        // The bit mode is reset first and then set to host bus, so the chip enters the mode from a
        // known state.
        statuses |= chip.setBitMode(handle, 0, kBitModeReset);
        statuses |= chip.setBitMode(handle, 0, kBitModeHostBus);
        if (statuses != kUsbOk) {
            m_link.log().write("Error in initializing the Host Bus Port " + std::to_string(statuses) + "\n");
            turn.closeDevice();
            return true;
        }
    }
    m_link.log().write("VNT:Entered Host Port Mode\n");
    m_link.clock().pause(kSettlePauseMs);
    // Two successes in a row are required, and a failure starts the count again: success, failure,
    // success, success ends at the fourth attempt.
    int successes = 0;
    for (int attempt = 0; attempt < kSyncAttempts; ++attempt) {
        if (!synchroniseAttempt()) {
            m_link.log().write("synch error 1\n");
            m_link.log().write("retrying synch\n");
            successes = 0;
            continue;
        }
        if (++successes == 2)
            return true;
    }
    return false;
}

bool CounterCard::synchroniseAttempt() {
    // "DGLock" is held for the whole attempt, so no register exchange can mix its bytes with the
    // echo.
    const NamedMutexHold hold(m_link.dgLock(), BoardLink::kLockWaitMs);
    if (!hold.held()) {
        m_link.log().write("synch_mpsse");
        m_link.log().write("Failed to get DG_LOCK\n");
        return true;
    }
    BoardClock& clock = m_link.clock();
    {
        ChipAccess::Hold turn(m_link.chipAccess(), BoardLink::kLockWaitMs);
        if (!turn.open())
            return false;
        std::uint32_t written = 0;
        m_link.chip().write(turn.handle(), &kBadCommand, 1, written);
    }
    const std::uint32_t deadline = clock.milliseconds() + kSyncWaitMs;
    std::array<std::uint8_t, kSyncBufferBytes> buffer{};
    std::uint32_t got = 0;
    // Polls with a new turn each round and pauses without one, so the chip stays available to
    // others while the echo is awaited.
    for (;;) {
        {
            ChipAccess::Hold turn(m_link.chipAccess(), BoardLink::kLockWaitMs);
            if (!turn.open())
                return false;
            std::uint32_t waiting = 0;
            if (m_link.chip().getQueueStatus(turn.handle(), waiting) != kUsbOk)
                return false;
            if (waiting > 0) {
                // More than the buffer holds is read in parts; the echo is looked for in the first part.
                m_link.chip().read(turn.handle(), buffer.data(),
                                   std::min(waiting, static_cast<std::uint32_t>(buffer.size())), got);
                break;
            }
        }
        // Checked after the queue, so bytes that arrive just before the deadline are still read.
        if (BoardClock::reached(clock.milliseconds(), deadline)) {
            m_link.log().write("Timed out waiting for FT_GetQueueStatus to return\n");
            return false;
        }
        clock.pause(kPollPauseMs);
    }
    // Whatever lies behind the first part is dropped, so that it cannot be taken for the answer to
    // a later register read.
    drain(kSyncBufferBytes);
    // The echo may follow older bytes, so every neighbouring pair is tried. Writing the bound as
    // at + 1 < got keeps it right for got of 0, where got - 1 would wrap around.
    for (std::uint32_t at = 0; at + 1 < got; ++at) {
        if (buffer[at] == kBadCommandEcho && buffer[at + 1] == kBadCommand) {
            m_link.log().write("MPSSE synchronized\n");
            return true;
        }
    }
    m_link.log().write("Error in synchronizing the MPSSE\n");
    return false;
}

// ---- registers -----------------------------------------------------------------------------------------

std::uint8_t CounterCard::readHostBusByte(std::uint8_t address, std::uint8_t& error) {
    // Held from the command to its answer: answers carry no address, so two exchanges at once
    // could not be told apart.
    const NamedMutexHold hold(m_link.dgLock(), BoardLink::kLockWaitMs);
    if (!hold.held()) {
        m_link.log().write("ReadHostBusByte");
        m_link.log().write("Failed to get DG_LOCK\n");
        error = kNotRead;
        return 0;
    }
    BoardClock& clock = m_link.clock();
    UsbChip& chip = m_link.chip();
    // The third byte makes the chip send its answer at once instead of holding it back until its
    // latency timer runs out.
    const std::uint8_t command[3] = {kReadCommand, address, kSendImmediate};
    // The command is repeated only after an overlong answer; a failure or silence returns at once.
    for (int read = 0; read < kMostReads; ++read) {
        std::array<std::uint8_t, kAnswerBytes> answer{};
        std::uint32_t got = 0;
        {
            ChipAccess::Hold turn(m_link.chipAccess(), BoardLink::kLockWaitMs);
            if (!turn.open()) {
                error = kNotRead;
                return 0;
            }
            std::uint32_t written = 0;
            chip.write(turn.handle(), command, sizeof command, written);
            m_link.addBytesWritten(sizeof command);
        }
        // A card that never answers two bytes must not hold "DGLock" for ever.
        const std::uint32_t deadline = clock.milliseconds() + BoardLink::kRequestTimeoutMs;
        for (bool answered = false; !answered;) {
            {
                ChipAccess::Hold turn(m_link.chipAccess(), BoardLink::kLockWaitMs);
                if (!turn.open()) {
                    error = kNotRead;
                    return 0;
                }
                std::uint32_t waiting = 0;
                const UsbStatus status = chip.getQueueStatus(turn.handle(), waiting);
                if (status != kUsbOk) {
                    m_link.log().write("error in vnt_pGetQueueStatus " + std::to_string(status) + "\n");
                    error = static_cast<std::uint8_t>(status);
                    return 0;
                }
                // Normally two bytes complete an answer. At the deadline whatever is there is
                // read, so got may also be 0 or 1.
                answered = waiting >= 2 || BoardClock::reached(clock.milliseconds(), deadline);
                if (answered) {
                    const UsbStatus readStatus = chip.read(
                        turn.handle(), answer.data(), std::min<std::uint32_t>(waiting, kAnswerBytes), got);
                    m_link.addBytesRead(got);
                    if (readStatus != kUsbOk) {
                        m_link.log().write("error in vnt_pRead " + std::to_string(readStatus) + "\n");
                        error = static_cast<std::uint8_t>(readStatus);
                        return 0;
                    }
                }
            }
            if (!answered)
                clock.pause(kPollPauseMs);
        }
        if (got == 0) {
            m_link.log().write("ReadHostBusByte no answer from register " + std::to_string(address) + "\n");
            error = kNotRead;
            return 0;
        }
        // In an answer of one to three bytes the last one is the register's value: with two bytes
        // that is answer[1].
        if (got < 4) {
            error = 0;
            return answer[got - 1];
        }
        // Four to six bytes cannot be matched to this register, so they are logged and the
        // register is asked again.
        std::string line = "Large data packet command " + std::to_string(address) + " bytes returned " +
                           std::to_string(got) + " ";
        for (std::uint32_t at = 0; at < got; ++at)
            line += std::to_string(answer[at]) + ",";
        m_link.log().write(line + "\n");
    }
    // Ten overlong answers in a row count as a failed read.
    error = kNotRead;
    return 0;
}

// Reads a register twice and, if the values differ, a third time to decide. Readings 5, 7, 7 give
// 7; readings 5, 7, 9 give 9 with kVoteFailed set.
std::uint8_t CounterCard::readByVote(std::uint8_t address, std::uint8_t& errors) {
    std::uint8_t first = 0;
    std::uint8_t second = 0;
    const std::uint8_t one = readHostBusByte(address, first);
    const std::uint8_t two = readHostBusByte(address, second);
    // Errors are added to what the caller already has, so one variable can cover many registers.
    // They matter even when the values agree: two failed reads both return 0.
    errors |= first | second;
    if (one == two)
        return one;
    std::uint8_t third = 0;
    const std::uint8_t three = readHostBusByte(address, third);
    errors |= third;
    if (three == one)
        return one;
    if (three == two)
        return two;
    m_link.log().write("VNT_READ_ERROR \n");
    errors |= kVoteFailed;
    return three;
}

// The card sends no answer to a write, so true means that the command was handed to the chip, not
// that the card acted on it.
bool CounterCard::writeHostBusByte(std::uint8_t address, std::uint8_t value) {
    const NamedMutexHold hold(m_link.dgLock(), BoardLink::kLockWaitMs);
    if (!hold.held()) {
        m_link.log().write("WriteByteHostBus");
        m_link.log().write("Failed to get DG_LOCK\n");
        return false;
    }
    ChipAccess::Hold turn(m_link.chipAccess(), BoardLink::kLockWaitMs);
    if (!turn.open())
        return false;
    const std::uint8_t command[3] = {kWriteCommand, address, value};
    std::uint32_t written = 0;
    m_link.chip().write(turn.handle(), command, sizeof command, written);
    m_link.addBytesWritten(sizeof command);
    return true;
}

std::int32_t CounterCard::readCount(std::uint8_t highRegister, std::uint8_t& errors) {
    std::uint32_t value = 0;
    // The count lies in three registers two addresses apart, high byte first: for axis 0 these are
    // 4, 6 and 8. Bytes 01 02 03 join to 0x010203, which is 66051, before the sign extension.
    for (std::uint8_t offset = 0; offset <= 4; offset += 2)
        value = (value << 8) | readByVote(static_cast<std::uint8_t>(highRegister + offset), errors);
    return SignExtend24(value);
}

// ---- the reader's pass -----------------------------------------------------------------------------------

bool CounterCard::readCounts(std::uint16_t& status) {
    status = 0;
    // Keeps the exports from seeing one axis of this pass beside the other axis of the last.
    // Without the lock the pass is skipped, with a status of 0 and true returned.
    const NamedMutexHold hold(m_link.axisLock(), BoardLink::kLockWaitMs);
    if (!hold.held()) {
        m_link.log().write("**GSL Failed:GetCountsTwoAxisBoard(4828)\n");
        return true;
    }
    writeHostBusByte(kStatus, 0);
    // Collects the errors of the whole pass, which makes at least 14 register reads: seven
    // registers, each read twice.
    std::uint8_t errors = 0;
    m_link.storeCount(0, readCount(kAxis0High, errors));
    m_link.storeCount(1, readCount(kAxis1High, errors));
    status = readByVote(kStatus, errors);
    if (status & (kStatusMarkAxis0 | kStatusMarkAxis1)) {
        // Loaded once, so both axes are judged by the same mask even if an export changes it
        // meanwhile.
        const std::uint8_t enable = m_referenceEnable.load();
        struct Mark {
            std::uint8_t statusBit;
            std::uint8_t enableBit;
            std::size_t axis;
            std::uint8_t highRegister;
        };
        for (const Mark mark :
             {Mark{kStatusMarkAxis0, 0x01, 0, kAxis0High}, Mark{kStatusMarkAxis1, 0x02, 1, kAxis1High}}) {
            // A mark counts only if the card reports it and the axis has it enabled; otherwise the
            // count read above stands.
            if (!(status & mark.statusBit) || !(enable & mark.enableBit))
                continue;
            // The count registers are read again for the marked axis, and this value becomes both
            // its count and its reference latch.
            const std::int32_t latched = readCount(mark.highRegister, errors);
            m_link.storeCount(mark.axis, latched);
            m_link.referenceLatches().latch(mark.axis, latched);
        }
        // One write acknowledges the marks of both axes, after their counts have been read, and is
        // also made when no reported mark was enabled.
        writeHostBusByte(kMarksAcknowledge, 0);
        // The mark bits have been dealt with here, so only the error bits go on to the link's
        // status.
        status &= kStatusErrors;
    }
    // A single failed read or undecided vote anywhere in the pass is enough to close the link.
    // False therefore tells the reader that the link has been closed.
    if (errors == 0)
        return true;
    m_link.log().write("comm_status_total " + std::to_string(errors) + "\n");
    m_link.closeAfterFailure();
    return false;
}

void CounterCard::readerPass() {
    std::uint16_t status = 0;
    if (!readCounts(status))
        return;
    if (status & kStatusErrors) {
        // readCounts has released "AxisLock" by now, so it is taken anew. If it is not had, the
        // errors are still noted below but not acknowledged in this pass.
        const NamedMutexHold hold(m_link.axisLock(), BoardLink::kLockWaitMs);
        if (hold.held())
            writeHostBusByte(kErrorsAcknowledge, 0);
    }
    m_link.noteStatus(static_cast<std::uint8_t>(status));
}

// ---- exports ---------------------------------------------------------------------------------------------

bool CounterCard::fpgaVersion(std::uint8_t* revision) {
    // Keeps the reader's pass from running between the readings of the vote.
    const NamedMutexHold hold(m_link.axisLock(), BoardLink::kLockWaitMs);
    if (!hold.held())
        return false;
    std::uint8_t errors = 0;
    const std::uint8_t value = readByVote(kCounterCardFpgaRevision, errors);
    // On any error the caller's value is left as it was.
    if (errors != 0)
        return false;
    Put(revision, value);
    return true;
}

bool CounterCard::motherboardVersion(std::uint8_t* revision) {
    const NamedMutexHold hold(m_link.axisLock(), BoardLink::kLockWaitMs);
    if (!hold.held()) {
        m_link.log().write("**GSL Failed:VNTAxis2_GetMBVersion(4766)\n");
        return false;
    }
    std::uint8_t errors = 0;
    const std::uint8_t value = readByVote(kCounterCardMotherboardRevision, errors);
    if (errors != 0)
        return false;
    // Only the low five bits are handed out: a register value of 0xE3 gives 3.
    Put(revision, static_cast<std::uint8_t>(value & 0x1F));
    return true;
}

// Does not touch the card: it returns the counts stored last, and taking the status clears it, so
// each status bit is reported to one caller.
bool CounterCard::counts(std::int32_t* axis0, std::int32_t* axis1, std::uint16_t* status) {
    const NamedMutexHold hold(m_link.axisLock(), BoardLink::kLockWaitMs);
    if (!hold.held())
        return false;
    Put(axis0, m_link.count(0));
    Put(axis1, m_link.count(1));
    Put(status, m_link.takeCommStatus());
    return true;
}

void CounterCard::logReferenceEnable() {
    m_link.log().write("g_ref_enable " + std::to_string(m_referenceEnable.load()) + "\n");
}

bool CounterCard::enableReferenceMarks(std::uint8_t mask) {
    std::uint8_t value = m_referenceEnable.load();
    // Replaces bits 0 and 1 and keeps the rest, which configureRefMarks owns: a value of 13 with
    // mask 2 becomes 14. A failed exchange reloads `value`, so a concurrent change to the other
    // bits is not lost.
    while (!m_referenceEnable.compare_exchange_weak(value,
                                                    static_cast<std::uint8_t>((value & ~3) | (mask & 3)))) {
    }
    logReferenceEnable();
    const NamedMutexHold hold(m_link.axisLock(), BoardLink::kLockWaitMs);
    // The stored mask has changed even when the lock is not had; the card gets it with the next
    // write of the register.
    if (!hold.held())
        return false;
    // Loaded again so that the register receives the newest mask, with the bits of both setters.
    return writeHostBusByte(kReferenceEnable, m_referenceEnable.load());
}

bool CounterCard::configureRefMarks(std::uint8_t configuration) {
    std::uint8_t value = m_referenceEnable.load();
    // Puts the configuration into bits 2 and 3 and keeps the enable bits: a value of 3 with
    // configuration 2 becomes 11. Only the configuration's low two bits count, so 5 acts like 1.
    while (!m_referenceEnable.compare_exchange_weak(
        value, static_cast<std::uint8_t>((value & ~12) | ((configuration * 4) & 12)))) {
    }
    logReferenceEnable();
    writeHostBusByte(kReferenceEnable, m_referenceEnable.load());
    return true;
}

} // namespace Vantrel::Board
