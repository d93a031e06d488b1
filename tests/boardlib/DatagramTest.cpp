/*
 * These tests check the datagram layer from the bottom up: checksum and encoding, sequence
 * numbers, the queue of outgoing datagrams and the reassembly of incoming bytes. A datagram is
 * type, length, sequence and checksum, one byte each, followed by the payload, so it is four bytes
 * longer than its payload. Only the queue test needs a simulated chip; the others work on plain
 * bytes, and the assembler's input is made with the same encoder that the checksum test covers.
 */
#include "Datagram.h"
#include "DatagramAssembler.h"
#include "SendQueue.h"
#include "SequenceCounter.h"
#include "SimulatedUsbChip.h"
#include "VirtualClock.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Vantrel::Board;

namespace {

// The length has no field of its own, as it is the payload's size.
struct ChecksumCase {
    std::uint8_t type;
    std::uint8_t sequence;
    std::vector<std::uint8_t> payload;
    std::uint8_t expected;
};

// Worked by hand: NOT of the 8-bit sum of type, length, sequence and payload.
const ChecksumCase kChecksumCases[] = {
    {2, 1, {}, 0xFC},                    // empty payload: ~(2 + 0 + 1)
    {0xFF, 0xFF, {}, 0x01},              // the sum wraps: 0x1FE -> 0xFE
    {1, 5, {0x10, 0x20}, 0xC7},          // 1 + 2 + 5 + 0x30 = 0x38
    {64, 200, {0xFF, 0xFF, 0xFF}, 0xF7}, // 1032 mod 256 = 8
    {0, 0, {}, 0xFF},
};

} // namespace

TEST(DatagramChecksum, MatchesTheTable) {
    for (const ChecksumCase& row : kChecksumCases) {
        SCOPED_TRACE(static_cast<int>(row.type));
        EXPECT_EQ(DatagramChecksum(row.type, static_cast<std::uint8_t>(row.payload.size()), row.sequence,
                                   row.payload.data()),
                  row.expected);
        std::uint8_t bytes[kDatagramMaxSize] = {};
        const std::size_t size = EncodeDatagram(row.type, row.sequence, row.payload.data(),
                                                static_cast<std::uint8_t>(row.payload.size()), bytes);
        EXPECT_EQ(size, row.payload.size() + 4);
        EXPECT_EQ(bytes[3], row.expected);
        EXPECT_TRUE(DatagramChecksumValid(DatagramView{bytes}));
        // Flips the lowest bit of the last byte. That is the checksum itself when the payload is
        // empty, and otherwise payload: 0x20 becomes 0x21, the sum 0x39 and the right checksum
        // 0xC6, while the datagram still carries 0xC7.
        bytes[size - 1] ^= 1;
        EXPECT_FALSE(DatagramChecksumValid(DatagramView{bytes}));
    }
}

TEST(SequenceCounter, RunsFromOneAndWrapsTo0After255) {
    struct Row {
        int datagram;
        int sequence;
    };
    // The rows must ascend, because one counter runs through them and can't go back. Number 0 is
    // used after the wrap: datagram 256 gets 0, not 1.
    const Row rows[] = {{1, 1}, {2, 2}, {254, 254}, {255, 255}, {256, 0}, {257, 1}, {511, 255}, {512, 0}};
    SequenceCounter counter;
    int sent = 0;
    for (const Row& row : rows) {
        std::uint8_t sequence = 0;
        while (sent < row.datagram) {
            sequence = counter.next();
            ++sent;
        }
        EXPECT_EQ(sequence, row.sequence) << "datagram " << row.datagram;
    }
}

