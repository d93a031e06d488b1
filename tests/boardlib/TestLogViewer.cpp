/*
 * Sets up the viewer's end of the shared log and collects lines from two places: the text area in
 * the segment and a socket for what overflowed. The reader thread and the callers both drain the
 * socket under m_socketLock into m_overflowed, which takeOverflowed then swaps out. takeLines
 * takes the named mutex first and m_socketLock inside it.
 */
#include "TestLogViewer.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <unistd.h>

using namespace Vantrel::SharedLog;
using Vantrel::Platform::MessageSocket;
using Vantrel::Platform::MessageSocketResult;
using Vantrel::Platform::NamedMutexHold;

TestLogViewer::TestLogViewer() {
    m_event.reset();
    // Without a listener or a segment the constructor stops early: ready() stays false and no
    // reader thread starts.
    if (m_listener.listen(MessageSocket::pipePath(kLogViewerPipeName)) != MessageSocketResult::kOk)
        return;
    Vantrel::Platform::SharedMemorySegment::remove(kLogMapName);
    if (!m_segment.createOrOpen(kLogMapName, kLogSegmentSize))
        return;
    std::memset(m_segment.data(), 0, kLogSegmentSize);
    SharedLogViewerRecord* record = LogViewerRecord(m_segment.data());
    record->magic = kLogLayoutMagic;
    // Stored last and with release order, so that whoever loads the pid with acquire also sees the
    // cleared text and the magic.
    record->viewerPid.store(static_cast<std::int32_t>(::getpid()), std::memory_order_release);
    m_ready = true;
    m_socketReader = std::thread([this] {
        while (!m_stop) {
            {
                const std::lock_guard<std::mutex> hold(m_socketLock);
                drainSocket();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
}

TestLogViewer::~TestLogViewer() {
    // The thread uses the listener, so it is joined before that closes. The pid is cleared while
    // the segment is still mapped.
    m_stop = true;
    if (m_socketReader.joinable())
        m_socketReader.join();
    if (m_segment.isOpen())
        LogViewerRecord(m_segment.data())->viewerPid.store(0, std::memory_order_release);
    m_segment.close();
    Vantrel::Platform::SharedMemorySegment::remove(kLogMapName);
    m_listener.close();
}

void TestLogViewer::drainSocket() {
    std::vector<std::u16string>& lines = m_overflowed;
    for (;;) {
        MessageSocket connection;
        if (m_listener.accept(connection, 0) != MessageSocketResult::kOk)
            break;
        m_connections.push_back(std::move(connection));
    }
    for (auto connection = m_connections.begin(); connection != m_connections.end();) {
        std::string message;
        MessageSocketResult result = MessageSocketResult::kOk;
        while ((result = connection->receive(message, 0)) == MessageSocketResult::kOk) {
            // Two bytes make one unit, and an odd last byte is dropped: 7 bytes give 3 units.
            std::u16string line(message.size() / 2, u'\0');
            std::memcpy(line.data(), message.data(), line.size() * 2);
            lines.push_back(line);
        }
        // A timeout only means that nothing is queued now, so the connection stays; any other
        // result drops it. erase returns the following element, so none is skipped.
        connection =
            result == MessageSocketResult::kTimedOut ? connection + 1 : m_connections.erase(connection);
    }
}

std::vector<std::u16string> TestLogViewer::takeOverflowed() {
    const std::lock_guard<std::mutex> hold(m_socketLock);
    drainSocket();
    std::vector<std::u16string> lines;
    lines.swap(m_overflowed);
    return lines;
}

std::vector<std::u16string> TestLogViewer::overflowLines() {
    return takeOverflowed();
}

std::u16string TestLogViewer::bufferText() {
    const NamedMutexHold hold(m_mutex, kLogMutexWaitMs);
    const char16_t* text = LogText(m_segment.data());
    return std::u16string(text, std::find(text, text + kLogTextUnits, u'\0'));
}

std::vector<std::u16string> TestLogViewer::takeLines() {
    const NamedMutexHold hold(m_mutex, kLogMutexWaitMs);
    // Whatever overflowed before we got the mutex is on the socket already, and comes first.
    std::vector<std::u16string> lines = takeOverflowed();
    // Without the mutex the text area is left untouched, but the overflowed lines are still handed
    // out.
    if (!hold.held())
        return lines;
    char16_t* text = LogText(m_segment.data());
    const std::size_t length = std::find(text, text + kLogTextUnits, u'\0') - text;
    const std::u16string all(text, length);
    // Text after the last newline is an unfinished line and stays. For "ab\n\ncd" end is 3: the
    // loop adds "ab", skips the empty line, and "cd" moves to the front.
    const std::size_t end = all.rfind(u'\n');
    if (end == std::u16string::npos)
        return lines;
    for (std::size_t start = 0; start <= end;) {
        const std::size_t stop = all.find(u'\n', start);
        if (stop > start)
            lines.push_back(all.substr(start, stop - start));
        start = stop + 1;
    }
    const std::u16string rest = all.substr(end + 1);
    // rest is a copy, so overwriting the start of the area is harmless. At least one newline went
    // away, so the terminator fits even if the area was full.
    std::copy(rest.begin(), rest.end(), text);
    text[rest.size()] = u'\0';
    return lines;
}
