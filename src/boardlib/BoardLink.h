#pragma once

#include "BoardClock.h"
#include "BoardDeviceScan.h"
#include "BoardLog.h"
#include "ChipAccess.h"
#include "DatagramAssembler.h"
#include "NamedEvent.h"
#include "NamedMutex.h"
#include "PayloadBuilder.h"
#include "ReferenceLatches.h"
#include "ReplyBoard.h"
#include "SampleStream.h"
#include "SendQueue.h"
#include "SequenceCounter.h"
#include "SerialBalance.h"
#include "UsbChip.h"
#include "VntAxis.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace Vantrel::Board {

class BoardFlash;
class BoardInformation;
class CounterCard;
class EdgeSensor;
class JtagPort;
class MotionControl;

// How an export waits for the reply to its datagram.
enum class WaitForm {
    kNone,   // no reply awaited
    kBusy,   // time-out is only a false result (some exports log a text of their own)
    kPolled, // time-out logs "<export> timeout <limit>" and the time
    kResync, // as polled, and the link resynchronises
};

// The board library's state and its link to the board: the driver binding, opening and closing, the
// send queue under "DGLock", the reader thread with its reassembly and reply dispatch, and the
// resynchronisations. One per process (instance()); tests build their own over a simulated chip and a
// virtual clock.
//
// Nothing waits on a caller's thread for longer than one request's time-out: the resynchronisations
// (thousands of 0x80 exchanges against a silent board) and the drain run on the reader thread, which is
// the only reader of the chip once the link is open; opening has a deadline.
class BoardLink {
public:
    static constexpr std::uint32_t kRequestTimeoutMs = 3000;
    static constexpr std::uint32_t kLockWaitMs = 1000;
    static constexpr std::uint32_t kThreadStartWaitMs = 5000;
    // Start-up synchronisation gives up after this (plus at most one read time-out).
    static constexpr std::uint32_t kOpenSyncLimitMs = 10000;
    // A drain (Resynch2) against a board that never falls quiet stops after this.
    static constexpr std::uint32_t kDrainLimitMs = 2000;
    // How much longer than its own limit a request that waits for the wire may wait for a resynchronisation.
    static constexpr std::uint32_t kWireWaitLimitMs = 10000;
    static constexpr std::int32_t kNoBalancePort = 103;

    BoardLink(UsbChip& chip, BoardClock& clock, BoardLog& log);
    ~BoardLink();
    BoardLink(const BoardLink&) = delete;
    BoardLink& operator=(const BoardLink&) = delete;

    // The process's link (libftdi1, the real clock, the shared-memory log) unless a test put one in place.
    static BoardLink& instance();
    class Scoped {
    public:
        explicit Scoped(BoardLink* link);
        ~Scoped();
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;

    private:
        BoardLink* m_previous;
    };

    // What the firmware loader's builds of the library do their own way: channel A found by its whole
    // name (BoardDeviceScan::setChannelANames), and, with `statusNames`, the chip's status codes logged
    // by name ("FT_DEVICE_NOT_FOUND") rather than by number. Set before init.
    void setLoaderBuild(std::vector<std::string> channelANames, bool statusNames);

    // Opening and closing.
    bool init(const AxisInitParams* params);
    bool close();
    bool linkOpen() const { return m_linkOpen.load(); }
    void setReadDelay(std::int32_t milliseconds);
    bool readerRunning() const { return m_readerRunning.load(); }

    // Board scans.
    std::uint8_t boardFlags(std::uint8_t* connected, std::uint8_t* maxAxes, std::uint8_t* counterCardOnly,
                            std::uint8_t* processorInstalled);
    std::uint8_t boardTypeShort(std::uint8_t* kind);
    std::uint8_t singleAxisBoardType(std::uint8_t* type);
    std::uint8_t boardKind() const { return m_boardKind.load(); }

    // Link exports.
    bool resynchronise();
    bool resynch2();
    bool flushWaitQueue();
    bool takeError(std::uint8_t* error);
    void commState(std::int32_t* bytesWritten, std::int32_t* bytesRead) const;
    bool counts(std::int32_t* axis0, std::int32_t* axis1, std::int32_t* axis2, std::int32_t* axis3,
                std::uint16_t* status);
    bool position(std::uint8_t axis, float* position, std::uint16_t* status);

