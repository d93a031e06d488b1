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
#include <cstring>
#include <fcntl.h>
#include <locale.h>
#include <new>
#include <string>
#include <string_view>
#include <unistd.h>

namespace SharedLog = Vantrel::SharedLog;
using Vantrel::Platform::MessageSocket;
using Vantrel::Platform::MessageSocketResult;

namespace {

// How often a writer that waits for a slow viewer asks whether that viewer is still there.
constexpr int kViewerWaitSliceMs = 50;
// A viewer that died without withdrawing is noticed within this long.
constexpr std::uint32_t kLivenessCheckMs = 50;
// How often a writer held up by a viewer that is stopped (by a signal or a debugger) looks again.
constexpr std::uint32_t kStopCheckMs = 10;

// A pid that now belongs to another user (EPERM) is not our viewer any more.
bool ProcessAlive(std::int32_t pid) {
    return pid > 0 && ::kill(pid, 0) == 0;
}

// Stopped by a signal or by a debugger: it reads nothing until it is continued. A viewer that is merely
// slow (a busy machine) runs, however long it takes.
bool ProcessStopped(std::int32_t pid) {
    if (pid <= 0)
        return false;
    char path[32];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char stat[512];
    const ssize_t size = ::read(fd, stat, sizeof stat - 1);
    ::close(fd);
    if (size <= 0)
        return false;
    stat[size] = '\0';
    // "pid (name) state ...": the name may hold anything, so the state follows its last parenthesis.
    const char* nameEnd = std::strrchr(stat, ')');
    return nameEnd && nameEnd[1] == ' ' && (nameEnd[2] == 'T' || nameEnd[2] == 't');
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
    const std::string text =
        "SharedMemoryLog dropped " + std::to_string(count) + " lines: the log viewer was stopped\n";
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
    const SharedLog::SharedLogViewerRecord* record = SharedLog::LogViewerRecord(m_segment.data());
    return record->magic == SharedLog::kLogLayoutMagic &&
           viewerAlive(record->viewerPid.load(std::memory_order_acquire));
}

bool SharedMemoryLog::viewerPresent() {
    if (m_segment.isOpen() && announcedViewerAlive())
        return true;
    if (m_segmentPath.empty()) {
        m_segmentFolder = Vantrel::Platform::SharedMemorySegment::folder();
        m_segmentPath = Vantrel::Platform::SharedMemorySegment::filePath(SharedLog::kLogMapName);
    }
    if (m_segmentPath.empty() || !m_lookout.shouldLook(m_segmentFolder, SharedLog::kLogMapName))
        return false;
    const bool mapped = m_segment.openExistingAt(m_segmentPath, SharedLog::kLogSegmentSize);
    m_lookout.looked(mapped);
    if (!mapped)
        return false;
    m_checkedPid = 0; // another segment: its viewer is asked afresh
    return announcedViewerAlive();
}

bool SharedMemoryLog::viewerRunning() {
    const std::lock_guard<std::mutex> hold(m_lock);
    return viewerPresent();
}

void SharedMemoryLog::write(const wchar_t* text) {
    if (!text)
        return;
    const std::lock_guard<std::mutex> hold(m_lock);
    if (!viewerPresent())
        return;
    const std::size_t count =
        SharedLog::EncodeWideAsUtf16(text, m_units.data(), SharedLog::kLogTextUnits - 1);
    if (count != SharedLog::kTextTooLong)
        append(count);
}

void SharedMemoryLog::writeNarrow(const char* text) {
    if (!text)
        return;
    const std::lock_guard<std::mutex> hold(m_lock);
    if (!viewerPresent())
        return;
    const std::size_t count =
        SharedLog::EncodeUtf8AsUtf16(text, m_units.data(), SharedLog::kLogTextUnits - 1);
    if (count != SharedLog::kTextTooLong)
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

bool SharedMemoryLog::viewerGivenUp() {
    const std::uint32_t now = m_ticks->milliseconds();
    if (!m_stopChecked || Vantrel::Platform::ElapsedTicks(m_stopCheckedAt, now) >= kStopCheckMs) {
        m_stopChecked = true;
        m_stopCheckedAt = now;
        const bool stopped = ProcessStopped(
            SharedLog::LogViewerRecord(m_segment.data())->viewerPid.load(std::memory_order_acquire));
        if (stopped && !m_viewerStopped)
            m_stoppedSince = now;
        m_viewerStopped = stopped;
    }
    return m_viewerStopped &&
           Vantrel::Platform::ElapsedTicks(m_stoppedSince, now) >= SharedLog::kLogViewerStopGraceMs;
}

bool SharedMemoryLog::givenUpAlready() {
    return m_viewerStopped && viewerGivenUp();
}

bool SharedMemoryLog::lockShared() {
    if (m_mutex->lock(0)) {
        m_mutexStuck = false;
        return true;
    }
    // A stopped viewer that holds the mutex is waited for once; until it goes on, no write waits again.
    if (m_mutexStuck && givenUpAlready())
        return false;
    const std::uint32_t start = m_ticks->milliseconds();
    while (!m_mutex->lock(kViewerWaitSliceMs)) {
        if (viewerGivenUp()) {
            m_mutexStuck = true;
            return false;
        }
        if (Vantrel::Platform::ElapsedTicks(start, m_ticks->milliseconds()) >= SharedLog::kLogMutexWaitMs)
            return false;
    }
    m_mutexStuck = false;
    return true;
}

void SharedMemoryLog::append(std::size_t unitCount) {
    std::u16string_view text(m_units.data(), unitCount);
    if (!m_mutex)
        m_mutex = std::make_unique<Vantrel::Platform::NamedMutex>(SharedLog::kLogMapLockName);
    if (!lockShared()) {
        m_droppedUnshared += CountLogLines(text);
        return;
    }
    bool wake = text.find(u'\n') != std::u16string_view::npos;
    {
        struct Release {
            Vantrel::Platform::NamedMutex& mutex;
            ~Release() { mutex.unlock(); }
        } release{*m_mutex};
        char16_t* area = SharedLog::LogText(m_segment.data());
        std::size_t length = std::find(area, area + SharedLog::kLogTextUnits, u'\0') - area;
        // Lines dropped while the mutex could not be had are told before this text.
        const std::uint32_t unshared = m_droppedUnshared;
        m_droppedUnshared = 0;
        std::u16string report = unshared > 0 ? DroppedLinesReport(unshared) : std::u16string();
        if (length + report.size() + text.size() + 1 > SharedLog::kLogTextUnits) {
            const std::uint32_t dropped =
                givenUpAlready() ? droppedFrom(area, 0, length) : flushToViewer(area, length);
            length = 0;
            if (dropped > 0) {
                // The area starts afresh with one report of every line the viewer has missed so far.
                std::uint32_t total = dropped + unshared;
                report = DroppedLinesReport(total);
                if (report.size() + text.size() + 1 > SharedLog::kLogTextUnits) {
                    total += CountLogLines(text);
                    report = DroppedLinesReport(total);
                    text = {};
                }
                SharedLog::LogViewerRecord(m_segment.data())->droppedLines = total;
            }
        }
        std::copy(report.begin(), report.end(), area + length);
        length += report.size();
        std::copy(text.begin(), text.end(), area + length);
        area[length + text.size()] = u'\0';
        wake = wake || !report.empty();
    }
    if (!wake)
        return;
    if (!m_event)
        m_event = std::make_unique<Vantrel::Platform::NamedEvent>(SharedLog::kLogEventName);
    m_event->set();
}

std::uint32_t SharedMemoryLog::droppedFrom(const char16_t* area, std::size_t start, std::size_t length) const {
    std::u16string_view text(area + start, length - start);
    // A report that opens the area and that the viewer has not taken yet is counted on, not as a line.
    std::uint32_t reported = 0;
    if (const std::uint32_t told = SharedLog::LogViewerRecord(m_segment.data())->droppedLines;
        start == 0 && told > 0) {
        const std::u16string report = DroppedLinesReport(told);
        if (text.starts_with(report)) {
            reported = told;
            text.remove_prefix(report.size());
        }
    }
    return reported + CountLogLines(text);
}

// A viewer that falls behind (a busy machine) must still get every line: the writer waits for it for as
// long as it runs, and gives up only once it has gone (it withdrew or died, or its end closed) or has
// been stopped for longer than kLogViewerStopGraceMs. What it did not take is counted.
std::uint32_t SharedMemoryLog::flushToViewer(const char16_t* text, std::size_t length) {
    if (m_viewerSocketPath.empty())
        m_viewerSocketPath = MessageSocket::pipePath(SharedLog::kLogViewerPipeName);
    if (m_viewerSocketPath.empty())
        return droppedFrom(text, 0, length);
    const auto waitForViewer = [this](MessageSocketResult result) {
        return result == MessageSocketResult::kTimedOut && announcedViewerAlive() && !viewerGivenUp();
    };
    MessageSocket socket;
    MessageSocketResult connected;
    do
        connected = socket.connect(m_viewerSocketPath, kViewerWaitSliceMs);
    while (waitForViewer(connected));
    if (connected != MessageSocketResult::kOk || socket.peerUid() != ::geteuid())
        return droppedFrom(text, 0, length);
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
                return droppedFrom(text, start, length);
        }
        start = end + 1;
    }
    return 0;
}
