// Target: at least 100 000 stream records a second through the callback on one core (100 times the
// stage's highest rate of 1000 samples a second).
#include "BenchRuntimeFolder.h"
#include "BoardLink.h"
#include "Datagram.h"
#include "DatagramAssembler.h"
#include "SampleStream.h"
#include "SystemBoardClock.h"
#include "UsbChip.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace Vantrel::Board;

namespace {

// Measures how fast stream datagrams become counted records, using one prebuilt block of encoded
// bytes as the input throughout. The decoder is timed alone on the benchmark's thread, then set
// against a bare payload copy, and finally run inside BoardLink with a simulated chip supplying
// the bytes. Each path ends in CountRecord, whose counter runs on from benchmark to benchmark, so
// results are differences between two readings of it. In the BoardLink run the link must be open
// before the chip starts to stream.
constexpr int kDatagrams = 1000;
constexpr std::uint8_t kStreamType = 249;

class SilentLog : public BoardLog {
public:
    void write(std::string_view) override {}
};

// Stores the most significant byte first whatever the host's byte order: 0x01020304 becomes 01 02
// 03 04. The caller provides four writable bytes.
void PutWord(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value >> 24);
    at[1] = static_cast<std::uint8_t>(value >> 16);
    at[2] = static_cast<std::uint8_t>(value >> 8);
    at[3] = static_cast<std::uint8_t>(value);
}

// Copies the float's bit pattern instead of converting its value, so 1.0f goes out as 3F 80 00 00.
// The memcpy avoids reading a float through an integer pointer, which the language leaves
// undefined.
void PutFloat(std::uint8_t* at, float value) {
    std::uint32_t word = 0;
    std::memcpy(&word, &value, sizeof word);
    PutWord(at, word);
}

// kDatagrams stream datagrams of 26 bytes each (both extensometers), back to back.
std::vector<std::uint8_t> StreamBytes() {
    std::vector<std::uint8_t> bytes;
    for (int index = 0; index < kDatagrams; ++index) {
        std::uint8_t payload[26] = {};
        // The index takes two bytes here but is cut to its low byte at payload[15] and in the
        // datagram's own number. For index 999 (0x03E7) these two bytes are 3 and 231, and the cut
        // values are 231.
        payload[0] = static_cast<std::uint8_t>(index >> 8);
        payload[1] = static_cast<std::uint8_t>(index);
        PutWord(payload + 2, static_cast<std::uint32_t>(index));
        PutFloat(payload + 6, index * 0.01f);
        PutFloat(payload + 10, index * 0.5f);
        payload[15] = static_cast<std::uint8_t>(index);
        PutFloat(payload + 18, 1.0f + index * 0.001f);
        PutFloat(payload + 22, 2.0f);
        std::uint8_t datagram[kDatagramMaxSize];
        const std::size_t size =
            EncodeDatagram(kStreamType, static_cast<std::uint8_t>(index), payload, sizeof payload, datagram);
        // Only the encoded size is appended, not the whole buffer, so the next datagram starts
        // right after this one. The peer's walk by length depends on there being no gaps.
        bytes.insert(bytes.end(), datagram, datagram + size);
    }
    return bytes;
}

std::atomic<std::uint64_t> gRecords{0};
std::atomic<float> gSink{0.0f};

// Runs on the link's reader thread in the last benchmark while the benchmark's thread reads the
// count, hence the atomics. Relaxed order is enough because no other data is published through
// them. Storing the force makes the record's content used, not just its arrival.
void CountRecord(AxisStreamRecord* record) {
    gRecords.fetch_add(1, std::memory_order_relaxed);
    gSink.store(record->force, std::memory_order_relaxed);
}

