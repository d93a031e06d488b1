#include "SharedMemoryLog.h"

#include "LogTextEncoding.h"
#include "MessageSocket.h"
#include "NamedEvent.h"
#include "NamedMutex.h"

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <locale.h>
#include <new>
#include <string>
#include <string_view>
#include <unistd.h>

using namespace Vantrel::SharedLog;
using Vantrel::Platform::MessageSocket;
using Vantrel::Platform::MessageSocketResult;

namespace {

// How often a writer that waits for a slow viewer asks whether that viewer is still there.
constexpr int kViewerWaitSliceMs = 50;
// A viewer that died without withdrawing is noticed within this long.
constexpr std::uint32_t kLivenessCheckMs = 50;

// A pid that now belongs to another user (EPERM) is not our viewer any more.
bool ProcessAlive(std::int32_t pid) {
    return pid > 0 && ::kill(pid, 0) == 0;
}

// The non-empty pieces between line feeds: the lines a viewer would show.
std::uint32_t CountLogLines(std::u16string_view text) {
    std::uint32_t lines = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(u'\n'), text.size());
        lines += end > 0 ? 1 : 0;
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

std::u16string DroppedLinesReport(std::uint32_t count) {
    const std::string text = "SharedMemoryLog dropped " + std::to_string(count) +
                             " lines: the log viewer did not take them in time\n";
    return std::u16string(text.begin(), text.end());
}

locale_t CLocale() {
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

} // namespace

SharedMemoryLog& SharedMemoryLog::instance() {
    // Never destroyed: code that runs during exit may still write.
    static auto* log = new SharedMemoryLog();
    return *log;
}

SharedMemoryLog::SharedMemoryLog() : SharedMemoryLog(true, nullptr) {}

SharedMemoryLog::SharedMemoryLog(bool useWatch, const Vantrel::Platform::TickSource* ticks)
    : m_lookout(useWatch, ticks), m_ticks(ticks ? ticks : &m_systemTicks) {}

SharedMemoryLog::~SharedMemoryLog() = default;

bool SharedMemoryLog::viewerAlive(std::int32_t pid) {
    if (pid <= 0)
        return false;
    const std::uint32_t now = m_ticks->milliseconds();
    if (pid == m_checkedPid && Vantrel::Platform::ElapsedTicks(m_checkedAt, now) < kLivenessCheckMs)
        return m_checkedAlive;
    m_checkedPid = pid;
    m_checkedAt = now;
    m_checkedAlive = ProcessAlive(pid);
    return m_checkedAlive;
}

// Costs no system call while nothing changes: the mapping is kept, and a new look is made only when the
// lookout says a segment may have appeared.
bool SharedMemoryLog::announcedViewerAlive() {
    const SharedLogViewerRecord* record = LogViewerRecord(m_segment.data());
    return record->magic == kLogLayoutMagic && viewerAlive(record->viewerPid.load(std::memory_order_acquire));
}

bool SharedMemoryLog::viewerPresent() {
    if (m_segment.isOpen() && announcedViewerAlive())
        return true;
    if (m_segmentPath.empty()) {
        m_segmentFolder = Vantrel::Platform::SharedMemorySegment::folder();
        m_segmentPath = Vantrel::Platform::SharedMemorySegment::filePath(kLogMapName);
    }
    if (m_segmentPath.empty() || !m_lookout.shouldLook(m_segmentFolder, kLogMapName))
        return false;
    const bool mapped = m_segment.openExistingAt(m_segmentPath, kLogSegmentSize);
    m_lookout.looked(mapped);
    if (!mapped)
        return false;
    m_checkedPid = 0; // another segment: its viewer is asked afresh
    return announcedViewerAlive();
}

void SharedMemoryLog::write(const wchar_t* text) {
    if (!text)
        return;
    const std::lock_guard<std::mutex> hold(m_lock);
    if (!viewerPresent())
        return;
    const std::size_t count = EncodeWideAsUtf16(text, m_units.data(), kLogTextUnits - 1);
    if (count != kTextTooLong)
        append(count);
}

void SharedMemoryLog::writeNarrow(const char* text) {
    if (!text)
        return;
    const std::lock_guard<std::mutex> hold(m_lock);
    if (!viewerPresent())
        return;
    const std::size_t count = EncodeUtf8AsUtf16(text, m_units.data(), kLogTextUnits - 1);
    if (count != kTextTooLong)
        append(count);
}

void SharedMemoryLog::printf(const char* format, ...) {
    if (!format)
        return;
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        if (!viewerPresent())
            return;
    }
    const locale_t previous = ::uselocale(CLocale());
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    va_copy(again, arguments);
    const int size = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::unique_ptr<char[]> buffer;
    if (size >= 0)
        buffer.reset(new (std::nothrow) char[static_cast<std::size_t>(size) + 1]);
    if (buffer)
        std::vsnprintf(buffer.get(), static_cast<std::size_t>(size) + 1, format, again);
    va_end(again);
    ::uselocale(previous);
    if (buffer)
        writeNarrow(buffer.get());
}

SharedMemoryLog& SharedMemoryLog::writeNumber(double value) {
    char text[64] = {};
    const auto result = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::general, 12);
    *result.ptr = '\0';
    writeNarrow(text);
    return *this;
}

std::uint32_t SharedMemoryLog::viewerRounds() const {
    return LogViewerRecord(m_segment.data())->viewerRounds.load(std::memory_order_acquire);
}

