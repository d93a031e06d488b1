/*
 * Asks the board for its revisions and firmware versions and hands the values to the caller. The
 * handlers installed by the constructor log some of the replies as they arrive and pass them to
 * deliverReply, which wakes the request that waits in the link. The boot loader version, the
 * application version and the running state come from one seven-byte record, fetched afresh by
 * versionRecord for each call. The last record stays in m_version under m_lock, where
 * storedApplicationVersion reads it without talking to the board.
 */
#include "BoardInformation.h"

#include "BoardLink.h"
#include "ByteOrder.h"
#include "LogFormat.h"
#include "OutputParameter.h"

#include <string>

namespace Vantrel::Board {

namespace {

constexpr std::uint8_t kEdgeRevision = 10;
constexpr std::uint8_t kMotherboardRevision = 11;
constexpr std::uint8_t kFpgaRevision = 12;
constexpr std::uint8_t kVersions = 23;
constexpr std::uint8_t kAxisRevisions = 35;

std::string Decimal(std::uint8_t value) {
    return std::to_string(value);
}

} // namespace

BoardInformation::BoardInformation(BoardLink& link) : m_link(link) {
    m_link.setHandler(kEdgeRevision, [this](const DatagramView& datagram) {
        if (datagram.length() >= 1) {
            const std::uint8_t revision = datagram.payload()[0];
            // Revision 0 is logged as no edge board, while edgeRevision still succeeds and returns
            // the 0.
            m_link.log().write(revision ? "EDGE REV " + FormatHex(revision, 2) + "\n" : "EDGE (None)\n");
        }
        m_link.deliverReply(datagram);
    });
    m_link.setHandler(kMotherboardRevision, [this](const DatagramView& datagram) {
        if (datagram.length() >= 1)
            m_link.log().write("MB REV " + FormatHex(datagram.payload()[0], 2) + "\n");
        m_link.deliverReply(datagram);
    });
    m_link.setHandler(kFpgaRevision, [this](const DatagramView& datagram) {
        if (datagram.length() >= 2)
            m_link.log().write("FPGA REV " + FormatHex(ReadBigEndian16(datagram.payload()), 4) + "\n");
        m_link.deliverReply(datagram);
    });
    // Logs the four bytes in the order they arrive, whereas axisRevisions packs them
    // little-endian: 01 02 03 04 is logged as "Revs 01,02,03,04" and returned as 0x04030201.
    m_link.setHandler(kAxisRevisions, [this](const DatagramView& datagram) {
        if (datagram.length() >= 4) {
            const std::uint8_t* revs = datagram.payload();
            m_link.log().write("Revs " + FormatHex(revs[0], 2) + "," + FormatHex(revs[1], 2) + "," +
                               FormatHex(revs[2], 2) + "," + FormatHex(revs[3], 2) + "\n");
        }
        m_link.deliverReply(datagram);
    });
}

// The 1 in the request is the smallest reply that exchange accepts, so payload[0] exists once it
// returns true. The other getters rely on the same rule with their own byte counts.
bool BoardInformation::motherboardRevision(std::uint8_t* revision) {
    ReplyBoard::Reply reply;
    if (!m_link.exchange(
            BoardLink::Request::of("VNTAxis_GetMBVersion", kMotherboardRevision, {}, WaitForm::kBusy, 1),
            &reply))
        return false;
    Put(revision, reply.payload[0]);
    return true;
}

bool BoardInformation::fpgaRevision(std::uint16_t* revision) {
    ReplyBoard::Reply reply;
    if (!m_link.exchange(
            BoardLink::Request::of("VNTAxis_GetFPGAVersion", kFpgaRevision, {}, WaitForm::kBusy, 2), &reply))
        return false;
    // High byte first: the reply 01 2C gives 0x012C.
    Put(revision, ReadBigEndian16(reply.payload.data()));
    return true;
}

bool BoardInformation::edgeRevision(std::uint8_t* revision) {
    ReplyBoard::Reply reply;
    if (!m_link.exchange(
            BoardLink::Request::of("VNTAxis_GetEdgeVersion", kEdgeRevision, {}, WaitForm::kBusy, 1), &reply))
        return false;
    Put(revision, reply.payload[0]);
    return true;
}

// Record layout as the callers use it: bytes 0 to 2 boot loader version, 3 to 5 application
// version, 6 running state. On failure neither `record` nor the stored copy changes.
bool BoardInformation::versionRecord(const char* exportName,
                                     std::array<std::uint8_t, kVersionBytes>& record) {
    ReplyBoard::Reply reply;
    if (!m_link.exchange(BoardLink::Request::of(exportName, kVersions, {}, WaitForm::kBusy, kVersionBytes),
                         &reply))
        return false;
    std::copy_n(reply.payload.begin(), kVersionBytes, record.begin());
    // Locked after the exchange, so a reader of the stored version does not wait for the board,
    // and for the whole copy, so it cannot see a mix of two records.
    const std::lock_guard<std::mutex> hold(m_lock);
    m_version = record;
    return true;
}

// Any nonzero value in byte 6 counts as the application running; 0 means the boot loader.
bool BoardInformation::applicationRunning(std::uint8_t* running) {
    std::array<std::uint8_t, kVersionBytes> record{};
    if (!versionRecord("VNTAxis_IsRunningBootLoader", record))
        return false;
    Put(running, record[6]);
    m_link.log().write(record[6] ? "Currently running the application\n"
                                 : "Currently running the bootloader\n");
    return true;
}

bool BoardInformation::bootLoaderVersion(std::uint8_t* major, std::uint8_t* minor, std::uint8_t* build) {
    std::array<std::uint8_t, kVersionBytes> record{};
    if (!versionRecord("VNTAxis_GetBootLoaderVersion", record))
        return false;
    Put(major, record[0]);
    Put(minor, record[1]);
    Put(build, record[2]);
    m_link.log().write("FIRMWARE Boot V" + Decimal(record[0]) + "." + Decimal(record[1]) + "." +
                       Decimal(record[2]) + "\n");
    return true;
}

bool BoardInformation::applicationVersion(std::uint8_t* major, std::uint8_t* minor, std::uint8_t* build) {
    std::array<std::uint8_t, kVersionBytes> record{};
    if (!versionRecord("VNTAxis_GetApplicationVersion", record))
        return false;
    Put(major, record[3]);
    Put(minor, record[4]);
    Put(build, record[5]);
    m_link.log().write("FIRMWARE Application V" + Decimal(record[3]) + "." + Decimal(record[4]) + "." +
                       Decimal(record[5]) + "\n");
    return true;
}

// Uses send and not exchange because the timeout has a log line of its own, with the time passed
// since the deadline taken here. Other failures return false without that line.
bool BoardInformation::axisRevisions(std::int32_t* revisions) {
    const std::uint32_t deadline = m_link.clock().milliseconds() + BoardLink::kRequestTimeoutMs;
    ReplyBoard::Reply reply;
    const BoardLink::Outcome outcome = m_link.send(
        BoardLink::Request::of("VNTAxis_ReadAxisRev", kAxisRevisions, {}, WaitForm::kBusy, 4), &reply);
    if (outcome == BoardLink::Outcome::kTimedOut) {
        m_link.log().write("VNTAxis_ReadAxisRev timeout " +
                           std::to_string(m_link.clock().milliseconds() - deadline) + "\n");
        return false;
    }
    if (outcome != BoardLink::Outcome::kAnswered)
        return false;
    Put(revisions, static_cast<std::int32_t>(ReadLittleEndian32(reply.payload.data())));
    return true;
}

// Returns the three bytes by value under the lock, so they belong to the same reply.
BoardInformation::Version BoardInformation::storedApplicationVersion() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return Version{m_version[3], m_version[4], m_version[5]};
}

} // namespace Vantrel::Board
