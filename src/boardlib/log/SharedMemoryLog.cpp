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
    if (m_segmentName.empty()) {
        m_segmentName = Vantrel::Platform::SharedMemorySegment::systemName(kLogMapName);
        m_segmentFile = m_segmentName.empty() ? std::string() : m_segmentName.substr(1);
    }
    if (m_segmentName.empty() || !m_lookout.shouldLook(m_segmentFile))
        return false;
    const bool mapped = m_segment.openExistingAt(m_segmentName, kLogSegmentSize);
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

void SharedMemoryLog::append(std::size_t unitCount) {
    const bool endsLine =
        std::find(m_units.begin(), m_units.begin() + unitCount, u'\n') != m_units.begin() + unitCount;
    if (!m_mutex)
        m_mutex = std::make_unique<Vantrel::Platform::NamedMutex>(kLogMapLockName);
    {
        const Vantrel::Platform::NamedMutexHold hold(*m_mutex, kLogMutexWaitMs);
        if (!hold.held())
            return;
        char16_t* area = LogText(m_segment.data());
        const std::size_t length = std::find(area, area + kLogTextUnits, u'\0') - area;
        std::size_t at = length;
        if (unitCount + 1 + length > kLogTextUnits) {
            flushToViewer(area, std::min(length, kLogTextUnits));
            at = 0;
        }
        std::copy_n(m_units.begin(), unitCount, area + at);
        area[at + unitCount] = u'\0';
    }
    if (!endsLine)
        return;
    if (!m_event)
        m_event = std::make_unique<Vantrel::Platform::NamedEvent>(kLogEventName);
    m_event->set();
}

// A viewer that falls behind (a busy machine) must still get every line: the writer waits for it for as
// long as it is there, and gives up only once it has gone (it withdrew or died, or its end closed).
void SharedMemoryLog::flushToViewer(const char16_t* text, std::size_t length) {
    if (m_viewerSocketPath.empty())
        m_viewerSocketPath = MessageSocket::pipePath(kLogViewerPipeName);
    if (m_viewerSocketPath.empty())
        return;
    const auto waitForViewer = [this](MessageSocketResult result) {
        return result == MessageSocketResult::kTimedOut && announcedViewerAlive();
    };
    MessageSocket socket;
    MessageSocketResult connected;
    do
        connected = socket.connect(m_viewerSocketPath, kViewerWaitSliceMs);
    while (waitForViewer(connected));
    if (connected != MessageSocketResult::kOk || socket.peerUid() != ::geteuid())
        return;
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
                return;
        }
        start = end + 1;
    }
}
