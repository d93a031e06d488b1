#include "RunExportFixture.h"
#include "RunWorkers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RawDataExportTest : public RunExportTest {
protected:
    void SetUp() override {
        RunExportTest::SetUp();
        m_run = makeRun();
        for (const StreamMessage& sample : {
                 StreamMessage{.m_sn = 1, .m_ts = 1000, .m_wl = 10, .m_l = 9.5f, .m_wd = 1, .m_d = 0.5f, .m_v = 60,
                               .m_e1 = 0.25f, .m_e2 = 2, .m_s = 0, .m_cc = 1, .m_fd = 0.5f},
                 StreamMessage{.m_sn = 1, .m_ts = 2000, .m_cc = 0},
                 StreamMessage{.m_sn = 2, .m_ts = 3500, .m_wl = -4, .m_l = -4.5f, .m_wd = 2, .m_d = 1.5f, .m_v = 120,
                               .m_e1 = 0.75f, .m_e2 = 3, .m_s = 8, .m_cc = 1, .m_fd = 1.5f}})
            m_run->samples().push_back(MakeCounted<StreamMessage>(sample));
    }
    // Exported as the worker does it, from what the export handed over.
    std::wstring exportAndWrite(bool overwrite, bool numbered, std::int32_t number, const char* file) {
        m_test.exportRawData(overwrite, numbered, m_run, number);
        RunWorkers::ExportParameters& handed = RunWorkers::sharedExportParameters();
        EXPECT_EQ(handed.path, Vantrel::Text::FromUtf8(dataDir() + "/" + file));
        EXPECT_EQ(readDataFile(file), "");
        {
            const SmartCountedPtr<NimbralOSFileForWriting> out(new NimbralOSXPFileForWriting(handed.path, false, false));
            m_test.writeRawData(out, handed.run->samples());
        }
        handed = {};
        return exported(file);
    }

    KvRunPtr m_run;
    RunWorkers m_workers;
    ZendalInstanceSeam<RunWorkers>::Scoped m_useWorkers{&m_workers};
};

const std::wstring kHeader = L"step\ttime\traw load\t\tload\t\traw distance\t\tdistance\t\txtm\t\t";
const std::wstring kRow1 = L"1\t0.0000\t10.00\tN\t9.50\tN\t1.000\tmm\t0.500\tmm\t0.250\tmm\t";
const std::wstring kRow2 = L"2\t2.5000\t-4.00\tN\t-4.50\tN\t2.000\tmm\t1.500\tmm\t0.750\tmm\t";
const std::wstring kNegatedRow1 = L"1\t0.0000\t-10.00\tN\t-9.50\tN\t1.000\tmm\t0.500\tmm\t0.250\tmm\t";
const std::wstring kNegatedRow2 = L"2\t2.5000\t4.00\tN\t4.50\tN\t2.000\tmm\t1.500\tmm\t0.750\tmm\t";
const std::wstring kTail1 = L"0.500\tmm\t60.000\tmm\t0";
const std::wstring kTail2 = L"1.500\tmm\t120.000\tmm\t8";

TEST_F(RawDataExportTest, RowsOfWrittenSamplesUnderAHeaderOfAsManyCells) {
    struct Case {
        const char* name;
        const char* ini;
        bool sampleStep;
        bool negated;
        std::wstring expected;
    };
    const std::wstring stressAndStrain = L"\t\tu4\t\tu5\r\n";
    const std::vector<Case> cases{
        {"plain", "", false, false,
         kHeader + L"distance used\t\tvelocity\t\tstatus\r\n" + kRow1 + kTail1 + L"\r\n" + kRow2 + kTail2 + L"\r\n"},
        {"loads negated", "", false, true,
         kHeader + L"distance used\t\tvelocity\t\tstatus\r\n" + kNegatedRow1 + kTail1 + L"\r\n" + kNegatedRow2 +
             kTail2 + L"\r\n"},
        {"mass channel and a sample step", "[MassChannel]\nEnabled=1\n", true, false,
         kHeader + L"mass\t\tdistance used\t\tvelocity\t\tstatus\tstress\t\tstrain\t\r\n" + kRow1 + L"2.00\tg\t" +
             kTail1 + stressAndStrain + kRow2 + L"3.00\tg\t" + kTail2 + stressAndStrain},
        {"TTL extensometer: a pair without a name", "[Hardware]\nTTLExtEnable=1\n", true, false,
         kHeader + L"\t\tdistance used\t\tvelocity\t\tstatus\tstress\t\tstrain\t\r\n" + kRow1 + L"2.000\tmm\t" +
             kTail1 + stressAndStrain + kRow2 + L"3.000\tmm\t" + kTail2 + stressAndStrain},
    };
    gKvTestPtr = KvTestPtr(new KvTest);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ini(c.ini);
        exportLoadsNegated(c.negated);
        m_test.steps() = {MakeStep(L"Data")};
        if (c.sampleStep)
            m_test.steps().push_back(MakeStep(L"Sample"));
        EXPECT_EQ(exportAndWrite(true, false, 0, "Exports/T_RawData.csv"), c.expected);
    }
}

TEST_F(RawDataExportTest, NamesTheHandOverAndRefusals) {
    // Numbered wins over overwrite; neither leaves the bare extension.
    EXPECT_NE(exportAndWrite(true, true, 7, "Exports/T_RawData_000007.csv").find(L"\r\n1\t0.0000\t"),
              std::wstring::npos);
    EXPECT_NE(exportAndWrite(false, false, 7, "Exports/.csv").find(L"step\t"), std::wstring::npos);
    // The worker gets its own list of the same samples, so tidying the run's list cannot pull it away.
    m_test.exportRawData(true, false, m_run, 0);
    const RunWorkers::ExportParameters handed = RunWorkers::sharedExportParameters();
    ASSERT_TRUE(handed.run);
    EXPECT_NE(handed.run.get(), m_run.get());
    EXPECT_EQ(handed.run->samples(), m_run->samples());
    EXPECT_EQ(handed.label, L"Exporting");
    ASSERT_EQ(m_workers.requests().size(), 3u);
    EXPECT_EQ(m_workers.requests()[2].kind, RunWorkers::Kind::RawDataExport);
    // No run: nothing. A file that cannot be made: the message and no hand-over.
    m_test.exportRawData(true, false, {}, 0);
    EXPECT_EQ(m_workers.requests().size(), 3u);
    std::filesystem::remove_all(dataDir() + "/Exports");
    writeDataFile("Exports", "a file where the folder should be");
    m_test.exportRawData(true, false, m_run, 0);
    EXPECT_EQ(m_workers.requests().size(), 3u);
    EXPECT_EQ(m_messages.posted, std::vector<std::wstring>{L"PermanentError|No file|"});
    // A missing file or sample is the counted pointer's error.
    EXPECT_THROW(m_test.writeRawDataRows({}, m_run->samples()[0], 0, false, nullptr), BaseException);
}

} // namespace