    // The datagram path of the exports.
    struct Request {
        const char* exportName = "";
        std::uint8_t type = 0;
        const std::uint8_t* payload = nullptr;
        std::uint8_t length = 0;
        WaitForm wait = WaitForm::kNone;
        std::uint32_t limitMs = kRequestTimeoutMs;
        bool logLockFailure = true;
        // An answer shorter than this is logged and taken as a failure: its values are not there.
        std::size_t replyBytes = 0;
        bool overlong = false;
        // Not given up while a resynchronisation holds the wire and the datagram has not gone out: for a
        // request whose caller never learns that it was lost.
        bool waitsForWire = false;

        // The request points into `payload`, which must outlive it.
        static Request of(const char* exportName, std::uint8_t type, const PayloadBuilder& payload,
                          WaitForm wait, std::size_t replyBytes = 0) {
            Request request;
            request.exportName = exportName;
            request.type = type;
            request.payload = payload.data();
            request.length = payload.length();
            request.overlong = payload.overlong();
            request.wait = wait;
            request.replyBytes = replyBytes;
            return request;
        }
    };
    enum class Outcome {
        kSent,       // no reply awaited; the datagram went to the queue
        kAnswered,   // the reply is in `reply`
        kNotSent,    // no turn for the type in time, "DGLock" not had, or an overlong payload
        kTimedOut,   // no reply in time
        kCancelled,  // the wait was ended (flush of the wait queue, close, lost device)
        kShortReply, // the reply lacks the bytes the request reads
    };
    // Sends one datagram (DGLock, sequence, queue, flush) and waits in the request's form.
    Outcome send(const Request& request, ReplyBoard::Reply* reply = nullptr);
    // True when sent (kNone) or answered, the reply's payload then in `reply`.
    bool exchange(const Request& request, ReplyBoard::Reply* reply = nullptr);
    // Queues and flushes one datagram that nobody waits for and returns at once, also on the reader
    // thread; false when "DGLock" was not had (logged).
    bool post(std::uint8_t type, const std::uint8_t* payload, std::uint8_t length);
    // The self-test burst: one datagram nobody waits for, written `copies` times back to back in one
    // write (0: flushed once as usual). False when "DGLock" was not had (not logged) or the copies would
    // not fit the burst buffer.
    bool sendBurst(std::uint8_t type, const std::uint8_t* payload, std::uint8_t length, int copies);
    // For a reply handler: hands the reply to the request waiting for its type; false when none waited.
    bool deliverReply(const DatagramView& datagram);
    // Replaces what the dispatcher does with a board datagram of the type (set before opening).
    using Handler = std::function<void(const DatagramView&)>;
    void setHandler(std::uint8_t type, Handler handler);
    // Both with "DGLock" held.
    bool queueDatagram(std::uint8_t type, std::uint8_t length, const std::uint8_t* payload,
                       std::uint8_t sequence);
    int flushDatagramQueue();
    Vantrel::Platform::NamedMutex& dgLock() { return m_dgLock; }
    SequenceCounter& sequence() { return m_sequence; }
    ReplyBoard& replies() { return m_replies; }
    void setEraseDone(bool done) { m_eraseDone = done; }
    void setProgramDone(bool done) { m_programDone = done; }

    // The export families over this link.
    SampleStream& stream() { return m_stream; }
    BoardInformation& information() { return *m_information; }
    BoardFlash& flash() { return *m_flash; }
    MotionControl& motion() { return *m_motion; }
    EdgeSensor& edge() { return *m_edge; }
    CounterCard& counterCard() { return *m_counterCard; }
    SerialBalance& balance() { return *m_balance; }
    JtagPort& jtag() { return *m_jtag; }

    // "AxisLock" guards the counts, the reference-mark latches and the edge events.
    Vantrel::Platform::NamedMutex& axisLock() { return m_axisLock; }
    ReferenceLatches& referenceLatches() { return m_referenceLatches; }
    // The counts of axes 0-3 ("AxisLock" held by the caller).
    std::int32_t count(std::size_t axis) const { return m_counts[axis].load(); }
    void storeCount(std::size_t axis, std::int32_t value) { m_counts[axis] = value; }
    // Status bits into the comm status and the sticky error byte; taking the comm status clears it.
    void noteStatus(std::uint8_t bits);
    std::uint16_t takeCommStatus();

    // The chip for a board without datagrams (the counter card), which talks to it directly.
    UsbChip& chip() { return m_chip; }
    ChipAccess& chipAccess() { return m_access; }
    void addBytesWritten(std::uint32_t bytes) { m_bytesWritten.fetch_add(static_cast<std::int32_t>(bytes)); }
    void addBytesRead(std::uint32_t bytes) { m_bytesRead.fetch_add(static_cast<std::int32_t>(bytes)); }
    // On the reader thread after a failed host-bus read: logs "VntAxis_Close", stops the threads and closes
    // the device.
    void closeAfterFailure();

