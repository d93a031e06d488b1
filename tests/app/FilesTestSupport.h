/*
 * Gives file tests a fixture that works on real files while the clock, the error boxes and the run
 * workers are under the test's control. The fixture builds on the Coordinator's and puts its own
 * objects behind the application's seams for the length of one test. Product code that asks for
 * the time, reports a load error or starts a run worker therefore reaches the members declared
 * here, and the test reads or changes them directly. Set-up runs the base first and tear-down runs
 * it last. The static helpers make runs with predictable samples and move raw bytes in and out of
 * files.
 */
#pragma once

#include "ApplicationRunWorkers.h"
#include "CoordinatorTestSupport.h"
#include "CreateCoefficientByClassName.h"
#include "LoadErrorBox.h"
#include "NimbralOSXPDateTime.h"
#include "SampleMaker.h"
#include "ZendiTextConversion.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A moment whose display text the test sets.
class FixedDateTime : public NimbralOSXPDateTime {
public:
    explicit FixedDateTime(std::wstring text) : m_text(std::move(text)) {}
    std::wstring toDisplayText() const override { return m_text; }

private:
    std::wstring m_text;
};

// Real files, and a clock that always says the same moment.
class DatedOSMain : public PlainOSMain {
public:
    // Builds a new object from the current members at each call, so a test can move the clock by
    // changing them. The text and the seconds are independent: changing one does not adjust the
    // other.
    SmartCountedPtr<NimbralOSDateTime> newDateTime() override {
        SmartCountedPtr<FixedDateTime> now(new FixedDateTime(m_text));
        now->setSeconds(m_seconds);
        return now;
    }
    std::wstring m_text = L"9:05:07 1/3/2025";
    std::int64_t m_seconds = 0;
};

class RecordingLoadErrorBox : public LoadErrorBox {
public:
    void show(const std::wstring& text) override { m_shown.push_back(text); }
    std::vector<std::wstring> m_shown;
};

// The Coordinator's fixture with the data folder's standard folders, a fixed clock, the "Load Error"
// boxes recorded and the application's run workers behind the engine's seam.
class FilesFixture : public CoordinatorFixture {
protected:
    void SetUp() override {
        CoordinatorFixture::SetUp();
        m_files.CreateDataSubfolders();
    }
    // The workers are joined first, so that none is still running when the base takes its state
    // down.
    void TearDown() override {
        m_workers.joinAll();
        CoordinatorFixture::TearDown();
    }

    std::wstring dataPath(const std::string& relative) const {
        return Vantrel::Text::FromUtf8(dataDir() + "/" + relative);
    }
    // Binary mode keeps line ends as they are stored. A missing file also gives an empty string;
    // use exists() to tell the two apart.
    static std::string bytesOf(const std::wstring& path) {
        std::ifstream in(Vantrel::Text::ToUtf8(path), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Replaces the whole content. The temporary stream closes at the end of the statement, so the
    // bytes can be read back at once.
    static void writeBytes(const std::wstring& path, const std::string& bytes) {
        std::ofstream(Vantrel::Text::ToUtf8(path), std::ios::binary) << bytes;
    }
    static bool exists(const std::wstring& path) {
        return std::filesystem::exists(Vantrel::Text::ToUtf8(path));
    }

    // A sample whose fields all read back exactly from their stored text.
    static StreamMessagePtr sample(int index, int cc = 1) {
        StreamMessage record;
        record.m_sn = index % 3;
        record.m_ts = 1000 + 10 * index;
        // Multiples of a quarter and a half are exact in binary. Index 3 gives m_sn 0, m_ts 1030,
        // m_l 0.75 and m_d -1.5.
        record.m_l = 0.25f * static_cast<float>(index);
        record.m_d = -0.5f * static_cast<float>(index);
        record.m_cc = cc;
        return MakeSample(record);
    }
    static KvRunPtr runWithSamples(int runNo, int samples) {
        const KvRunPtr run = MakeCounted<KvRun>();
        run->coefficients().push_back(CreateCoefficientByClassName(L"KvRunNoCoefficient"));
        // The number also shifts the samples: run 2 with three samples uses the indices 2, 3 and
        // 4, so runs with different numbers differ in content too.
        run->setRunNo(runNo);
        for (int i = 0; i < samples; ++i)
            run->samples().push_back(sample(i + runNo));
        return run;
    }
    // Copies the samples by value, so the result can be compared after the run has changed or
    // gone.
    static std::vector<StreamMessage> records(const KvRunPtr& run) {
        std::vector<StreamMessage> out;
        for (const StreamMessagePtr& s : run->samples())
            out.push_back(*s);
        return out;
    }

    // Each object stands before the seam that points to it. Members are destroyed in reverse
    // order, so the seam goes first.
    SmartCountedPtr<DatedOSMain> m_datedMain{new DatedOSMain};
    OSMainAccess::Scoped m_useDatedMain{m_datedMain};
    RecordingLoadErrorBox m_boxes;
    ZendalInstanceSeam<LoadErrorBox>::Scoped m_useBoxes{&m_boxes};
    ApplicationRunWorkers m_workers;
    ZendalInstanceSeam<RunWorkers>::Scoped m_useWorkers{&m_workers};
};