TEST(SendQueue, TheNinthOutstandingDatagramIsRefusedUntilAFlush) {
    VirtualClock clock;
    SimulatedUsbChip chip(clock);
    chip.addDevice("Vantrel USB 1 Axis Controller A");
    std::uint32_t count = 0;
    // The device list is built first, since open() takes an index into it.
    ASSERT_EQ(chip.createDeviceInfoList(count), kUsbOk);
    UsbHandle handle = kNoUsbHandle;
    ASSERT_EQ(chip.open(0, handle), kUsbOk);

    SendQueue queue;
    // Two payload bytes make a datagram of six, so eight full slots put 48 bytes on the wire.
    const std::uint8_t payload[2] = {7, 8};
    for (int slot = 0; slot < SendQueue::kSlotCount; ++slot)
        EXPECT_TRUE(queue.queue(10, 2, payload, static_cast<std::uint8_t>(slot + 1))) << slot;
    EXPECT_FALSE(queue.queue(10, 2, payload, 9)) << "slot 0 is still full";

    // A board without datagrams (the counter card) never empties the slots.
    std::uint32_t bytes = 0;
    EXPECT_EQ(queue.flush(chip, handle, false, bytes), 0);
    EXPECT_FALSE(queue.queue(10, 2, payload, 9));

    EXPECT_EQ(queue.flush(chip, handle, true, bytes), 8);
    EXPECT_EQ(bytes, 8u * 6u);
    EXPECT_EQ(chip.wire(0).size(), 8u * 6u);
    // Byte 2 is the sequence number, and slot 0 was queued with 1.
    EXPECT_EQ(chip.wire(0)[2], 1) << "slots go out from slot 0";
    EXPECT_TRUE(queue.queue(10, 2, payload, 9));
    // After eight datagrams the next slot was 0 again; the ninth has now taken it.
    EXPECT_EQ(queue.nextSlot(), 1);
}

TEST(DatagramAssembler, RebuildsDatagramsFromTheByteStream) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> stream;
        std::vector<std::vector<std::uint8_t>> datagrams;
    };
    std::uint8_t empty[4];
    EncodeDatagram(5, 9, nullptr, 0, empty);
    std::uint8_t withResyncByte[6];
    const std::uint8_t resyncPayload[2] = {0x80, 0x00};
    // On the wire this is 07 02 03 73 80 00. The 0x80 lies in the payload, where the assembler
    // must go by the length and not take it for a byte between datagrams.
    EncodeDatagram(7, 3, resyncPayload, 2, withResyncByte);
    // The length is one byte, so 255 is the longest payload and 259 the longest datagram.
    std::vector<std::uint8_t> longPayload(255, 0xA5);
    std::vector<std::uint8_t> longDatagram(259);
    EncodeDatagram(9, 1, longPayload.data(), 255, longDatagram.data());

    const std::vector<std::uint8_t> emptyBytes(empty, empty + 4);
    const std::vector<std::uint8_t> resyncBytes(withResyncByte, withResyncByte + 6);
    std::vector<std::uint8_t> strays{0x00, 0x80, 0x80, 0x00};
    strays.insert(strays.end(), emptyBytes.begin(), emptyBytes.end());
    std::vector<std::uint8_t> twoInARow = resyncBytes;
    twoInARow.push_back(0x80);
    twoInARow.insert(twoInARow.end(), emptyBytes.begin(), emptyBytes.end());

    const Case cases[] = {
        {"an empty payload completes with its fourth byte", emptyBytes, {emptyBytes}},
        {"stray 0x00 and 0x80 before a datagram are skipped", strays, {emptyBytes}},
        {"0x80 inside a datagram is data", resyncBytes, {resyncBytes}},
        {"a 0x80 between datagrams is dropped", twoInARow, {resyncBytes, emptyBytes}},
        {"a full 255-byte payload", longDatagram, {longDatagram}},
        {"an unfinished datagram gives nothing", {0x11, 0x05, 0x00}, {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Each case gets a fresh assembler, so a half-read datagram can't spill into the next one.
        DatagramAssembler assembler;
        std::vector<std::vector<std::uint8_t>> found;
        for (const std::uint8_t byte : row.stream) {
            if (assembler.feed(byte) == DatagramAssembler::Step::kComplete) {
                const DatagramView view = assembler.datagram();
                // The view only points at the bytes, so they are copied out before the next byte
                // is fed.
                found.emplace_back(view.bytes, view.bytes + view.size());
            }
        }
        // Comparing the whole list also catches a datagram too many. The unfinished case announces
        // five payload bytes but stops after its third header byte, so its list stays empty.
        EXPECT_EQ(found, row.datagrams);
    }
}
