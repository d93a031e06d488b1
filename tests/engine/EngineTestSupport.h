#pragma once

#include "CoefficientTestSupport.h"
#include "CreateCoefficientByClassName.h"
#include "KvRun.h"
#include "NimbralOSMain.h"
#include "NimbralOSXPFileForReading.h"
#include "OSMainAccess.h"
#include "WideTextFormat.h"

#include <cstdint>
#include <initializer_list>
#include <string>

// The lines, each ended by the files' wide line end.
inline std::wstring Lines(std::initializer_list<const wchar_t*> lines) {
    std::wstring text;
    for (const wchar_t* line : lines)
        text += std::wstring(line) + L"\r\n";
    return text;
}

// An operating-system main object whose GUIDs count up: "GUID-1", "GUID-2", ...
class CountingGuidOSMain : public NimbralOSMain {
public:
    ZendalDataGuid newGuid() override { return ZendalDataGuid(FormatWideText(L"GUID-%d", ++m_made)); }

private:
    std::int32_t m_made = 0;
};

// A run-record coefficient of a fixed class and id, its value a plain text field.
class FakeRecordCoefficient : public KvCoefficient {
public:
    FakeRecordCoefficient(std::wstring className, const std::wstring& id, bool runRecord, bool runDerived)
        : m_className(std::move(className)), m_runRecord(runRecord), m_runDerived(runDerived) {
        setCoefficientId(id);
        setValueHolder(MakeCounted<CoefficientField>(id, L"", 1));
    }
    std::wstring className() const override { return m_className; }
    bool belongsToRunRecord() const override { return m_runRecord; }
    bool isRunDerived() const override { return m_runDerived; }

private:
    std::wstring m_className;
    bool m_runRecord;
    bool m_runDerived;
};

// Real files in a fresh data folder, GUIDs that count up, and the run number and material batch
// classes in the factory.
class RunFileTest : public CoefficientFileTest {
protected:
    void SetUp() override {
        CoefficientFileTest::SetUp();
        m_runNoMaker = InstalledCoefficientMaker(L"KvRunNoCoefficient");
        m_batchMaker = InstalledCoefficientMaker(L"KvMaterialBatchCoefficient");
        InstallCoefficientMaker(L"KvRunNoCoefficient", [](const wchar_t*) -> KvCoefficientPtr {
            return MakeCounted<FakeRecordCoefficient>(L"KvRunNoCoefficient", L"CoefRunNo", true, true);
        });
        InstallCoefficientMaker(L"KvMaterialBatchCoefficient", [](const wchar_t*) -> KvCoefficientPtr {
            return MakeCounted<FakeRecordCoefficient>(L"KvMaterialBatchCoefficient", L"CoefMaterialBatch",
                                                      false, false);
        });
    }
    void TearDown() override {
        // The real classes fill these rows: later tests get them back.
        InstallCoefficientMaker(L"KvRunNoCoefficient", m_runNoMaker);
        InstallCoefficientMaker(L"KvMaterialBatchCoefficient", m_batchMaker);
        CoefficientFileTest::TearDown();
    }

    KvRunPtr makeRun() { return MakeCounted<KvRun>(); }

    // A file for reading that holds exactly `bytes`.
    SmartCountedPtr<NimbralOSFileForReading> fileHolding(const std::string& bytes) {
        writeDataFile("sample.vntrundata", bytes);
        return SmartCountedPtr<NimbralOSFileForReading>(new NimbralOSXPFileForReading(
            Vantrel::Text::FromUtf8(dataDir() + "/sample.vntrundata"), false, false));
    }

private:
    SmartCountedPtr<NimbralOSMain> m_osMain{new CountingGuidOSMain};
    OSMainAccess::Scoped m_useOSMain{m_osMain};
    CoefficientMaker m_runNoMaker = nullptr;
    CoefficientMaker m_batchMaker = nullptr;
};