    BoardLog& log() { return m_log; }
    BoardClock& clock() { return m_clock; }
    // "The current time : <ctime> ms <tick % 1000>\n".
    void logCurrentTime();

private:
    void bindDriver();
    bool startupSynchronise();
    void failOpen();
    void startReader();
    void stopReader();
    void readerMain();
    void readerPass();
    void runJobs();
    // The bytes read after the echoes, in the read buffer; `synced` when the echoes came.
    std::span<const std::uint8_t> runResync(bool& synced);
    void runDrain();
    void endLinkJob(bool resetAssembly);
    void requestPositions();
    bool wantsPositions() const;
    void feed(const std::uint8_t* bytes, std::uint32_t count);
    // One received byte into the reassembly; a datagram it completes is dispatched.
    DatagramAssembler::Step assemble(std::uint8_t byte);
    void dispatch(const DatagramView& datagram);
    void handle(const DatagramView& datagram);
    void onPositionReply(const DatagramView& datagram);
    void onStreamSample(const DatagramView& datagram);
    void onDiagnosticList(const DatagramView& datagram);
    void deviceLost(ChipAccess::Hold& hold);
    void requestResync();
    bool readOne(ChipAccess::Hold& hold, std::uint8_t& byte);
    // One attempt's read: a byte (waiting for it) and what waits behind it, into the read buffer; the count.
    std::uint32_t readAttempt(ChipAccess::Hold& hold);
    bool claim(const Request& request, std::uint32_t deadline);
    bool jobsWanted() const;

    UsbChip& m_chip;
    BoardClock& m_clock;
    BoardLog& m_log;
    ChipAccess m_access;
    BoardDeviceScan m_scan;
    bool m_statusNames = false;
    Vantrel::Platform::NamedMutex m_dgLock{"DGLock"};
    Vantrel::Platform::NamedMutex m_axisLock{"AxisLock"};
    Vantrel::Platform::NamedEvent m_axisEvent{"AxisEvent"};

    // Guarded by "DGLock".
    SendQueue m_queue;
    SequenceCounter m_sequence;

    ReplyBoard m_replies;
    std::array<Handler, 256> m_handlers{};

    // Reader thread only (and opening, before the reader starts).
    DatagramAssembler m_assembler;
    std::array<std::uint8_t, 4000> m_readBuffer{};
    // A resynchronisation reads and has not yet had its echoes.
    bool m_seekingEchoes = false;
    bool m_haveDiagnostic = false;
    std::uint32_t m_firstDiagnosticTick = 0;

    std::atomic<bool> m_linkOpen{false};
    std::atomic<bool> m_datagramBoard{false};
    std::atomic<bool> m_eraseDone{true};
    std::atomic<bool> m_programDone{true};
    // A resynchronisation or drain owns the wire: nothing is queued or flushed (set under "DGLock").
    std::atomic<bool> m_linkBusy{false};
    std::atomic<std::int32_t> m_bytesWritten{0};
    std::atomic<std::int32_t> m_bytesRead{0};
    std::atomic<std::uint8_t> m_boardKind{0};
    std::atomic<std::int32_t> m_readDelayMs{40};
    std::atomic<AxisStreamCallback> m_streamCallback{nullptr};

    // Axis counts under "AxisLock"; status bits collected since the last read.
    std::array<std::atomic<std::int32_t>, 4> m_counts{};
    std::atomic<std::uint32_t> m_commStatus{0};
    std::atomic<std::uint8_t> m_stickyError{0};
    ReferenceLatches m_referenceLatches;

    // Jobs for the reader: a request counts up, the reader records the count it served.
    std::atomic<std::uint64_t> m_resyncRequested{0};
    std::atomic<std::uint64_t> m_resyncServed{0};
    std::atomic<bool> m_resyncActive{false};
    std::atomic<std::uint64_t> m_drainRequested{0};
    std::atomic<std::uint64_t> m_drainServed{0};

    SampleStream m_stream;
    std::unique_ptr<BoardInformation> m_information;
    std::unique_ptr<BoardFlash> m_flash;
    std::unique_ptr<MotionControl> m_motion;
    std::unique_ptr<EdgeSensor> m_edge;
    std::unique_ptr<CounterCard> m_counterCard;
    std::unique_ptr<SerialBalance> m_balance;
    std::unique_ptr<JtagPort> m_jtag;

    std::mutex m_openLock; // opening and closing, one at a time
    std::thread m_reader;
    std::atomic<bool> m_readerRunning{false};
    std::atomic<bool> m_readerExited{true};
};

} // namespace Vantrel::Board
