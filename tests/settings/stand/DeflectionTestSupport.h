#pragma once

#include "../app/SettingsFileFixture.h"

#include "ControllerCommandSink.h"
#include "CurrentLoadCellSource.h"
#include "DeflectionManager.h"
#include "LECSettingsManager.h"
#include "NamedMutex.h"
#include "SharedLogLayout.h"
#include "SharedMemoryLog.h"
#include "SharedMemorySegment.h"
#include "ZendalInstanceSeam.h"
#include "ZendiTextConversion.h"
#include "ZendiTextLanguagePhraseList.h"
#include "ZendiTextManager.h"
#include "ZendiTextPhrase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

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

// GUIDs from a counter, so every stored entry gets a key of its own.
class CountingGuidOSMain : public SettingsFileOSMain {
public:
    ZendalDataGuid newGuid() override {
        ++m_guids;
        return ZendalDataGuid(m_guids, 0xDEF1, 0x0001, {0, 0, 0, 0, 0, 0, 0, 0x16});
    }
    std::uint32_t m_guids = 0;
};

// The attached load cell with a serial number the test chooses, and the current record of the
// load-cell settings.
class TestLoadCell : public CurrentLoadCellSource {
public:
    std::int32_t serialNumber() const override { return m_serialNumber; }
    SmartCountedPtr<SettingsRecord> currentRecord() const override {
        return m_recordMissing ? SmartCountedPtr<SettingsRecord>() : CurrentLoadCellSource::currentRecord();
    }

    std::int32_t m_serialNumber = 0;
    bool m_recordMissing = false;
};

// A data folder, an empty deflection table, fresh load-cell settings, a load cell, a recording command
// sink, a phrase catalogue with "Yes" and "No", and the debug log watched.
class DeflectionTest : public SettingsFileTest {
protected:
    void SetUp() override {
        SettingsFileTest::SetUp();
        m_useMain = std::make_unique<OSMainAccess::Scoped>(SmartCountedPtr<NimbralOSMain>(m_osMain));
        const SmartCountedPtr<ZendiTextLanguagePhraseList> english(
            new ZendiTextLanguagePhraseList(L"en", L"English"));
        english->addPhrase(SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(L"Yes", L"Yes", L"")));
        english->addPhrase(SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(L"No", L"No", L"")));
        m_texts.addLanguageList(english);
        m_log = std::make_unique<DebugLogCapture>();
        if (!m_log->reachesWriter())
            GTEST_SKIP() << "the debug-log writer of this process is bound to another runtime folder; "
                            "run this test on its own (ctest does)";
    }
    void TearDown() override {
        m_log.reset();
        m_useMain.reset();
        SettingsFileTest::TearDown();
    }

    SmartCountedPtr<SettingsRecord> current() { return m_loadCell.currentRecord(); }
    void setCurrent(const wchar_t* enabled, const wchar_t* distance, const wchar_t* force,
                    const wchar_t* serialNumber) {
        current()->setFieldText(L"EnabledFlagDeflection", enabled);
        current()->setFieldText(L"DeflectionDistance", distance);
        current()->setFieldText(L"DeflectionForce", force);
        current()->setFieldText(L"LoadCellSerialNumber", serialNumber);
    }
    std::wstring currentText(const wchar_t* key) { return current()->fieldText(key); }
    double currentNumber(const wchar_t* key) { return current()->atKey(key)->toDouble(); }

    std::vector<std::wstring> storedSerialNumbers() {
        std::vector<std::wstring> serials;
        for (std::int32_t i = 0; i < m_table.count(); ++i)
            serials.push_back(m_table.at(i)->fieldText(L"LoadCellSerialNumber"));
        return serials;
    }

    CountingGuidOSMain* m_osMain = new CountingGuidOSMain;
    DeflectionManager m_table;
    LECSettingsManager m_lec;
    TestLoadCell m_loadCell;
    ControllerCommandSink m_sink;
    ZendiTextManager m_texts;
    std::unique_ptr<DebugLogCapture> m_log;

private:
    ZendalInstanceSeam<DeflectionManager>::Scoped m_useTable{&m_table};
    ZendalInstanceSeam<LECSettingsManager>::Scoped m_useLec{&m_lec};
    ZendalInstanceSeam<CurrentLoadCellSource>::Scoped m_useLoadCell{&m_loadCell};
    ZendalInstanceSeam<ControllerCommandSink>::Scoped m_useSink{&m_sink};
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_useTexts{&m_texts};
    std::unique_ptr<OSMainAccess::Scoped> m_useMain;
};
