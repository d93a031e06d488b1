/*
 * Runs a reader thread that waits on the event, takes the shared mutex, copies the complete lines
 * out of the text area and hands them on as batches of wide strings. open builds the shared
 * objects and publishes the process id last; close stops the thread before taking them down. run
 * chooses between a full round under the mutex and, when the event stays quiet, a look at the
 * socket alone. A full round drains the socket first, so its batch carries overflowed lines ahead
 * of those from the area.
 */
#include "SharedLogReader.h"

#include "NamedEvent.h"
#include "NamedMutex.h"
#include "SharedLogLayout.h"
#include "ZendiTextConversion.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

using Vantrel::Platform::MessageSocket;
using Vantrel::Platform::MessageSocketResult;
using Vantrel::Platform::NamedEvent;
using Vantrel::Platform::NamedMutex;
using Vantrel::Platform::NamedMutexHold;
using Vantrel::Platform::SharedMemorySegment;

namespace Vantrel::LogViewer {

namespace {

// Short slices, so that the socket is read often while a writer holds the mutex.
constexpr std::uint32_t kLockSliceMs = 2;

// A message is one line of UTF-16LE units; an odd last byte cannot be a unit and shows as U+FFFD.
std::u16string UnitsOfMessage(const std::string& bytes) {
    std::u16string units(bytes.size() / 2, u'\0');
    std::memcpy(units.data(), bytes.data(), units.size() * sizeof(char16_t));
    if (bytes.size() % 2 != 0)
        units.push_back(u'\xFFFD');
    return units;
}

} // namespace

// "ab\n\nc" yields "ab" and "c": the empty middle piece is skipped, and the last piece counts as a
// line even without a line feed.
void AppendLogLines(std::u16string_view text, SharedLogReader::LineBatch& lines) {
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(u'\n'), text.size());
        if (end > 0)
            lines.push_back(Vantrel::Text::FromUtf16(text.substr(0, end)));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
}

SharedLogReader::SharedLogReader(Deliver deliver) : m_deliver(std::move(deliver)) {}

SharedLogReader::~SharedLogReader() {
    close();
}

bool SharedLogReader::open() {
    close();
    m_lastError.clear();
    m_mutex = std::make_unique<NamedMutex>(SharedLog::kLogMapLockName);
    m_event = std::make_unique<NamedEvent>(SharedLog::kLogEventName);
    if (!m_mutex->isValid() || !m_event->isValid()) {
        m_lastError = "cannot create the log's mutex and event in the runtime folder";
        return false;
    }
    const std::string socketPath = MessageSocket::pipePath(SharedLog::kLogViewerPipeName);
    const MessageSocketResult listening =
        socketPath.empty() ? MessageSocketResult::kBadArgument : m_listener.listen(socketPath);
    if (listening != MessageSocketResult::kOk) {
        m_lastError =
            std::string("cannot listen for overflowed lines: ") + MessageSocketResultText(listening);
        return false;
    }
    if (!m_segment.createOrOpen(SharedLog::kLogMapName, SharedLog::kLogSegmentSize)) {
        m_listener.close();
        m_lastError = "cannot create the shared log segment";
        return false;
    }
    {
        // A segment left by a viewer that died still holds its text; nobody writes to it while no live
        // viewer is announced, but a writer that saw that viewer may still be finishing a write.
        const NamedMutexHold hold(*m_mutex, SharedLog::kLogMutexWaitMs);
        if (!hold.held()) {
            m_segment.close();
            m_listener.close();
            m_lastError = "the shared log is held by another process";
            return false;
        }
        std::memset(m_segment.data(), 0, SharedLog::kLogTextBytes);
        SharedLog::LogViewerRecord(m_segment.data())->magic = SharedLog::kLogLayoutMagic;
    }
    // Announced last and with release order, so a writer that loads the id with acquire also sees
    // the emptied text and the magic.
    SharedLog::LogViewerRecord(m_segment.data())
        ->viewerPid.store(static_cast<std::int32_t>(::getpid()), std::memory_order_release);
    return true;
}

void SharedLogReader::close() {
    // The thread uses what is released below, so it ends first. The id is withdrawn while the
    // segment is still mapped, because it lies inside it.
    stop();
    if (m_segment.isOpen()) {
        SharedLog::LogViewerRecord(m_segment.data())->viewerPid.store(0, std::memory_order_release);
        SharedMemorySegment::remove(SharedLog::kLogMapName);
        m_segment.close();
    }
    m_connection.close();
    m_listener.close();
    m_event.reset();
    m_mutex.reset();
}