// The decoder as the reader thread runs it: reassembly, checksum, the record, the callback.
void BM_DecodeThroughCallback(benchmark::State& state) {
    SystemBoardClock clock;
    SilentLog log;
    SampleStream stream(clock, log, nullptr);
    DatagramAssembler assembler;
    const std::vector<std::uint8_t> bytes = StreamBytes();
    const std::uint64_t before = gRecords.load();
    for (auto _ : state) {
        for (const std::uint8_t byte : bytes) {
            // Most bytes only advance the assembler; the work below runs once per completed
            // datagram.
            if (assembler.feed(byte) != DatagramAssembler::Step::kComplete)
                continue;
            const DatagramView datagram = assembler.datagram();
            if (DatagramChecksumValid(datagram) && stream.onStream(datagram.payload(), datagram.length()))
                CountRecord(&stream.record());
            // The reset comes after the last use of the datagram view, and also follows a datagram
            // that was refused, so that the next byte starts a new one.
            assembler.reset();
        }
    }
    // A failed checksum or a refused record leaves the count short of 1000 per iteration, so a
    // fast but wrong decoder reports an error instead of a rate.
    if (gRecords.load() - before != static_cast<std::uint64_t>(state.iterations()) * kDatagrams)
        state.SkipWithError("records were lost");
    state.SetItemsProcessed(state.iterations() * kDatagrams);
}
BENCHMARK(BM_DecodeThroughCallback);

// The peer: the least a decoder does, a copy of each payload into a 64-byte record.
void BM_PeerCopyPayload(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = StreamBytes();
    AxisStreamRecord record{};
    const std::uint64_t before = gRecords.load();
    for (auto _ : state) {
        for (std::size_t at = 0; at + kDatagramHeaderSize <= bytes.size();) {
            const std::size_t length = bytes[at + 1];
            // The second header byte gives the payload length, 26 here. The copy is capped at the
            // record's size so that a longer payload cannot write past it, while the step below
            // still uses the full length.
            std::memcpy(&record, &bytes[at + kDatagramHeaderSize], std::min(length, sizeof record));
            CountRecord(&record);
            at += kDatagramHeaderSize + length;
        }
    }
    if (gRecords.load() - before != static_cast<std::uint64_t>(state.iterations()) * kDatagrams)
        state.SkipWithError("records were lost");
    state.SetItemsProcessed(state.iterations() * kDatagrams);
}
BENCHMARK(BM_PeerCopyPayload);

// A one-axis board behind its chip that echoes 0x80 (so that opening synchronises) and, once streaming,
// always has stream datagrams waiting.
class StreamingChip : public UsbChip {
public:
    StreamingChip() : m_stream(StreamBytes()) {}

    void startStream() { m_streaming = true; }

