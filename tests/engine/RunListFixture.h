#pragma once

#include "Cfr11SettingsManager.h"
#include "DefaultDisplayFormatSource.h"
#include "FakeQuerySteps.h"
#include "KvStats.h"
#include "QuorbitFileManager.h"
#include "RunViewsAccess.h"
#include "RunWorkers.h"
#include "StoredTimeClock.h"
#include "TestLibraryAccess.h"
#include "ZendiTextConversion.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// The data step: its results are what the test lists.
class FakeDataStep : public KvTestStep {
public:
    std::wstring className() const override { return L"KvDataStep"; }
    std::vector<KvCoefficientPtr>* dataCoefficients() override { return &results; }
    std::vector<KvCoefficientPtr> results;
};

// The run list and data view as a test sets them, with what the engine asked of them.
class RecordingViews : public RunViewsAccess {
public:
    bool markersFlag() const override { return markers; }
    void raiseRunListChangeCounter() override { ++runListChanges; }
    void raiseDataViewChangeCounter() override { ++dataViewChanges; }
    std::int32_t dataViewColumnCount() const override { return columns; }
    // cells[{row, column}] holds the cell's lines.
    std::wstring dataViewCellText(std::int32_t column, std::int32_t row, std::int32_t line) const override {
        return cells.at({row, column}).at(static_cast<std::size_t>(line));
    }
    std::int32_t dataViewCellLineCount(std::int32_t column, std::int32_t row) const override {
        return static_cast<std::int32_t>(cells.at({row, column}).size());
    }
    bool toggleBatchRow(const KvRunPtr& run) override {
        toggled.push_back(run);
        return true;
    }
    void computeToolsOnSelectedRun(KvTest&) override { ++toolPasses; }

    bool markers = false;
    std::int32_t runListChanges = 0;
    std::int32_t dataViewChanges = 0;
    std::int32_t columns = 0;
    std::map<std::pair<std::int32_t, std::int32_t>, std::vector<std::wstring>> cells;
    std::vector<KvRunPtr> toggled;
    std::int32_t toolPasses = 0;
};

class RecordingLibrary : public TestLibraryAccess {
public:
    void updateTestRecord(KvTest&) override { ++updates; }
    bool allowRunsDelete() const override { return allow; }

    std::int32_t updates = 0;
    bool allow = true;
};

class FixedClock : public StoredTimeClock {
public:
    std::int64_t now() const override { return 1700000000; }
};

// A current test "Spring" with a pre-test, a data and a post-test step, a fresh data folder with its
// runs and archive folders, and the run views, library, workers, rules and clock recorded or fixed.
class RunListTest : public EngineSeamTest {
protected:
    void SetUp() override {
        EngineSeamTest::SetUp();
        gKvTestPtr = KvTestPtr(new KvTest);
        test().setTestFilePath(L"Tests\\Spring.vntest");
        m_preTest = MakeStep(L"PreTest");
        m_dataStep = new FakeDataStep;
        test().steps() = {m_preTest, KvTestStepPtr(m_dataStep), MakeStep(L"PostTest")};
        for (std::size_t i = 0; i < test().steps().size(); ++i)
            test().steps()[i]->setStepNo(static_cast<std::int32_t>(i + 1));
    }

    KvTest& test() { return *gKvTestPtr; }

    // A run numbered `runNo`, with a material batch coefficient when `batch` is given.
    KvRunPtr makeNumberedRun(std::int32_t runNo, const wchar_t* batch = nullptr) {
        const KvRunPtr run = makeRun();
        run->coefficients().push_back(CreateCoefficientByClassName(L"KvRunNoCoefficient"));
        run->setRunNo(runNo);
        if (batch)
            run->getMaterialBatchCoefficient(true)->valueHolder()->fromWideString(batch);
        return run;
    }
    KvRunPtr addRun(std::int32_t runNo, const wchar_t* batch = nullptr) {
        const KvRunPtr run = makeNumberedRun(runNo, batch);
        test().runs().push_back(run);
        return run;
    }
    std::vector<std::int32_t> runNumbers() {
        std::vector<std::int32_t> numbers;
        for (const KvRunPtr& run : test().runs())
            numbers.push_back(run->getRunNo());
        return numbers;
    }

    // The two run files of a name in a folder ("Runs" or "Archives"), the coefficient file holding the id.
    void writeRunFiles(const std::string& folder, const std::string& name, const std::wstring& runId) {
        writeDataFile(folder + "/" + name + ".vntrundata", "samples of " + name);
        writeDataFile(
            folder + "/" + name + ".vntcoefs",
            Vantrel::Text::ToUtf16LeBytes(L"\xFEFF<Coefs>\r\n<runId>" + runId + L"</runId>\r\n</Coefs>\r\n"));
    }
    void writeRunFiles(const KvRunPtr& run, const std::string& name) {
        writeRunFiles("Runs", name, run->runId().text());
    }
    bool hasFile(const std::string& relative) const {
        return std::filesystem::exists(dataDir() + "/" + relative);
    }
    // Both files of the name are in the folder.
    bool hasRunFiles(const std::string& folder, const std::string& name) const {
        return hasFile(folder + "/" + name + ".vntrundata") && hasFile(folder + "/" + name + ".vntcoefs");
    }

    FakeDataStep* m_dataStep = nullptr;
    SmartCountedPtr<FakeQueryStep> m_preTest;
    RecordingViews m_views;
    RecordingLibrary m_library;
    RunWorkers m_workers;
    Cfr11SettingsManager m_rules;
    QuorbitFileManager m_folders;
    DefaultDisplayFormatSource m_displayFormats;
    FixedClock m_clock;

private:
    ZendalInstanceSeam<RunViewsAccess>::Scoped m_useViews{&m_views};
    ZendalInstanceSeam<TestLibraryAccess>::Scoped m_useLibrary{&m_library};
    ZendalInstanceSeam<RunWorkers>::Scoped m_useWorkers{&m_workers};
    ZendalInstanceSeam<Cfr11SettingsManager>::Scoped m_useRules{&m_rules};
    ZendalInstanceSeam<QuorbitFileManager>::Scoped m_useFolders{&m_folders};
    ZendalInstanceSeam<DisplayFormatSource>::Scoped m_useDisplayFormats{&m_displayFormats};
    ZendalInstanceSeam<StoredTimeClock>::Scoped m_useClock{&m_clock};
};

// A data-step result of a label, a value kind and a value text, shown in the data view.
inline KvCoefficientPtr Result(const std::wstring& label, std::int32_t kind, const std::wstring& value) {
    auto coefficient = MakeCounted<KvCoefficient>();
    coefficient->setValueHolder(
        MakeCounted<CoefficientField>(L"CoefValue", value, 1, ZendalDataNumber4(10), kind, 0));
    coefficient->setLabel(label);
    coefficient->setDisplayModes(L"Yes", L"Yes", L"Yes", L"Yes");
    return coefficient;
}
