#pragma once

#include "NamedMutex.h"
#include "SharedLogLayout.h"
#include "SharedMemoryLog.h"
#include "SharedMemorySegment.h"
#include "ZendiTextConversion.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>

// The viewer's half of the shared-memory debug log, as far as a test needs it: it announces this
// process as the viewer and takes the text written since the last look. Short texts only (nothing here
// fills the 5000-unit area, so nothing overflows to the viewer's socket).
class DebugLogCapture {
public:
    DebugLogCapture() {
        using namespace Vantrel::SharedLog;
        Vantrel::Platform::SharedMemorySegment::remove(kLogMapName);
        if (!m_segment.createOrOpen(kLogMapName, kLogSegmentSize))
            return;
        std::memset(m_segment.data(), 0, kLogSegmentSize);
        SharedLogViewerRecord* record = LogViewerRecord(m_segment.data());
        record->magic = kLogLayoutMagic;
        record->viewerPid.store(static_cast<std::int32_t>(::getpid()), std::memory_order_release);
    }
    ~DebugLogCapture() {
        using namespace Vantrel::SharedLog;
        if (m_segment.isOpen())
            LogViewerRecord(m_segment.data())->viewerPid.store(0, std::memory_order_release);
        m_segment.close();
        Vantrel::Platform::SharedMemorySegment::remove(kLogMapName);
    }
    DebugLogCapture(const DebugLogCapture&) = delete;
    DebugLogCapture& operator=(const DebugLogCapture&) = delete;

    // The text written since the last call; the area is emptied.
    std::wstring takeText() {
        using namespace Vantrel::SharedLog;
        if (!m_segment.isOpen())
            return {};
        const Vantrel::Platform::NamedMutexHold hold(m_mutex, kLogMutexWaitMs);
        char16_t* area = LogText(m_segment.data());
        const std::u16string text(area, std::find(area, area + kLogTextUnits, u'\0'));
        area[0] = u'\0';
        return Vantrel::Text::FromUtf16(text);
    }

    // Whether the process's writer reaches this capture. The writer may take a moment to look for a new
    // viewer; it keeps the log's name from its first write, so a test process that wrote under another
    // runtime folder before can never be watched.
    bool reachesWriter() {
        for (int attempt = 0; attempt < 50; ++attempt) {
            SharedMemoryLog::instance().write(L"debug log probe\n");
            if (takeText() == L"debug log probe\n")
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    Vantrel::Platform::NamedMutex m_mutex{Vantrel::SharedLog::kLogMapLockName};
    Vantrel::Platform::SharedMemorySegment m_segment;
};