void SharedLogReader::start() {
    if (m_thread.joinable() || !isOpen())
        return;
    // Reset before the thread starts, or a restart after stop would end at once.
    m_stop.store(false);
    m_thread = std::thread([this] { run(); });
}

// Joins the reader thread, so the Deliver callback must not call stop or close from that thread.
void SharedLogReader::stop() {
    if (!m_thread.joinable())
        return;
    m_stop.store(true);
    m_thread.join();
}

void SharedLogReader::run() {
    while (!m_stop.load()) {
        const bool lineAdded = m_event->wait(kIdleWaitMs);
        if (m_stop.load())
            return;
        if (lineAdded) {
            readAvailable();
            continue;
        }
        LineBatch batch;
        drainOverflow(batch, false);
        deliver(batch);
    }
}

void SharedLogReader::readAvailable() {
    if (!isOpen())
        return;
    LineBatch batch;
    if (!lockArea(batch)) {
        deliver(batch);
        return;
    }
    drainOverflow(batch, true);
    char16_t* area = SharedLog::LogText(m_segment.data());
    // The search is bounded by the area, so text without a terminator ends at the area's last
    // unit.
    const std::size_t length = std::find(area, area + SharedLog::kLogTextUnits, u'\0') - area;
    const std::u16string_view text(area, length);
    const std::size_t lastLineFeed = text.rfind(u'\n');
    // An unfinished line stays in the area until its line feed arrives.
    if (lastLineFeed == std::u16string_view::npos) {
        m_mutex->unlock();
        deliver(batch);
        return;
    }
    // Copied before the move below overwrites the area. With "ab\ncd" the last line feed is at 2:
    // "ab" is taken, rest is 5 - 2 - 1 = 2, "cd" moves to the front and the terminator goes to
    // index 2. At least the line feed drops out, so that index stays inside the area.
    const std::u16string complete(text.substr(0, lastLineFeed));
    const std::size_t rest = length - lastLineFeed - 1;
    std::memmove(area, area + lastLineFeed + 1, rest * sizeof(char16_t));
    area[rest] = u'\0';
    m_mutex->unlock();

    AppendLogLines(complete, batch);
    deliver(batch);
}

// True leaves the mutex held, and the caller must unlock it on each way out.
bool SharedLogReader::lockArea(LineBatch& batch) {
    while (!m_mutex->lock(kLockSliceMs)) {
        drainOverflow(batch, false);
        if (m_stop.load())
            return false;
    }
    return true;
}

void SharedLogReader::drainOverflow(LineBatch& batch, bool complete) {
    std::string message;
    std::size_t refused = 0;
    // One line tells of the refused messages of this round, however many there were.
    const auto tellRefused = [&] {
        if (refused == 0)
            return;
        batch.push_back(L"vntlog refused " + std::to_wstring(refused) + L" overflowed line" +
                        (refused == 1 ? L"" : L"s") + L" longer than " + std::to_wstring(kLongestOverflowBytes) +
                        L" bytes: no writer sends one");
        refused = 0;
    };
    for (;;) {
        // m_connection outlives the call, so a connection left open by one round is read further
        // in the next before a new one is accepted.
        if (!m_connection.isOpen()) {
            MessageSocket next;
            const MessageSocketResult accepted = m_listener.accept(next, 0);
            if (accepted == MessageSocketResult::kRefused)
                continue;
            if (accepted != MessageSocketResult::kOk) {
                tellRefused();
                return;
            }
            m_connection = std::move(next);
        }
        const MessageSocketResult received = m_connection.receive(message, 0, kLongestOverflowBytes);
        if (received == MessageSocketResult::kOk) {
            // The note goes in ahead of this message, which keeps its place among the lines.
            tellRefused();
            const std::size_t before = batch.size();
            AppendLogLines(UnitsOfMessage(message), batch);
            // A message may split into several lines or none, so the growth of the batch is
            // counted.
            m_overflowLines.fetch_add(batch.size() - before, std::memory_order_relaxed);
            continue;
        }
        if (received == MessageSocketResult::kTooLarge) {
            ++refused;
            continue;
        }
        if (received == MessageSocketResult::kTimedOut && !complete) {
            tellRefused();
            return;
        }
        // The writer is done with this connection (or it was never a writer's): on to the next.
        m_connection.close();
    }
}

void SharedLogReader::deliver(LineBatch& batch) {
    if (batch.empty() || !m_deliver)
        return;
    m_deliver(std::move(batch));
    batch.clear();
}

} // namespace Vantrel::LogViewer
