/*
 * Gives run export and import code a small test to work on with real files, while labels, clock,
 * time zone and phrases are held fixed so that the output can be compared exactly. The members
 * install the loads, phrases, services and file access before SetUp() runs, which then prepares
 * the folders, the time zone, an empty INI file and the English phrases. A test describes its data
 * with ini(), columns() and addRun(), using Result() for the coefficients, and looks at the
 * outcome with exported() and exists().
 */
#pragma once

#include "FakeQuerySteps.h"
#include "KvTest.h"
#include "LoadsManager.h"
#include "MassChannelSetting.h"
#include "NimbralOSXPFileForReading.h"
#include "NimbralOSXPFileForWriting.h"
#include "RunExportServices.h"
#include "TtlExtensometerSetting.h"
#include "ZendiTextConversion.h"
#include "ZendiTextLanguagePhraseList.h"
#include "ZendiTextManager.h"
#include "ZendiTextPhrase.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// Real files and GUIDs that count up.
class FileGuidOSMain : public CountingGuidOSMain {
public:
    // Path and flags are handed on unchanged, here and for writing, so ciphering and appending are
    // left to the real file classes.
    SmartCountedPtr<NimbralOSFileForReading> newFileForReading(const std::wstring& path, bool decipher,
                                                               bool detectPlain) override {
        return SmartCountedPtr<NimbralOSFileForReading>(new NimbralOSXPFileForReading(path, decipher, detectPlain));
    }
    SmartCountedPtr<NimbralOSFileForWriting> newFileForWriting(const std::wstring& path, bool encipher,
                                                               bool append) override {
        return SmartCountedPtr<NimbralOSFileForWriting>(new NimbralOSXPFileForWriting(path, encipher, append));
    }
};

// Fixed unit labels, a fixed clock and the nominals switch; the exports folder stays the file manager's.
class FixedExportServices : public RunExportServices {
public:
    std::wstring unitLabelForKind(std::int32_t kind) override {
        // Any other kind gives u and its number, so kind 7 reads u7 and can still be recognised in
        // an export.
        return kind == 1 ? L"N" : kind == 2 ? L"mm" : kind == 35 ? L"g" : L"u" + std::to_wstring(kind);
    }
    bool showNominals() override { return nominals; }
    std::time_t now() override { return 1700000000; } // 2023-11-14 22:13:20 UTC
    // An empty choice returns false, as if no file had been picked.
    bool chooseRunFiles(std::wstring& files, std::int32_t, const std::wstring&) override {
        files = chosen;
        return !chosen.empty();
    }
    void runsImported(KvTest&) override { ++imports; }

    bool nominals = false;
    std::wstring chosen;
    int imports = 0;
};

