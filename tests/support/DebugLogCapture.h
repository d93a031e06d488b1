#pragma once

#include "NamedMutex.h"
#include "SharedLogLayout.h"
#include "SharedMemoryLog.h"
#include "SharedMemorySegment.h"
#include "TempDataFolder.h"
#include "ZendiTextConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

// The folder of the segment below, made once for the test program.
inline std::string& DebugLogFolder() {
    static std::string folder;
    return folder;
}

// The segment file that the process's debug-log writer maps. The writer keeps the path of its first
// look for the life of the process, so the test program binds it once, before any test, to a folder of
// its own that outlives every test's runtime folder.
inline const std::string& DebugLogSegmentPath() {
    static const std::string path = [] {
        DebugLogFolder() = MakeTempFolder("vantrel-debuglog");
        const char* const previous = std::getenv("VANTREL_RUNTIME_DIR");
        const std::optional<std::string> saved =
            previous ? std::optional<std::string>(previous) : std::nullopt;
        ::setenv("VANTREL_RUNTIME_DIR", DebugLogFolder().c_str(), 1);
        // The writer's first look fixes its segment's path; nobody views it yet.
        SharedMemoryLog::instance().viewerRunning();
        const std::string segment =
            Vantrel::Platform::SharedMemorySegment::filePath(Vantrel::SharedLog::kLogMapName);
        if (saved)
            ::setenv("VANTREL_RUNTIME_DIR", saved->c_str(), 1);
        else
            ::unsetenv("VANTREL_RUNTIME_DIR");
        return segment;
    }();
    return path;
}

// Binds the writer before the first test, and removes its folder after the last.
class DebugLogBinding : public ::testing::Environment {
public:
    void SetUp() override { DebugLogSegmentPath(); }
    void TearDown() override {
        if (!DebugLogFolder().empty())
            RemoveTree(DebugLogFolder());
    }
};

inline ::testing::Environment* const kDebugLogBinding = ::testing::AddGlobalTestEnvironment(new DebugLogBinding);

// The viewer's half of the shared-memory debug log, as far as a test needs it: it announces this
// process as the viewer and takes the text written since the last look. Short texts only (nothing here
// fills the 5000-unit area, so nothing overflows to the viewer's socket).
class DebugLogCapture {
public:
    DebugLogCapture() {
        using namespace Vantrel::SharedLog;
        const std::string& path = DebugLogSegmentPath();
        ::unlink(path.c_str());
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        const bool sized = ::ftruncate(fd, static_cast<off_t>(kLogSegmentSize)) == 0;
        ::close(fd);
        if (!sized || !m_segment.openExistingAt(path, kLogSegmentSize))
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
        ::unlink(DebugLogSegmentPath().c_str());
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

    // Whether the process's writer reaches this capture; it may take a moment to look for a new viewer.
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