    BindResult bind(UsbOperation&) override { return BindResult::kBound; }
    bool isBound(UsbOperation) const override { return true; }
    UsbStatus createDeviceInfoList(std::uint32_t& count) override {
        count = 1;
        return kUsbOk;
    }
    UsbStatus getDeviceInfoDetail(std::uint32_t index, UsbDeviceInfo& info) override {
        if (index != 0)
            return kUsbDeviceNotFound;
        static constexpr char kDescription[] = "Vantrel USB 1 Axis Controller A";
        info = UsbDeviceInfo{};
        // The size includes the terminating zero, 32 bytes in all. The copy must follow the
        // clearing of info, which would otherwise wipe it.
        std::memcpy(info.description.data(), kDescription, sizeof kDescription);
        return kUsbOk;
    }
    UsbStatus open(int index, UsbHandle& handle) override {
        handle = index == 0 ? 1 : kNoUsbHandle;
        return index == 0 ? kUsbOk : kUsbDeviceNotFound;
    }
    UsbStatus close(UsbHandle) override { return kUsbOk; }
    UsbStatus resetDevice(UsbHandle) override { return kUsbOk; }
    UsbStatus purge(UsbHandle, std::uint8_t mask) override {
        const std::lock_guard<std::mutex> hold(m_lock);
        // Drops only echoes not yet read; the position in the stream stays where it is.
        if (mask & kUsbPurgeReceive)
            m_echo.clear();
        return kUsbOk;
    }
    UsbStatus setTimeouts(UsbHandle, std::uint32_t, std::uint32_t) override { return kUsbOk; }
    UsbStatus setLatencyTimer(UsbHandle, std::uint8_t) override { return kUsbOk; }
    UsbStatus setBitMode(UsbHandle, std::uint8_t, std::uint8_t) override { return kUsbOk; }
    UsbStatus setUsbParameters(UsbHandle, std::uint32_t, std::uint32_t) override { return kUsbOk; }
    UsbStatus setChars(UsbHandle, std::uint8_t, bool, std::uint8_t, bool) override { return kUsbOk; }
    UsbStatus read(UsbHandle, std::uint8_t* buffer, std::uint32_t size, std::uint32_t& got) override {
        const std::lock_guard<std::mutex> hold(m_lock);
        got = 0;
        // Pending echoes go out before any stream bytes. Until streaming starts, a read may return
        // fewer bytes than asked, or none, and still succeed.
        while (got < size && !m_echo.empty()) {
            buffer[got++] = m_echo.front();
            m_echo.pop_front();
        }
        if (!m_streaming)
            return kUsbOk;
        while (got < size) {
            // Each copy stops at the end of the block and the next goes on from its start. With 10
            // bytes left and 64 asked for, 10 are copied, m_at becomes 0 and 54 follow. Since m_at
            // lasts between reads, a datagram split over two reads continues correctly.
            const std::size_t take = std::min<std::size_t>(size - got, m_stream.size() - m_at);
            std::memcpy(buffer + got, m_stream.data() + m_at, take);
            got += static_cast<std::uint32_t>(take);
            m_at = (m_at + take) % m_stream.size();
        }
        return kUsbOk;
    }
    UsbStatus write(UsbHandle, const std::uint8_t* buffer, std::uint32_t size, std::uint32_t& written) override {
        const std::lock_guard<std::mutex> hold(m_lock);
        // Only a lone resync byte is echoed. Any other write is reported as fully written and gets
        // no answer.
        if (size == 1 && buffer[0] == kResyncByte)
            m_echo.push_back(kResyncByte);
        written = size;
        return kUsbOk;
    }
    UsbStatus getQueueStatus(UsbHandle, std::uint32_t& waiting) override {
        const std::lock_guard<std::mutex> hold(m_lock);
        waiting = m_streaming ? 4000 : static_cast<std::uint32_t>(m_echo.size());
        return kUsbOk;
    }
    UsbStatus setBaudRate(UsbHandle, std::uint32_t) override { return kUsbOk; }
    UsbStatus setDataCharacteristics(UsbHandle, std::uint8_t, std::uint8_t, std::uint8_t) override { return kUsbOk; }

private:
    // Guards m_echo and m_at. m_streaming is atomic because startStream sets it without taking the
    // lock.
    std::mutex m_lock;
    std::deque<std::uint8_t> m_echo;
    std::atomic<bool> m_streaming{false};
    const std::vector<std::uint8_t> m_stream;
    std::size_t m_at = 0;
};

// The whole path: the reader thread reads the chip, reassembles, dispatches and calls the callback.
void BM_ReaderThroughCallback(benchmark::State& state) {
    UsePrivateRuntimeFolder();
    StreamingChip chip;
    SystemBoardClock clock;
    SilentLog log;
    // Declared after the chip, clock and log it is given, so it is destroyed before them.
    BoardLink link(chip, clock, log);
    link.setReadDelay(0);
    AxisInitParams params{&CountRecord, BoardLink::kNoBalancePort};
    if (!link.init(&params)) {
        state.SkipWithError("the link did not open");
        return;
    }
    // Not earlier: during init the echoes must be all there is to read.
    chip.startStream();
    std::uint64_t records = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Both counter readings lie inside the timed span, so the rate errs slightly low, never
        // high. A 50 ms window with 5000 records amounts to 100 000 a second. Records arriving
        // between windows are left out of both the count and the time.
        const std::uint64_t first = gRecords.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::uint64_t last = gRecords.load();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        records += last - first;
    }
    link.close();
    state.SetItemsProcessed(static_cast<std::int64_t>(records));
}
BENCHMARK(BM_ReaderThroughCallback)->UseManualTime()->Iterations(20);

} // namespace