// A test "T" with a data step in a fresh data folder with its exports folder, in UTC.
class RunExportTest : public EngineSeamTest {
protected:
    void SetUp() override {
        EngineSeamTest::SetUp();
        std::filesystem::create_directories(dataDir() + "/Exports");
        std::filesystem::create_directories(dataDir() + "/Settings");
        // Copied into a string because setenv() may invalidate the pointer from getenv(). An unset
        // variable is kept apart from an empty one, so TearDown() can restore either.
        m_previousTz = std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
        setenv("TZ", "UTC", 1);
        tzset();
        m_test.setTestFilePath(L"Tests\\T.vnttestdef");
        m_test.steps() = {MakeStep(L"Data")};
        ini("");
        SmartCountedPtr<ZendiTextLanguagePhraseList> english(new ZendiTextLanguagePhraseList(L"en", L"English"));
        // The first pair is spelled out so that the element type can be deduced; the bare braces
        // behind it then take that type.
        for (const auto& [key, text] : {std::pair{L"ExportTestId", L"Test"}, {L"ExportRunNo", L"Run"},
                                        {L"ExportRunUID", L"Date"}, {L"ExportUnits", L"Units"},
                                        {L"Nominal", L"Nominal"}, {L"LowLimit", L"Low"}, {L"HighLimit", L"High"},
                                        {L"CouldNotOutputFile", L"No file"}, {L"ExportingRun", L"Exporting"},
                                        {L"NoDataForOutput", L"No data"}})
            english->addPhrase(SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(key, text, L"")));
        m_phrases.addLanguageList(english);
    }
    void TearDown() override {
        // The environment belongs to the whole process, so a zone left at UTC would reach later
        // tests.
        if (m_previousTz)
            setenv("TZ", m_previousTz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        // The cached settings outlive the fixture and would otherwise carry this test's INI values
        // into the next one.
        ForgetMassChannelSetting();
        ForgetTtlExtensometerSetting();
        EngineSeamTest::TearDown();
    }

    // The INI file's whole text; the cached channel settings are read again.
    void ini(const std::string& text) {
        writeDataFile("Settings/Vantrel.ini", text);
        ForgetMassChannelSetting();
        ForgetTtlExtensometerSetting();
    }
    // A coefficient labelled `label` of kind `kind`; limits when both are given.
    static KvCoefficientPtr Result(const std::wstring& label, std::int32_t kind, const std::wstring& value,
                                   const wchar_t* low = nullptr, const wchar_t* high = nullptr) {
        auto coefficient = MakeCounted<FakeRecordCoefficient>(L"KvFake", label, false, false);
        coefficient->setLabel(label);
        coefficient->valueHolder()->setTextType(kind);
        coefficient->valueHolder()->fromWideString(value);
        // A single limit is ignored and sets neither tolerance nor nominal. With both, the low one
        // goes in first as t0, the high one follows as t1, and the nominal becomes 15.
        if (low && high) {
            coefficient->addTolerance(MakeCounted<CoefficientField>(L"t0", low, 1));
            coefficient->addTolerance(MakeCounted<CoefficientField>(L"t1", high, 1));
            coefficient->getNominal()->fromWideString(L"15");
        }
        return coefficient;
    }
    // The date is the same for each run, so runs differ by number and coefficients. The returned
    // pointer names the run now held by m_test, which a test can still change.
    KvRunPtr addRun(std::int32_t runNo, std::initializer_list<KvCoefficientPtr> coefficients) {
        const KvRunPtr run = makeRun();
        run->coefficients().push_back(CreateCoefficientByClassName(L"KvRunNoCoefficient"));
        run->setRunNo(runNo);
        for (const KvCoefficientPtr& coefficient : coefficients)
            run->coefficients().push_back(coefficient);
        run->setRunDate(1711980429); // 2024-04-01 14:07:09 UTC
        m_test.runs().push_back(run);
        return run;
    }
    void columns(std::initializer_list<const wchar_t*> labels) {
        // Adds to the columns already there; a second call does not replace the first.
        for (const wchar_t* label : labels)
            m_test.dataViewColInfos().push_back({.type = 1, .label = label});
    }
    // A file's UTF-16 text after its byte-order mark, or "<no mark>" + its bytes.
    std::wstring exported(const std::string& relative) const {
        const std::string bytes = readDataFile(relative);
        // The marker text makes a wrong encoding visible in the failure message. A file of fewer
        // than two bytes ends up here as well.
        if (bytes.size() < 2 || bytes.compare(0, 2, "\xFF\xFE") != 0)
            return L"<no mark>" + Vantrel::Text::FromUtf8(bytes);
        return Vantrel::Text::FromUtf16LeBytes(std::string_view(bytes).substr(2));
    }
    bool exists(const std::string& relative) const { return std::filesystem::exists(dataDir() + "/" + relative); }

    // Loads exported negated, as the loads settings say.
    void exportLoadsNegated(bool negated) {
        m_loads.firstRecord("LoadsSettings")
            ->setFieldText(ZendalDataGuid(L"ExportWithMinusSign"), negated ? L"Tension" : L"Compression");
    }

    LoadsManager m_loads;
    // Each seam holds the address of the member before it, and members are destroyed in reverse,
    // so a seam goes before its object. m_test stands behind loads and phrases and is therefore
    // destroyed before they are.
    ZendalInstanceSeam<LoadsManager>::Scoped m_useLoads{&m_loads};
    ZendiTextManager m_phrases;
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_usePhrases{&m_phrases};
    KvTest m_test;
    FixedExportServices m_services;
    ZendalInstanceSeam<RunExportServices>::Scoped m_useServices{&m_services};

private:
    OSMainAccess::Scoped m_useFiles{SmartCountedPtr<NimbralOSMain>(new FileGuidOSMain)};
    std::optional<std::string> m_previousTz;
};
