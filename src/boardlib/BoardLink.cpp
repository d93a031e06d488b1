/*
 * Runs the link to the controller board: it opens and closes the USB device, sends requests and
 * pairs them with their replies. Senders queue and flush under m_dgLock, then take the chip's turn
 * through m_access; keep that order when both are needed. One reader thread feeds received bytes
 * to the assembler and dispatches complete datagrams through m_handlers, where deliverReply wakes
 * the waiting sender. Resynchronisations and drains are requested by raising a counter and carried
 * out by the reader, with m_linkBusy keeping senders off the wire meanwhile. Requests go out once
 * init has set m_linkOpen.
 */
#include "BoardLink.h"

#include "BoardFlash.h"
#include "BoardInformation.h"
#include "CounterCard.h"
#include "DiagnosticList.h"
#include "EdgeSensor.h"
#include "FtdiUsbChip.h"
#include "JtagPort.h"
#include "MotionControl.h"
#include "PositionReply.h"
#include "SystemBoardClock.h"

#include <algorithm>
#include <ctime>
#include <string>

namespace Vantrel::Board {

using Vantrel::Platform::NamedMutexHold;

namespace {

// The names the loader's builds log; a code without one is logged by number.
std::string UsbStatusName(UsbStatus status) {
    static constexpr const char* kNames[] = {"FT_OK",          "FT_INVALID_HANDLE",         "FT_DEVICE_NOT_FOUND",
                                             "FT_DEVICE_NOT_OPENED", "FT_IO_ERROR", "FT_INSUFFICIENT_RESOURCES",
                                             "FT_INVALID_PARAMETER"};
    // The status is the position in the array: 4 gives "FT_IO_ERROR", while 7 is past the seven
    // names and gives "7".
    return status < std::size(kNames) ? kNames[status] : std::to_string(status);
}

constexpr std::uint32_t kStartupTimeoutMs = 3000;
constexpr std::uint32_t kRunningTimeoutMs = 300;
constexpr int kStartupPurges = 30;
constexpr std::uint32_t kStartupPurgePauseMs = 20;
constexpr int kStartupAttempts = 400000;
constexpr int kResyncAttempts = 4096;
constexpr int kDrainBytes = 100;
constexpr int kDrainQuietReads = 6;
// The reader looks at its flag between two chip calls, so it ends well within this.
constexpr std::uint32_t kReaderExitWaitMs = BoardLink::kRequestTimeoutMs;

// Types whose reply completes the waiting request; the export families add what they store.
constexpr std::uint8_t kReplyTypes[] = {1,  3,  4,  10, 11, 12, 17, 19, 20, 21, 23, 24, 28, 31, 32, 33, 34,
                                        35, 38, 39, 40, 41, 54, 57, 60, 63, 64, 65, 66, 67, 68, 69, 70, 72,
                                        73, 75, 76, 77, 78, 79, 83, 84, 85, 86, 89, 90, 91, 93, 97, 98, 99};
constexpr std::uint8_t kPositionReply = 2;
constexpr std::uint8_t kGaugeLength = 93;
constexpr std::uint8_t kDatum = 248;
constexpr std::uint8_t kStreamSample = 249;
constexpr std::uint8_t kDiagnosticList = 250;
constexpr std::uint8_t kIgnored = 251;

// Indexed by the value of UsbOperation in bindDriver, so the order has to follow that enumeration.
const char* const kMissingEntryMessages[kUsbOperationCount] = {
    "Error: Can't Find FT_Write\n",
    "Error: Can't Find FT_Read\n",
    "Error: Can't Find FT_Open\n",
    "Error: Can't Find FT_OpenEx\n",
    "Error: Can't Find FT_Close\n",
    "Error: Can't Find FT_ListDevices\n",
    "Error: Can't Find FT_GetQueueStatus\n",
    "Error: Can't Find FT_ResetDevice\n",
    "Error: Can't Find FT_SetTimeouts\n",
    "Error: Can't Find FT_Purge\n",
    "Error: Can't Find FT_CreateDeviceInfoList\n",
    "Error: Can't Find FT_GetDeviceInfoDetail\n",
    "Error: Can't Find FT_SetUSBParameters",
    "Error: Can't Find FT_SetChars",
    "Error: Can't Find FT_SetLatencyTimer",
    "Error: Can't Find FT_SetBitmode",
};

std::string Hex2(std::uint8_t value) {
    static const char kDigits[] = "0123456789ABCDEF";
    return {kDigits[value >> 4], kDigits[value & 0xF]};
}

// Plain pointer that instance() looks at first. Scoped sets and restores it without a lock.
BoardLink* gOverride = nullptr;

} // namespace

BoardLink::BoardLink(UsbChip& chip, BoardClock& clock, BoardLog& log)
    : m_chip(chip), m_clock(clock), m_log(log), m_access(chip, clock), m_scan(chip, log),
      m_stream(clock, log, [this](std::uint8_t extensometer) {
          const std::uint8_t payload[2] = {extensometer, 0};
          post(kGaugeLength, payload, sizeof payload);
      }) {
    // Runs before the special handlers because later assignments win: type 93 is in the list too,
    // and its plain handler is replaced below by the one that feeds m_stream.
    for (const std::uint8_t type : kReplyTypes)
        m_handlers[type] = [this](const DatagramView& datagram) { deliverReply(datagram); };
    m_handlers[kPositionReply] = [this](const DatagramView& datagram) { onPositionReply(datagram); };
    m_handlers[kStreamSample] = [this](const DatagramView& datagram) { onStreamSample(datagram); };
    m_handlers[kDatum] = [this](const DatagramView& datagram) {
        m_stream.onDatum(datagram.payload(), datagram.length());
    };
    m_handlers[kGaugeLength] = [this](const DatagramView& datagram) {
        m_stream.onGaugeLength(datagram.payload(), datagram.length());
    };
    m_handlers[kDiagnosticList] = [this](const DatagramView& datagram) { onDiagnosticList(datagram); };
    m_handlers[kIgnored] = [](const DatagramView&) {};
    // Until a position reply arrives the axes read 1, 2, 3 and 4; init sets the same values again
    // for a new connection.
    for (std::size_t axis = 0; axis < m_counts.size(); ++axis)
        m_counts[axis] = static_cast<std::int32_t>(axis + 1);
    // The families put their reply handlers in place of the plain ones above.
    m_information = std::make_unique<BoardInformation>(*this);
    m_flash = std::make_unique<BoardFlash>(*this);
    // Takes a reference to m_information, which therefore has to be built first.
    m_motion = std::make_unique<MotionControl>(*this, *m_information);
    m_edge = std::make_unique<EdgeSensor>(*this);
    m_counterCard = std::make_unique<CounterCard>(*this);
    m_jtag = std::make_unique<JtagPort>(*this);
    m_balance =
        std::make_unique<SerialBalance>(m_clock, m_log, m_stream, [this] { return m_datagramBoard.load(); });
}

// The reader goes first, so that it no longer uses the chip when the device is closed. It may have
// closed the device itself as it ended, hence the test for an open one.
BoardLink::~BoardLink() {
    stopReader();
    ChipAccess::Hold turn(m_access, kLockWaitMs);
    if (turn.open())
        turn.closeDevice();
}

BoardLink& BoardLink::instance() {
    if (gOverride)
        return *gOverride;
    // Kept for the life of the process, like the driver binding it holds.
    static BoardLink* link = new BoardLink(*new FtdiUsbChip(), *new SystemBoardClock(), *new BoardLog());
    return *link;
}

// Scopes nest: each remembers the pointer it replaced, so they have to end in the reverse order of
// their creation.
BoardLink::Scoped::Scoped(BoardLink* link) : m_previous(gOverride) {
    gOverride = link;
}
BoardLink::Scoped::~Scoped() {
    gOverride = m_previous;
}

// Replaces the handler for the type. The table has no lock and the reader calls through it, so
// handlers belong in place before the reader starts.
void BoardLink::setHandler(std::uint8_t type, Handler handler) {
    m_handlers[type] = std::move(handler);
}

void BoardLink::logCurrentTime() {
    const std::time_t now = std::time(nullptr);
    char text[64] = {};
    if (!::ctime_r(&now, text))
        text[0] = '\0';
    // ctime_r ends its text with a newline, so the milliseconds land on the next log line. They
    // are the clock's tick modulo 1000, 123456 giving 456, and not a fraction of the printed
    // second.
    m_log.write(std::string("The current time : ") + text + " ms " +
                std::to_string(m_clock.milliseconds() % 1000) + "\n");
}

// ---- opening and closing -------------------------------------------------------------------------------

void BoardLink::bindDriver() {
    // A failure is logged and not returned. Callers find out by asking isBound for the operation
    // they need.
    UsbOperation missing = UsbOperation::kWrite;
    switch (m_chip.bind(missing)) {
    case UsbChip::BindResult::kBound:
        return;
    case UsbChip::BindResult::kLibraryMissing:
        m_log.write("Error: Can't Load Ftd2xx.dll\n");
        return;
    case UsbChip::BindResult::kOperationMissing:
        m_log.write(kMissingEntryMessages[static_cast<int>(missing)]);
        return;
    }
}

void BoardLink::setLoaderBuild(std::vector<std::string> channelANames, bool statusNames) {
    m_scan.setChannelANames(std::move(channelANames));
    m_statusNames = statusNames;
}

// On an open link this just takes over the new stream callback and succeeds. Otherwise it binds
// the driver, finds and opens the device, synchronises or sets up the board, starts the reader and
// marks the link open at the very end.
bool BoardLink::init(const AxisInitParams* params) {
    const std::lock_guard<std::mutex> serialise(m_openLock);
    if (params)
        m_streamCallback = params->streamCallback;
    if (m_linkOpen)
        return true;
    m_log.write("VntAxis_Init\n");
    for (std::size_t axis = 0; axis < m_counts.size(); ++axis)
        m_counts[axis] = static_cast<std::int32_t>(axis + 1);
    m_commStatus = 0;
    m_stickyError = 0;
    // A reader told to stop by a close or a lost device must be gone before this open reads the chip.
    stopReader();
    m_stream.resetForOpen();

    bindDriver();
    const bool canOpen = m_chip.isBound(UsbOperation::kOpen);
    int index = -1;
    if (canOpen) {
        // The scan writes through a plain reference, so the shared kind goes through a local and
        // is stored back afterwards.
        std::uint8_t kind = m_boardKind;
        index = m_scan.correctDeviceId(kind);
        m_boardKind = kind;
        m_log.write("GetCorrectDeviceId returned " + std::to_string(index) + "\n");
    }
    UsbHandle handle = kNoUsbHandle;
    // Nonzero from the start, so that a missing open entry or a missing device falls into the
    // error branch below without an open having been tried.
    UsbStatus status = 1;
    if (canOpen && index >= 0)
        status = m_chip.open(index, handle);
    if (status != kUsbOk) {
        m_log.write("Error in Opening VNT/FTDI link " +
                    (m_statusNames ? UsbStatusName(status) : std::to_string(status)) + "\n");
        m_linkOpen = false;
        return false;
    }
    {
        ChipAccess::Hold turn(m_access, kLockWaitMs);
        if (!turn.held()) {
            // The handle is not attached to m_access yet, so nothing else would close it.
            m_chip.close(handle);
            return false;
        }
        turn.attach(handle);
    }
    m_log.write("Connected to Board\n");
    std::uint8_t connected = 0;
    std::uint8_t maxAxes = 0;
    std::uint8_t counterCardOnly = 0;
    // A list without a matching device leaves the flags as they were, so the current state goes in
    // and survives such a scan.
    std::uint8_t processor = m_datagramBoard ? 1 : 0;
    m_scan.boardFlags(connected, maxAxes, counterCardOnly, processor);
    m_datagramBoard = processor != 0;
    std::uint8_t kind = m_boardKind;
    m_scan.boardKind(kind);
    m_boardKind = kind;

    if (m_datagramBoard) {
        if (params && params->balancePort != kNoBalancePort)
            m_balance->openPort(params->balancePort);
        // Has to come before the reader starts, as both read from the chip and would take each
        // other's bytes.
        if (!startupSynchronise()) {
            failOpen();
            return false;
        }
    } else {
        m_counterCard->enterHostBusMode();
    }
    // State left by the previous connection is cleared while no reader is running to use it.
    m_linkBusy = false;
    m_assembler.reset();
    m_replies.reset();

    // Reset before the thread starts, as readerMain sets the event at its beginning and a later
    // reset would lose the signal. If the thread cannot be created, the exception is logged and
    // the wait below runs out, which leads to failOpen.
    m_axisEvent.reset();
    try {
        startReader();
        m_balance->start(m_clock.milliseconds());
    } catch (const std::exception& error) {
        m_log.write(std::string("VntAxis_Init ") + error.what() + "\n");
    }
    if (!m_axisEvent.wait(kThreadStartWaitMs)) {
        m_log.write("VntAxis_Init Thread Failure\n");
        failOpen();
        return false;
    }
    {
        ChipAccess::Hold turn(m_access, kLockWaitMs);
        if (!turn.open())
            return false; // lost while the reader started
        m_chip.setTimeouts(turn.handle(), kRunningTimeoutMs, kRunningTimeoutMs);
    }
    // Set last, as queueDatagram and flushDatagramQueue refuse everything until then, the reader's
    // own position requests included.
    m_linkOpen = true;
    return true;
}

// The byte count decides, not the status, so a read that times out without data gives false.
bool BoardLink::readOne(ChipAccess::Hold& turn, std::uint8_t& byte) {
    std::uint32_t got = 0;
    m_chip.read(turn.handle(), &byte, 1, got);
    return got == 1;
}

// Writes one resync byte per attempt and waits for three echoes in a row. It takes the chip's turn
// anew for each step and expects the device to be attached and no reader to be running.
bool BoardLink::startupSynchronise() {
    {
        ChipAccess::Hold turn(m_access, kLockWaitMs);
        if (!turn.open())
            return false;
        const std::uint8_t resync = kResyncByte;
        std::uint32_t written = 0;
        m_chip.resetDevice(turn.handle());
        m_chip.setTimeouts(turn.handle(), kStartupTimeoutMs, kStartupTimeoutMs);
        m_chip.write(turn.handle(), &resync, 1, written);
    }
    // 30 rounds with a pause of 20 ms discard for about 600 ms what the board still sends. The
    // turn is given back before each pause.
    for (int purge = 0; purge < kStartupPurges; ++purge) {
        {
            ChipAccess::Hold turn(m_access, kLockWaitMs);
            if (turn.open())
                m_chip.purge(turn.handle(), kUsbPurgeReceive);
        }
        m_clock.pause(kStartupPurgePauseMs);
    }

    // A board that sends nothing would otherwise hold the caller for days: opening has a deadline.
    const std::uint32_t deadline = m_clock.milliseconds() + kOpenSyncLimitMs;
    // 0xFF is not the resync byte, so three real echoes are needed. When the first three reads are
    // echoes, the third one matches and the log says 2 attempts, as the count starts at 0.
    std::uint8_t window[2] = {0xFF, 0xFF};
    std::uint8_t last = 0;
    bool synced = false;
    int attempt = 0;
    for (; attempt < kStartupAttempts; ++attempt) {
        // The first attempt is made whatever the clock says; later ones stop at the deadline.
        if (attempt > 0 && BoardClock::reached(m_clock.milliseconds(), deadline))
            break;
        ChipAccess::Hold turn(m_access, kLockWaitMs);
        if (!turn.open())
            break;
        const std::uint8_t resync = kResyncByte;
        std::uint32_t written = 0;
        m_chip.write(turn.handle(), &resync, 1, written);
        std::uint8_t byte = 0;
        bool got = readOne(turn, byte);
        // One more try for a late echo. A read can last up to the startup timeout of 3000 ms, so
        // the deadline is checked before it.
        if (!got && !BoardClock::reached(m_clock.milliseconds(), deadline))
            got = readOne(turn, byte);
        if (!got)
            continue;
        last = byte;
        if (byte == kResyncByte && window[0] == kResyncByte && window[1] == kResyncByte) {
            synced = true;
            m_log.write("Resynch 1 successful after " + std::to_string(attempt) +
                        " attempts g_EnableThread=" + std::to_string(m_readerRunning ? 1 : 0) + "\n");
            break;
        }
        window[0] = window[1];
        window[1] = byte;
    }
    if (!synced)
        m_log.write("Resynch failed after " + std::to_string(attempt) +
                    "attempts g_EnableThread=" + std::to_string(m_readerRunning ? 1 : 0) + "\n");
    {
        ChipAccess::Hold turn(m_access, kLockWaitMs);
        // Each attempt wrote a byte, so echoes may still be on their way; they are discarded so
        // that the reader does not start on them.
        if (turn.open())
            m_chip.purge(turn.handle(), kUsbPurgeReceive | kUsbPurgeTransmit);
    }
    // The verdict rests on the last byte received and not on `synced`: a run that hits the
    // deadline after one or two echoes still counts as a board that answers.
    if (last == kResyncByte) {
        m_log.write("Vantrel card Ready.\n");
        return true;
    }
    m_log.write("No response from Vantrel USB 4 Axis Card\n");
    return false;
}

// A failed open leaves neither a reader nor an open handle behind, so that the next open starts clean.
void BoardLink::failOpen() {
    // The reader ends before the device is closed, so no read is under way on the handle.
    stopReader();
    m_balance->stop();
    ChipAccess::Hold turn(m_access, kLockWaitMs);
    if (turn.open())
        turn.closeDevice();
    m_linkOpen = false;
}

// Closing a link that is not open succeeds. Requests still waiting are cancelled, so their callers
// return at once rather than at their timeout. The reader is told to stop but not joined here; the
// next init or the destructor does that.
bool BoardLink::close() {
    const std::lock_guard<std::mutex> serialise(m_openLock);
    m_log.write("VntAxis_Close\n");
    m_readerRunning = false;
    m_balance->stop();
    m_clock.notify();
    // The exchange lets one path go on to the closing, even when deviceLost clears the flag at the
    // same time.
    if (!m_linkOpen.exchange(false))
        return true;
    m_replies.cancelAll();
    m_clock.notify();
    ChipAccess::Hold turn(m_access, kRequestTimeoutMs);
    if (!turn.held())
        return false; // the reader closes the device as it ends
    // The reader may have ended and closed the device before this turn came.
    if (!turn.open())
        return true;
    return turn.closeDevice() == kUsbOk;
}

void BoardLink::setReadDelay(std::int32_t milliseconds) {
    // A negative delay becomes 0. The reader converts the value to unsigned, where -1 would be a
    // wait of about 49 days.
    m_readDelayMs = std::max(0, milliseconds);
}

// ---- the reader thread ---------------------------------------------------------------------------------

void BoardLink::startReader() {
    stopReader();
    // Both flags are set before the thread exists. Set afterwards, they could overwrite what the
    // new reader has already stored, or let it end after its first pass.
    m_readerRunning = true;
    m_readerExited = false;
    m_reader = std::thread([this] { readerMain(); });
}

void BoardLink::stopReader() {
    m_readerRunning = false;
    m_clock.notify();
    if (!m_reader.joinable())
        return;
    if (m_reader.get_id() == std::this_thread::get_id()) {
        m_reader.detach(); // asked from the reader's own callback: it ends by itself
        return;
    }
    // Waits on the clock for the exit flag first. The join then covers the last steps of the
    // thread, and it still waits if the limit ran out.
    m_clock.waitUntil(m_clock.milliseconds() + kReaderExitWaitMs, [this] { return m_readerExited.load(); });
    m_reader.join();
}

// A job is due while more tickets were handed out than served: 5 requested and 4 served means one
// more run.
bool BoardLink::jobsWanted() const {
    return m_resyncRequested.load() > m_resyncServed.load() || m_drainRequested.load() > m_drainServed.load();
}

// Loops over jobs, one pass and a delay until m_readerRunning is cleared. An exception is logged
// and costs the rest of that pass, not the thread.
void BoardLink::readerMain() {
    m_clock.attachThread();
    m_log.write("VntAxis_ThreadFunc\n");
    m_axisEvent.set();
    for (;;) {
        try {
            runJobs();
            readerPass();
        } catch (const std::exception& error) {
            m_log.write(std::string("VntAxis_ThreadFunc ") + error.what() + "\n");
        }
        const auto delay = static_cast<std::uint32_t>(m_readDelayMs.load());
        // A stop or a requested job cuts the delay short, provided that whoever sets it calls
        // notify.
        m_clock.waitUntil(m_clock.milliseconds() + delay,
                          [this] { return !m_readerRunning.load() || jobsWanted(); });
        if (!m_readerRunning)
            break;
    }
    // close gives up when it cannot get the chip's turn in time; the device is then closed here.
    if (!m_linkOpen) {
        ChipAccess::Hold turn(m_access, kLockWaitMs);
        if (turn.open())
            turn.closeDevice();
    }
    // Set before the notify, so that stopReader and the waiting exports find it true when they
    // wake.
    m_readerExited = true;
    m_clock.detachThread();
    m_clock.notify();
}

// Tells which kinds are polled for positions: 1, 4 and 7 in each pass, kind 3 when the read delay
// is at least 2 ms, others not at all.
bool BoardLink::wantsPositions() const {
    switch (m_boardKind.load()) {
    case 1:
    case 4:
    case 7:
        return true;
    case 3:
        return m_readDelayMs.load() >= 2;
    default:
        return false;
    }
}

void BoardLink::requestPositions() {
    const NamedMutexHold hold(m_dgLock, kLockWaitMs);
    if (!hold.held()) {
        m_log.write("DGLockAddSend");
        m_log.write("Failed to get DG_LOCK\n");
        return;
    }
    queueDatagram(kPositionReply, 0, nullptr, m_sequence.next());
    flushDatagramQueue();
}

// One turn of the reader: ask for positions if the kind wants it, see how much is waiting, read it
// under the chip's turn and handle it after the turn is released, since handlers may send. A board
// without datagrams is left to m_counterCard.
void BoardLink::readerPass() {
    if (!m_datagramBoard) {
        m_counterCard->readerPass();
        return;
    }
    if (m_eraseDone && m_programDone && wantsPositions())
        requestPositions();
    std::uint32_t waiting = 0;
    std::uint32_t got = 0;
    UsbStatus status = kUsbOk;
    {
        ChipAccess::Hold turn(m_access, kLockWaitMs);
        // Without the turn the pass is skipped and tried again later. With the turn but no open
        // device there is nothing left to read, so the reader ends.
        if (!turn.held())
            return;
        if (!turn.open()) {
            m_readerRunning = false;
            return;
        }
        if (m_chip.getQueueStatus(turn.handle(), waiting) != kUsbOk) {
            deviceLost(turn);
            return;
        }
        // Reads at most what is waiting and what fits the buffer, so the read need not sit out its
        // timeout while holding the turn.
        if (waiting > 0) {
            status = m_chip.read(
                turn.handle(), m_readBuffer.data(),
                std::min<std::uint32_t>(waiting, static_cast<std::uint32_t>(m_readBuffer.size())), got);
            m_bytesRead.fetch_add(static_cast<std::int32_t>(got));
        }
    }
    if (waiting == 0) {
        // A pass counts as quiet when nothing waits and no datagram is half assembled. In the
        // middle of a datagram the rest may still come.
        if (m_assembler.count() == 0) {
            m_replies.noteQuietPass();
            m_clock.notify();
        }
        return;
    }
    // Bytes that arrived together with an I/O error are still used.
    if (status == kUsbOk || (status == kUsbIoError && got > 0))
        feed(m_readBuffer.data(), got);
}

void BoardLink::closeAfterFailure() {
    ChipAccess::Hold turn(m_access, kLockWaitMs);
    deviceLost(turn);
}

void BoardLink::noteStatus(std::uint8_t bits) {
    // The bits go into two collections because they are taken separately: counts, position and
    // takeCommStatus clear m_commStatus, takeError clears m_stickyError, and neither side loses
    // bits to the other.
    m_commStatus.fetch_or(bits);
    m_stickyError.fetch_or(bits);
}

std::uint16_t BoardLink::takeCommStatus() {
    return static_cast<std::uint16_t>(m_commStatus.exchange(0) & 0xFFFF);
}

// The caller passes in the chip's turn it holds. The reader is told to stop but not joined,
// because readerPass calls this on the reader thread itself.
void BoardLink::deviceLost(ChipAccess::Hold& turn) {
    m_log.write("VntAxis_Close\n");
    m_readerRunning = false;
    m_balance->stop();
    m_linkOpen = false;
    turn.closeDevice();
    m_replies.cancelAll();
}

void BoardLink::feed(const std::uint8_t* bytes, std::uint32_t count) {
    // After a bad datagram the rest is still read: the resynchronisation that follows starts from the
    // bytes after these, and valid datagrams among them are the board's own.
    for (std::uint32_t at = 0; at < count; ++at)
        assemble(bytes[at]);
}

// Returns the assembler's step so that a resynchronisation can tell a dropped byte from one that
// belongs to a datagram.
DatagramAssembler::Step BoardLink::assemble(std::uint8_t byte) {
    const DatagramAssembler::Step step = m_assembler.feed(byte);
    if (step != DatagramAssembler::Step::kComplete)
        return step;
    const DatagramView datagram = m_assembler.datagram();
    const std::uint8_t type = datagram.type();
    dispatch(datagram);
    if (type > 101 && type != 128 && type < 247)
        m_log.write("Invalid RD datagram " + Hex2(type) + "\n");
    // After the dispatch, as the handlers work on the datagram that the assembler provided.
    m_assembler.reset();
    return step;
}

void BoardLink::dispatch(const DatagramView& datagram) {
    handle(datagram);
    m_replies.noteDispatched();
}

void BoardLink::handle(const DatagramView& datagram) {
    if (!DatagramChecksumValid(datagram)) {
        const std::uint8_t computed =
            DatagramChecksum(datagram.type(), datagram.length(), datagram.sequence(), datagram.payload());
        m_log.write("Received->checksum " + std::to_string(datagram.checksum()) + " CalcChecksum(Received) " +
                    std::to_string(computed) + "\r\n");
        // A resynchronisation still looking for its echoes realigns the stream on them; it needs no other.
        if (!m_seekingEchoes)
            requestResync();
        return;
    }
    const std::uint8_t type = datagram.type();
    // Types 0, 254 and 255, and those without a handler, are logged as unknown.
    if (type >= 1 && type <= 253 && m_handlers[type]) {
        m_handlers[type](datagram);
        return;
    }
    m_log.write("Unknown command received " + std::to_string(type) + "\n");
}

void BoardLink::onPositionReply(const DatagramView& datagram) {
    const NamedMutexHold hold(m_axisLock, kLockWaitMs);
    const PositionReply reply =
        PositionReply::parse(m_boardKind, datagram.payload(), datagram.length(), hold.held());
    for (int axis = 0; axis < reply.countCount; ++axis)
        m_counts[static_cast<std::size_t>(axis)] = reply.counts[static_cast<std::size_t>(axis)];
    // The low four bits are kept: a status of 0x35 adds 0x05.
    noteStatus(reply.status & 0x0F);
}

void BoardLink::onStreamSample(const DatagramView& datagram) {
    if (!m_stream.onStream(datagram.payload(), datagram.length()))
        return;
    // The callback runs on the reader thread and gets a pointer to the stream's own record. While
    // it runs, nothing is read and no reply is delivered, so it must not wait for one.
    if (const AxisStreamCallback callback = m_streamCallback.load())
        callback(&m_stream.record());
}

bool BoardLink::deliverReply(const DatagramView& datagram) {
    const bool delivered = m_replies.deliver(datagram.type(), datagram.payload(), datagram.length());
    // Wakes the sender that waits in send for the state of its type to change.
    m_clock.notify();
    return delivered;
}

void BoardLink::onDiagnosticList(const DatagramView& datagram) {
    const std::uint32_t tick = m_clock.milliseconds();
    // A flag and not a tick of 0 marks the first list, as 0 is a valid tick. That list shows 0 ms
    // elapsed, and the unsigned difference stays right when the tick wraps.
    if (!m_haveDiagnostic) {
        m_haveDiagnostic = true;
        m_firstDiagnosticTick = tick;
    }
    const std::string line =
        FormatDiagnosticList(datagram.payload(), datagram.length(), tick, tick - m_firstDiagnosticTick);
    if (!line.empty())
        m_log.write(line);
}

// ---- resynchronisation and drain, on the reader thread ------------------------------------------------

void BoardLink::requestResync() {
    m_resyncRequested.fetch_add(1);
    m_clock.notify();
}

// Datagrams still in the queue are thrown away and not sent late. The queue is shared with the
// senders, so without "DGLock" it is left as it is, while the busy flag is updated either way.
void BoardLink::endLinkJob(bool resetAssembly) {
    if (resetAssembly)
        m_assembler.reset();
    const NamedMutexHold hold(m_dgLock, kLockWaitMs);
    if (hold.held())
        m_queue.clear();
    // A drain asked for meanwhile keeps the wire to itself.
    m_linkBusy = m_drainRequested.load() > m_drainServed.load();
}

// Each job notes the ticket before it runs and stores that number as served. With ticket 3 noted
// and a fourth request arriving during the run, 3 is stored and the fourth gets a run of its own.
// A drain goes before a resynchronisation.
void BoardLink::runJobs() {
    if (m_drainRequested.load() > m_drainServed.load()) {
        const std::uint64_t ticket = m_drainRequested.load();
        runDrain();
        m_drainServed = ticket;
        endLinkJob(true);
        m_clock.notify();
    }
    if (m_resyncRequested.load() > m_resyncServed.load()) {
        const std::uint64_t ticket = m_resyncRequested.load();
        std::uint64_t started = 0;
        {
            const NamedMutexHold hold(m_dgLock, kLockWaitMs);
            if (!hold.held())
                return; // next pass
            // Set under "DGLock", so that no sender is between queueing and flushing when the wire
            // is taken, and requests fall clearly before or after the start that m_replies notes.
            m_linkBusy = true;
            m_resyncActive = true;
            started = m_replies.noteResyncStarted();
        }
        bool synced = false;
        const std::span<const std::uint8_t> rest = runResync(synced);
        if (synced)
            m_replies.noteResyncSucceeded(started);
        // After the echoes the reassembly started afresh already.
        endLinkJob(!synced);
        m_resyncActive = false;
        m_resyncServed = ticket;
        m_clock.notify();
        // What came after the echoes in the same read starts a datagram.
        feed(rest.data(), static_cast<std::uint32_t>(rest.size()));
    }
}

// Writes resync bytes and reads until four echoes stand in a row, while real datagrams among them
// are still dispatched. The returned span is what was read but not handled. It points into
// m_readBuffer and holds until the next read into that buffer.
std::span<const std::uint8_t> BoardLink::runResync(bool& synced) {
    synced = false;
    {
        ChipAccess::Hold turn(m_access, kLockWaitMs);
        if (!turn.open())
            return {};
        // The receive side is kept: what waits there is read below, and the datagrams among it are the
        // board's own (the samples that queued behind a late answer, the late answer itself).
        m_chip.purge(turn.handle(), kUsbPurgeTransmit);
    }
    // Every byte read goes through the reassembly, so a datagram it completes is dispatched as the reader
    // would; the echoes are four bytes 0x80 in a row. A 0x80 between datagrams counts as an echo had.
    m_seekingEchoes = true;
    int echoes = 0;
    std::uint8_t window[3] = {0xFF, 0xFF, 0xFF};
    // Feeds the byte to the assembler, counts a resync byte that was dropped there as an echo, and
    // reports whether this byte and the three before it are resync bytes. The 0xFF start values
    // keep the first three bytes from matching.
    const auto fourthEcho = [&](std::uint8_t byte) {
        if (assemble(byte) == DatagramAssembler::Step::kDropped && byte == kResyncByte)
            ++echoes;
        const bool echoed = byte == kResyncByte && window[0] == kResyncByte && window[1] == kResyncByte &&
                            window[2] == kResyncByte;
        window[0] = window[1];
        window[1] = window[2];
        window[2] = byte;
        return echoed;
    };
    std::uint32_t got = 0;
    std::uint32_t looked = 0;
    int attempt = 0;
    for (; attempt < kResyncAttempts && m_readerRunning; ++attempt) {
        {
            ChipAccess::Hold turn(m_access, kLockWaitMs);
            if (!turn.open())
                break;
            const std::uint8_t resync = kResyncByte;
            std::uint32_t written = 0;
            m_chip.write(turn.handle(), &resync, 1, written);
            got = readAttempt(turn);
        }
        // The bytes are handled without the chip's turn, as a handler may send.
        for (looked = 0; looked < got && !synced; ++looked)
            synced = fourthEcho(m_readBuffer[looked]);
        if (synced) {
            m_log.write("Resynch 2 successful after " + std::to_string(attempt) + " attempts\n");
            break;
        }
    }
    m_seekingEchoes = false;
    if (!synced) {
        m_log.write("Resynch failed after " + std::to_string(attempt) + " attempts\n");
        // Everything read was handled by the loop, so the returned span is empty.
        looked = got;
    } else {
        m_assembler.reset();
        // The echoes of the attempts after these four come right behind them: they are taken here, so
        // that a later resynchronisation cannot take them for its own before the answers it waits for.
        for (int owed = attempt + 1 - echoes; owed > 0 && m_readerRunning;) {
            // Each attempt wrote one byte. If the fourth echo in a row is seen at attempt 6, seven
            // bytes went out, and with four echoes counted three are still owed. Bytes that belong
            // to a datagram go to the assembler and do not reduce the debt.
            for (; looked < got && owed > 0; ++looked) {
                const std::uint8_t byte = m_readBuffer[looked];
                if (assemble(byte) == DatagramAssembler::Step::kDropped && byte == kResyncByte)
                    --owed;
            }
            if (owed == 0)
                break;
            ChipAccess::Hold turn(m_access, kLockWaitMs);
            if (!turn.open())
                break;
            got = readAttempt(turn);
            looked = 0;
            // An empty attempt ends the wait for owed echoes, so lost ones cannot hold the reader
            // here.
            if (got == 0)
                break;
        }
    }
    ChipAccess::Hold turn(m_access, kLockWaitMs);
    if (turn.open())
        m_chip.purge(turn.handle(), kUsbPurgeTransmit);
    return {m_readBuffer.data() + looked, got - looked};
}

// The caller holds the chip's turn. The bytes are written from the start of m_readBuffer over what
// was there; 0 means that two tries brought nothing.
std::uint32_t BoardLink::readAttempt(ChipAccess::Hold& turn) {
    if (!(readOne(turn, m_readBuffer[0]) || readOne(turn, m_readBuffer[0])))
        return 0;
    // A board that streams meanwhile sends more than a byte an attempt: what waits is read with it, so
    // that the echoes are not left ever further behind; a buffer at a time, so that a board that streams
    // faster than it is read cannot hold one attempt for ever.
    std::uint32_t got = 1;
    std::uint32_t waiting = 0;
    if (m_chip.getQueueStatus(turn.handle(), waiting) == kUsbOk && waiting > 0) {
        std::uint32_t more = 0;
        const UsbStatus status = m_chip.read(
            turn.handle(), m_readBuffer.data() + 1,
            std::min<std::uint32_t>(waiting, static_cast<std::uint32_t>(m_readBuffer.size()) - 1), more);
        if (status == kUsbOk || status == kUsbIoError)
            got += more;
    }
    m_bytesRead.fetch_add(static_cast<std::int32_t>(got));
    return got;
}

// Sends 100 resync bytes, then reads and discards until six reads in a row come back empty or the
// limit passes; one byte after five empty reads starts the count again. Unlike in runResync, the
// bytes do not go through the assembler, so datagrams among them are lost.
void BoardLink::runDrain() {
    {
        ChipAccess::Hold turn(m_access, kLockWaitMs);
        if (!turn.open())
            return;
        const std::uint8_t resync = kResyncByte;
        for (int count = 0; count < kDrainBytes; ++count) {
            std::uint32_t written = 0;
            m_chip.write(turn.handle(), &resync, 1, written);
        }
    }
    const std::uint32_t deadline = m_clock.milliseconds() + kDrainLimitMs;
    int quiet = 0;
    while (quiet < kDrainQuietReads && m_readerRunning &&
           !BoardClock::reached(m_clock.milliseconds(), deadline)) {
        ChipAccess::Hold turn(m_access, kLockWaitMs);
        if (!turn.open())
            return;
        std::uint8_t byte = 0;
        quiet = readOne(turn, byte) ? 0 : quiet + 1;
    }
}

// ---- the datagram path ---------------------------------------------------------------------------------

bool BoardLink::queueDatagram(std::uint8_t type, std::uint8_t length, const std::uint8_t* payload,
                              std::uint8_t sequence) {
    // The callers hold "DGLock", which guards m_queue. Until the erase is done type 20 alone
    // passes, until the program is done types 19 and 27. A closed or busy link refuses any type.
    if (!m_linkOpen)
        return false;
    if (!m_eraseDone && type != 20) {
        m_log.write("Called " + std::to_string(type) + " while in CMD_MAN_ERASE\n");
        return false;
    }
    if (!m_programDone && type != 19 && type != 27) {
        m_log.write("Called " + std::to_string(type) + " while in CMD_MAN_PROGRAM\n");
        return false;
    }
    if (m_linkBusy)
        return false;
    return m_queue.queue(type, length, payload, sequence);
}

int BoardLink::flushDatagramQueue() {
    // Returns how many datagrams were written. With the link closed or busy, or without the chip's
    // turn, the queue keeps its content and the result is 0. The callers hold "DGLock".
    if (!m_linkOpen || m_linkBusy)
        return 0;
    ChipAccess::Hold turn(m_access, kLockWaitMs);
    if (!turn.open())
        return 0;
    std::uint32_t bytes = 0;
    const int written = m_queue.flush(m_chip, turn.handle(), m_datagramBoard, bytes);
    m_bytesWritten.fetch_add(static_cast<std::int32_t>(bytes));
    return written;
}

// Reserves the request's type in m_replies, so that a reply can be matched by type alone. Once
// this returns true, the caller has to end the claim with finish on each path.
bool BoardLink::claim(const Request& request, std::uint32_t deadline) {
    const std::uint8_t type = request.type;
    // A stale type needs a resynchronisation that started after its lost request; ask for one unless one
    // is running or asked for already (the reader takes it up on its next pass).
    const auto askForFence = [this] {
        // Asks at most once while a resynchronisation is outstanding. Since tryNow is evaluated
        // again and again during a wait, each evaluation would otherwise add a ticket.
        if (m_resyncActive.load() || m_resyncRequested.load() > m_resyncServed.load())
            return false;
        m_resyncRequested.fetch_add(1);
        return true;
    };
    // While a resynchronisation or drain has the wire, a request waits for it rather than being refused.
    const auto tryNow = [this, type, &askForFence] {
        if (m_linkBusy.load())
            return false;
        const ReplyBoard::Claim claim = m_replies.tryClaim(type);
        if (claim == ReplyBoard::Claim::kNeedsFence)
            askForFence();
        return claim == ReplyBoard::Claim::kClaimed;
    };
    if (tryNow())
        return true;
    m_clock.notify();
    if (m_clock.waitUntil(deadline, tryNow))
        return true;
    // A late answer can hold the line for longer than a request's limit, and the resynchronisation
    // behind it with it. A request that waits for the wire waits through it, and through any that its
    // type asks for after it, and then for its own limit once more; nothing of it has gone out yet, so
    // it is sent once.
    const auto resyncUnderway = [this] {
        return m_resyncActive.load() || m_resyncRequested.load() > m_resyncServed.load();
    };
    if (request.waitsForWire && resyncUnderway()) {
        const std::uint32_t giveUp = m_clock.milliseconds() + kWireWaitLimitMs;
        bool claimed = false;
        for (;;) {
            // The first wait ends with the claim or with the end of the resynchronisation, the
            // second with the claim, a new resynchronisation or the request's own limit. Both have
            // two ways to end, so `claimed` records which it was. The second is cut at giveUp: at
            // tick 9900 with a limit of 300 and giveUp at 10000 it lasts 100 ms.
            m_clock.waitUntil(giveUp, [&] {
                claimed = tryNow();
                return claimed || !resyncUnderway();
            });
            if (claimed)
                return true;
            if (BoardClock::reached(m_clock.milliseconds(), giveUp))
                break;
            const std::uint32_t round = m_clock.milliseconds() + request.limitMs;
            m_clock.waitUntil(BoardClock::reached(round, giveUp) ? giveUp : round, [&] {
                claimed = tryNow();
                return claimed || resyncUnderway();
            });
            if (claimed)
                return true;
            if (!resyncUnderway() || BoardClock::reached(m_clock.milliseconds(), giveUp))
                break;
        }
    }
    m_log.write(std::string(request.exportName) + " timeout " + std::to_string(request.limitMs) + "\n");
    logCurrentTime();
    return false;
}

// Claims the type, queues and flushes under "DGLock", then waits for the reply with the lock
// released. A request of form kNone skips the claim and the reply and returns kSent, even if the
// datagram was refused.
BoardLink::Outcome BoardLink::send(const Request& request, ReplyBoard::Reply* reply) {
    if (request.overlong) {
        m_log.write(std::string(request.exportName) + " payload longer than a datagram\n");
        return Outcome::kNotSent;
    }
    const bool waits = request.wait != WaitForm::kNone;
    const std::uint32_t deadline = m_clock.milliseconds() + request.limitMs;
    bool written = false;
    for (bool sending = true; sending;) {
        if (waits && !claim(request, deadline))
            return Outcome::kNotSent;
        // Gives a running resynchronisation time to end. If the wire is still taken at the
        // deadline the code goes on, and queueDatagram refuses the datagram.
        if (!waits)
            m_clock.waitUntil(deadline, [this] { return !m_linkBusy.load(); });
        const NamedMutexHold hold(m_dgLock, kLockWaitMs);
        if (!hold.held()) {
            if (request.logLockFailure) {
                m_log.write("DGLockAddSend");
                m_log.write("Failed to get DG_LOCK\n");
            }
            // Gives the claim back, as otherwise the type would stay taken for later requests.
            if (waits)
                m_replies.finish(request.type, false, nullptr);
            return Outcome::kNotSent;
        }
        // A resynchronisation can take the wire between the claim and "DGLock"; nothing has gone out, so
        // a request that waits for the wire waits for it again.
        if (waits && request.waitsForWire && m_linkBusy.load()) {
            m_replies.finish(request.type, false, nullptr);
            continue;
        }
        // Armed before the bytes go out, so that a reply that arrives before the wait below still
        // counts.
        if (waits)
            m_replies.arm(request.type);
        // A refused datagram shows up as a missing reply, as before; it just never makes its type stale.
        const bool queued = queueDatagram(request.type, request.length, request.payload, m_sequence.next());
        written = flushDatagramQueue() > 0 && queued;
        sending = false;
    }
    if (!waits)
        return Outcome::kSent;
    const std::uint8_t type = request.type;
    // The limit starts anew here, so time spent on the claim does not shorten the wait for the
    // answer.
    m_clock.waitUntil(m_clock.milliseconds() + request.limitMs,
                      [this, type] { return m_replies.state(type) != ReplyBoard::State::kWaiting; });
    ReplyBoard::Reply own;
    // A caller may pass no reply; the local one is needed to check the length.
    ReplyBoard::Reply* const answer = reply ? reply : &own;
    const ReplyBoard::State state = m_replies.finish(type, written, answer);
    if (state == ReplyBoard::State::kAnswered) {
        if (answer->length >= request.replyBytes)
            return Outcome::kAnswered;
        m_log.write(std::string(request.exportName) + " reply of " + std::to_string(answer->length) +
                    " bytes, " + std::to_string(request.replyBytes) + " needed\n");
        return Outcome::kShortReply;
    }
    if (state == ReplyBoard::State::kCancelled)
        return Outcome::kCancelled;
    // A timeout of form kBusy is not logged here; readRange, for instance, writes its own line.
    if (request.wait == WaitForm::kPolled || request.wait == WaitForm::kResync) {
        m_log.write(std::string(request.exportName) + " timeout " + std::to_string(request.limitMs) + "\n");
        logCurrentTime();
    }
    if (request.wait == WaitForm::kResync)
        requestResync();
    return Outcome::kTimedOut;
}

bool BoardLink::exchange(const Request& request, ReplyBoard::Reply* reply) {
    const Outcome outcome = send(request, reply);
    return outcome == Outcome::kSent || outcome == Outcome::kAnswered;
}

// True means that "DGLock" was obtained, not that the datagram was accepted. Any reply goes to the
// handler of its type and nobody waits for it.
bool BoardLink::post(std::uint8_t type, const std::uint8_t* payload, std::uint8_t length) {
    const NamedMutexHold hold(m_dgLock, kLockWaitMs);
    if (!hold.held()) {
        m_log.write("DGLockAddSend");
        m_log.write("Failed to get DG_LOCK\n");
        return false;
    }
    queueDatagram(type, length, payload, m_sequence.next());
    flushDatagramQueue();
    return true;
}

bool BoardLink::sendBurst(std::uint8_t type, const std::uint8_t* payload, std::uint8_t length, int copies) {
    // Tests the sign before the cast, which would turn -1 into a huge size. The product is the
    // room that the copies need in the burst buffer, each with its header.
    if (copies < 0 ||
        static_cast<std::size_t>(copies) * (kDatagramHeaderSize + length) > SendQueue::kBurstBytes)
        return false;
    const NamedMutexHold hold(m_dgLock, kLockWaitMs);
    if (!hold.held())
        return false;
    queueDatagram(type, length, payload, m_sequence.next());
    if (copies == 0) {
        flushDatagramQueue();
        return true;
    }
    if (!m_linkOpen || m_linkBusy)
        return true;
    ChipAccess::Hold turn(m_access, kLockWaitMs);
    if (!turn.open())
        return true;
    std::uint32_t bytes = 0;
    m_queue.flushRepeated(m_chip, turn.handle(), static_cast<std::uint32_t>(copies), bytes);
    m_bytesWritten.fetch_add(static_cast<std::int32_t>(bytes));
    return true;
}

// ---- link exports --------------------------------------------------------------------------------------

bool BoardLink::resynchronise() {
    if (!m_readerRunning || m_readerExited)
        return true; // nothing is open to resynchronise
    // fetch_add returns the old value, so the ticket is one higher. The wait ends once the reader
    // has served this number or a later one, or has ended. The result is true in either case, also
    // after the timeout.
    const std::uint64_t ticket = m_resyncRequested.fetch_add(1) + 1;
    m_clock.notify();
    m_clock.waitUntil(m_clock.milliseconds() + kRequestTimeoutMs,
                      [this, ticket] { return m_resyncServed.load() >= ticket || m_readerExited.load(); });
    return true;
}

bool BoardLink::resynch2() {
    if (!m_linkOpen)
        return true;
    std::uint64_t ticket = 0;
    {
        const NamedMutexHold hold(m_dgLock, kLockWaitMs);
        if (!hold.held())
            return false;
        m_log.write("Attempting to resynch");
        // Set together with the ticket under "DGLock", so that no sender gets onto the wire before
        // the reader takes up the drain.
        m_linkBusy = true;
        ticket = m_drainRequested.fetch_add(1) + 1;
    }
    m_clock.notify();
    m_clock.waitUntil(m_clock.milliseconds() + kRequestTimeoutMs,
                      [this, ticket] { return m_drainServed.load() >= ticket || m_readerExited.load(); });
    if (m_drainServed.load() >= ticket)
        return true;
    // The reader normally releases the wire after the drain. With the reader gone nobody would, so
    // it is done here; after a mere timeout the reader still does it.
    if (m_readerExited)
        m_linkBusy = false;
    return false;
}

bool BoardLink::flushWaitQueue() {
    m_replies.cancelAll();
    m_clock.notify();
    logCurrentTime();
    return true;
}

bool BoardLink::takeError(std::uint8_t* error) {
    // Reading clears the bits, also when the caller passes null.
    const std::uint8_t value = m_stickyError.exchange(0);
    if (error)
        *error = value;
    return true;
}

void BoardLink::commState(std::int32_t* bytesWritten, std::int32_t* bytesRead) const {
    if (bytesWritten)
        *bytesWritten = m_bytesWritten.load();
    if (bytesRead)
        *bytesRead = m_bytesRead.load();
}

// Without the axis lock the outputs stay untouched and the result is still true. Null pointers are
// skipped, but the collected status bits are cleared even when `status` is null.
bool BoardLink::counts(std::int32_t* axis0, std::int32_t* axis1, std::int32_t* axis2, std::int32_t* axis3,
                       std::uint16_t* status) {
    const NamedMutexHold hold(m_axisLock, kLockWaitMs);
    if (!hold.held())
        return true;
    std::int32_t* const targets[4] = {axis0, axis1, axis2, axis3};
    for (std::size_t axis = 0; axis < 4; ++axis) {
        if (targets[axis])
            *targets[axis] = m_counts[axis].load();
    }
    const auto bits = static_cast<std::uint16_t>(m_commStatus.exchange(0) & 0xFFFF);
    if (status)
        *status = bits;
    return true;
}

bool BoardLink::position(std::uint8_t axis, float* position, std::uint16_t* status) {
    const NamedMutexHold hold(m_axisLock, kLockWaitMs);
    if (!hold.held())
        return true;
    float value = 0.0f;
    // Axes 1 to 3 are scaled from counts, 12345 giving 12.345. Axis 0, and any number above 3,
    // gives the stream's raw position on kind 3 and the scaled count of axis 0 on other kinds.
    if (axis >= 1 && axis <= 3)
        value = static_cast<float>(m_counts[axis].load() * 0.001);
    else if (m_boardKind == 3)
        value = m_stream.positionRaw();
    else
        value = static_cast<float>(m_counts[0].load() * 0.001);
    if (position)
        *position = value;
    const auto bits = static_cast<std::uint16_t>(m_commStatus.exchange(0) & 0xFFFF);
    if (status)
        *status = bits;
    return true;
}

// ---- board scans ---------------------------------------------------------------------------------------

std::uint8_t BoardLink::boardFlags(std::uint8_t* connected, std::uint8_t* maxAxes,
                                   std::uint8_t* counterCardOnly, std::uint8_t* processorInstalled) {
    // The caller's values go in as well as out, because a scan without a match leaves them
    // unchanged. A null pointer counts as 0 going in and is skipped coming out.
    std::uint8_t flags[4] = {connected ? *connected : std::uint8_t{0}, maxAxes ? *maxAxes : std::uint8_t{0},
                             counterCardOnly ? *counterCardOnly : std::uint8_t{0},
                             processorInstalled ? *processorInstalled : std::uint8_t{0}};
    const std::uint8_t result = m_scan.boardFlags(flags[0], flags[1], flags[2], flags[3]);
    std::uint8_t* const targets[4] = {connected, maxAxes, counterCardOnly, processorInstalled};
    for (int at = 0; at < 4; ++at) {
        if (targets[at])
            *targets[at] = flags[at];
    }
    return result;
}

std::uint8_t BoardLink::boardTypeShort(std::uint8_t* kind) {
    std::uint8_t found = m_boardKind;
    const std::uint8_t result = m_scan.boardKind(found);
    // Without a device list neither the stored kind nor the caller's value changes.
    if (result != 0)
        return result;
    m_boardKind = found;
    if (kind)
        *kind = found;
    return 0;
}

std::uint8_t BoardLink::singleAxisBoardType(std::uint8_t* type) {
    bindDriver();
    std::uint8_t kind = m_boardKind;
    const int index = m_scan.correctDeviceId(kind);
    m_boardKind = kind;
    // With the link open the device is in use: it is not opened a second time, nor closed under the link.
    UsbHandle own = kNoUsbHandle;
    const bool opened =
        index >= 0 && !m_linkOpen && m_chip.isBound(UsbOperation::kOpen) && m_chip.open(index, own) == kUsbOk;
    // Called on each way out below; it does nothing unless this call opened the device itself.
    const auto closeOwn = [&] {
        if (opened)
            m_chip.close(own);
    };
    std::uint32_t count = 0;
    switch (m_scan.list(count)) {
    case BoardDeviceScan::ListResult::kNoDriver:
        m_log.write("VntAxis_GetSingleAxisBoardType no function to create list\n");
        closeOwn();
        return 1;
    case BoardDeviceScan::ListResult::kListError:
        m_log.write("VntAxis_GetSingleAxisBoardType Error in getting the number of devices\n");
        closeOwn();
        return 1;
    case BoardDeviceScan::ListResult::kNoDevices:
        m_log.write("VntAxis_GetSingleAxisBoardType There are no FTDI devices installed\n");
        closeOwn();
        return 1;
    case BoardDeviceScan::ListResult::kListed:
        break;
    }
    std::uint8_t result = 0;
    for (std::uint32_t at = 0; at < count; ++at) {
        const std::string text = m_scan.description(at);
        const std::size_t found = text.find(BoardDeviceScan::kVantrel);
        if (found == std::string::npos)
            continue;
        // In "Vantrel USB 1 Axis Controller L" the kind character '1' is at 12, and 18 further on,
        // behind the 17 characters of "1 Axis Controller" and a space, is the 'L': result 1. The
        // first description with the name decides, anything else in it gives 2, and no such
        // description leaves 0.
        const std::size_t kindAt = found + BoardDeviceScan::kKindOffset;
        const bool oneAxisL = kindAt < text.size() && text[kindAt] == '1' && kindAt + 18 < text.size() &&
                              text[kindAt + 18] == 'L';
        result = oneAxisL ? 1 : 2;
        break;
    }
    if (type)
        *type = result;
    closeOwn();
    return 0;
}

} // namespace Vantrel::Board
