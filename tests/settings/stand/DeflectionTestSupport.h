/*
 * Provides the fixture of the deflection tests, in which real settings objects work together with
 * a load cell whose serial number a test can set. The objects are members of the fixture and are
 * installed as the current instances by the scoped seams at its end, so free functions such as
 * SetDeflectionCompensation reach them without parameters. The OS layer, the phrases and the log
 * capture follow in SetUp, because they build on what SettingsFileTest prepares.
 */
#pragma once

#include "../app/SettingsFileFixture.h"

#include "ControllerCommandSink.h"
#include "CurrentLoadCellSource.h"
#include "DebugLogCapture.h"
#include "DeflectionManager.h"
#include "LECSettingsManager.h"
#include "NamedMutex.h"
#include "SharedLogLayout.h"
#include "SharedMemoryLog.h"
#include "SharedMemorySegment.h"
#include "TempDataFolder.h"
#include "ZendalInstanceSeam.h"
#include "ZendiTextConversion.h"
#include "ZendiTextLanguagePhraseList.h"
#include "ZendiTextManager.h"
#include "ZendiTextPhrase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// GUIDs from a counter, so every stored entry gets a key of its own.
class CountingGuidOSMain : public SettingsFileOSMain {
public:
    ZendalDataGuid newGuid() override {
        // Raised before use, so the first GUID reads 00000001-DEF1-0001-0000-000000000016. Tests
        // compare this text and also read m_guids as the number of GUIDs drawn.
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
    // A null pointer plays the missing record; otherwise the base class supplies the real one, so
    // writes reach the installed settings.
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
        // From here on a counted pointer holds the object. The raw m_osMain remains for reading
        // the counter and must not be used once TearDown has reset m_useMain.
        m_useMain = std::make_unique<OSMainAccess::Scoped>(SmartCountedPtr<NimbralOSMain>(m_osMain));
        const SmartCountedPtr<ZendiTextLanguagePhraseList> english(
            new ZendiTextLanguagePhraseList(L"en", L"English"));
        english->addPhrase(SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(L"Yes", L"Yes", L"")));
        english->addPhrase(SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(L"No", L"No", L"")));
        m_texts.addLanguageList(english);
        m_log = std::make_unique<DebugLogCapture>();
        // A fatal failure in SetUp makes gtest skip the test body, so no test compares its log
        // lines with a capture that receives nothing.
        ASSERT_TRUE(m_log->reachesWriter())
            << "the debug-log writer is bound elsewhere than " << DebugLogSegmentPath();
    }
    void TearDown() override {
        // Undone in reverse order, before the base class clears away what both rest on.
        m_log.reset();
        m_useMain.reset();
        SettingsFileTest::TearDown();
    }

    // Asks the load cell anew on each call. The helpers below dereference the result unchecked, so
    // they must not be called while m_recordMissing is set.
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
    // The scopes are declared after the objects they point to and are therefore destroyed first,
    // so no seam is left pointing to a destroyed object.
    ZendalInstanceSeam<DeflectionManager>::Scoped m_useTable{&m_table};
    ZendalInstanceSeam<LECSettingsManager>::Scoped m_useLec{&m_lec};
    ZendalInstanceSeam<CurrentLoadCellSource>::Scoped m_useLoadCell{&m_loadCell};
    ZendalInstanceSeam<ControllerCommandSink>::Scoped m_useSink{&m_sink};
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_useTexts{&m_texts};
    std::unique_ptr<OSMainAccess::Scoped> m_useMain;
};