bool SharedMemoryLog::viewerStalled() {
    if (m_stalled && viewerRounds() != m_stalledRounds)
        m_stalled = false;
    return m_stalled;
}

void SharedMemoryLog::noteStall() {
    m_stalled = true;
    m_stalledRounds = viewerRounds();
}

void SharedMemoryLog::startWaiting() {
    m_waitRounds = viewerRounds();
    m_waitSince = m_ticks->milliseconds();
}

bool SharedMemoryLog::waitedTooLong() {
    const std::uint32_t now = m_ticks->milliseconds();
    const std::uint32_t rounds = viewerRounds();
    if (rounds != m_waitRounds) {
        m_waitRounds = rounds;
        m_waitSince = now;
        return false;
    }
    if (Vantrel::Platform::ElapsedTicks(m_waitSince, now) < kLogViewerStallMs)
        return false;
    noteStall();
    return true;
}

// The specified wait, in slices: a viewer that stopped while it held the mutex holds a writer up only
// until its rounds have stood still too long, and after that only a try is made until it reads again.
bool SharedMemoryLog::lockShared() {
    if (viewerStalled())
        return m_mutex->lock(0);
    startWaiting();
    const std::uint32_t start = m_ticks->milliseconds();
    while (!m_mutex->lock(kViewerWaitSliceMs)) {
        if (waitedTooLong() || Vantrel::Platform::ElapsedTicks(start, m_ticks->milliseconds()) >= kLogMutexWaitMs)
            return false;
    }
    return true;
}

void SharedMemoryLog::append(std::size_t unitCount) {
    const auto lineFeeds =
        static_cast<std::uint32_t>(std::count(m_units.begin(), m_units.begin() + unitCount, u'\n'));
    if (!m_mutex)
        m_mutex = std::make_unique<Vantrel::Platform::NamedMutex>(kLogMapLockName);
    if (!lockShared()) {
        m_droppedUnshared += lineFeeds;
        return;
    }
    {
        struct Release {
            Vantrel::Platform::NamedMutex& mutex;
            ~Release() { mutex.unlock(); }
        } release{*m_mutex};
        SharedLogViewerRecord* record = LogViewerRecord(m_segment.data());
        record->droppedLines += m_droppedUnshared;
        m_droppedUnshared = 0;
        char16_t* area = LogText(m_segment.data());
        std::size_t length = std::find(area, area + kLogTextUnits, u'\0') - area;
        // Once the viewer reads again, the first text is preceded by the number of lines it missed.
        std::u16string report;
        if (record->droppedLines > 0 && !viewerStalled())
            report = DroppedLinesReport(record->droppedLines);
        if (report.size() + unitCount + 1 > kLogTextUnits)
            report.clear();
        if (report.size() + unitCount + 1 + length > kLogTextUnits) {
            const std::uint32_t dropped = flushToViewer(area, std::min(length, kLogTextUnits));
            length = 0;
            record->droppedLines += dropped;
            if (dropped > 0 && viewerStalled())
                report.clear();
            else if (dropped > 0 || !report.empty())
                report = DroppedLinesReport(record->droppedLines);
            if (report.size() + unitCount + 1 > kLogTextUnits)
                report.clear();
        }
        if (!report.empty())
            record->droppedLines = 0;
        std::copy(report.begin(), report.end(), area + length);
        length += report.size();
        std::copy_n(m_units.begin(), unitCount, area + length);
        area[length + unitCount] = u'\0';
    }
    if (lineFeeds == 0)
        return;
    if (!m_event)
        m_event = std::make_unique<Vantrel::Platform::NamedEvent>(kLogEventName);
    m_event->set();
}

// A viewer that falls behind (a busy machine) must still get every line: the writer waits for it for as
// long as it reads. One that has stood still too long (stopped), withdrew, died or closed its end gets
// nothing more; what it did not take is counted.
std::uint32_t SharedMemoryLog::flushToViewer(const char16_t* text, std::size_t length) {
    const auto linesFrom = [&](std::size_t start) {
        return CountLogLines(std::u16string_view(text + start, length - start));
    };
    if (m_viewerSocketPath.empty())
        m_viewerSocketPath = MessageSocket::pipePath(kLogViewerPipeName);
    if (m_viewerSocketPath.empty() || viewerStalled())
        return linesFrom(0);
    startWaiting();
    const auto waitForViewer = [this](MessageSocketResult result) {
        return result == MessageSocketResult::kTimedOut && announcedViewerAlive() && !waitedTooLong();
    };
    MessageSocket socket;
    MessageSocketResult connected;
    do
        connected = socket.connect(m_viewerSocketPath, kViewerWaitSliceMs);
    while (waitForViewer(connected));
    if (connected != MessageSocketResult::kOk || socket.peerUid() != ::geteuid())
        return linesFrom(0);
    for (std::size_t start = 0; start < length;) {
        const std::size_t end = std::find(text + start, text + length, u'\n') - text;
        if (end > start) {
            const std::string_view bytes(reinterpret_cast<const char*>(text + start),
                                         (end - start) * sizeof(char16_t));
            MessageSocketResult sent;
            do
                sent = socket.send(bytes, kViewerWaitSliceMs);
            while (waitForViewer(sent));
            if (sent != MessageSocketResult::kOk)
                return linesFrom(start);
        }
        start = end + 1;
    }
    return 0;
}
