/*
 * Checks how runs are read back in, from single raw-data lines and run numbers in paths up to
 * whole text files and stored runs with their coefficient files. An imported text file becomes the
 * current run; when every line is good it is also saved and uses up a run number. Within a test
 * all imports go to the same test object, so its current run, run list and next number carry over
 * from one import to the next. The last two tests write samples with the raw-data export and
 * import that file, to show what a round trip keeps and what it adds.
 */
#include "RunExportFixture.h"
#include "SampleMaker.h"
#include "StepListHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Times are given in seconds and kept as whole milliseconds, cut and not rounded: 2.9999 becomes
// 2999 and 0.0005 becomes 0. Values and units may share a field, as in "10 N", or sit in two
// tab-separated fields. A value that is no number reads as 0, but a step number that is no number
// rejects the line.
TEST(ParseRawDataLineTest, LayoutsUnitsAndMissingFields) {
    struct Case {
        const char* name;
        std::wstring line;
        bool extraPair;
        bool parsed;
        StreamMessage expected;
    };
    const float lbf = 4.4482216f;
    // In the ten-field layout the seventh to tenth fields fill m_e1, m_fd, m_v and m_s. The
    // eight-field layout lacks the first two, and m_fd then comes out equal to the distances
    // before it. With the extra pair, the value and unit after the seventh field are passed over,
    // so the 9 g in that case appears nowhere in the result.
    const std::vector<Case> cases{
        {"ten comma-separated fields", L"3,1.5,10 N,10 N,2 mm,2 mm,0 mm,2 mm,5 mm/s,0", false, true,
         {.m_sn = 3, .m_ts = 1500, .m_wl = 10, .m_l = 10, .m_wd = 2, .m_d = 2, .m_v = 5, .m_e1 = 0, .m_cc = 1,
          .m_fd = 2}},
        {"eight fields: velocity and status moved up", L"1,0.25,4 N,4 N,1 mm,1 mm,3 mm/s,0", false, true,
         {.m_sn = 1, .m_ts = 250, .m_wl = 4, .m_l = 4, .m_wd = 1, .m_d = 1, .m_v = 3, .m_cc = 1, .m_fd = 1}},
        {"lbf and in convert, kN and cm/s stay", L"2\t2.9999\t10\tlbf\t10\tkN\t1\tin\t1\tcm\t0\tmm\t0\tmm\t7\tcm/s\t9",
         false, true,
         {.m_sn = 2, .m_ts = 2999, .m_wl = 10 * lbf, .m_l = 10, .m_wd = 25.4f, .m_d = 10, .m_v = 7, .m_s = 9,
          .m_cc = 1}},
        {"half a millisecond is 0; no status is 0; text is 0", L"4\t0.0005\tx\tN\t1\tN\t1\tmm\t1\tmm\t1\tmm\t1\tmm\t1\tmm",
         false, true,
         {.m_sn = 4, .m_ts = 0, .m_wl = 0, .m_l = 1, .m_wd = 1, .m_d = 1, .m_v = 1, .m_e1 = 1, .m_cc = 1, .m_fd = 1}},
        {"stress and strain after the status are ignored",
         L"5\t1.0000\t1\tN\t1\tN\t1\tmm\t1\tmm\t1\tmm\t2\tmm\t3\tmm\t0\t\tMPa\t\t%", false, true,
         {.m_sn = 5, .m_ts = 1000, .m_wl = 1, .m_l = 1, .m_wd = 1, .m_d = 1, .m_v = 3, .m_e1 = 1, .m_cc = 1,
          .m_fd = 2}},
        {"an export's second pair is skipped",
         L"6\t1.0000\t1\tN\t1\tN\t1\tmm\t1\tmm\t1\tmm\t9\tg\t2\tmm\t3\tmm\t4", true, true,
         {.m_sn = 6, .m_ts = 1000, .m_wl = 1, .m_l = 1, .m_wd = 1, .m_d = 1, .m_v = 3, .m_e1 = 1, .m_s = 4,
          .m_cc = 1, .m_fd = 2}},
        {"a time and a status beyond 32 bits hold at its ends", L"7,-3e9,1 N,1 N,1 mm,1 mm,2 mm/s,1e20", false, true,
         {.m_sn = 7, .m_ts = INT32_MIN, .m_wl = 1, .m_l = 1, .m_wd = 1, .m_d = 1, .m_v = 2, .m_s = INT32_MAX,
          .m_cc = 1, .m_fd = 1}},
        {"a step number alone", L"5", false, false, {}},
        {"a step number that is no number", L"x\t1\t1\tN\t1\tN\t1\tmm\t1\tmm\t1\tmm\t1\tmm\t1\tmm\t0", false, false, {}},
        {"the export's header", L"step\ttime\traw load\t\tload", false, false, {}},
        {"an empty line", L"", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sample starts with m_mv at 0 and 2 is expected afterwards, so the parser has to set
        // it itself.
        const StreamMessagePtr sample = MakeSample(StreamMessage{.m_mv = 0});
        ASSERT_EQ(ParseRawDataLine(c.line, sample, c.extraPair), c.parsed);
        // For a rejected line only the return value counts; what the sample holds then is not
        // checked.
        if (!c.parsed)
            continue;
        StreamMessage expected = c.expected;
        expected.m_mv = 2;
        // Only these two fields go through inexact unit factors in the table. They are compared
        // with a tolerance and then overwritten with the expected values, so that the comparison
        // of the whole struct can be exact and covers every other field.
        EXPECT_NEAR(sample->m_wl, expected.m_wl, 1e-4);
        EXPECT_NEAR(sample->m_wd, expected.m_wd, 1e-4);
        sample->m_wl = expected.m_wl;
        sample->m_wd = expected.m_wd;
        EXPECT_EQ(*sample, expected);
    }
}

// Leading zeros are dropped and only the last underscore counts. A name without an underscore
// gives 1, while an underscore with no digits after it gives 0.
TEST(RunNumberFromDataPathTest, DigitsAfterTheLastUnderscore) {
    EXPECT_EQ(RunNumberFromDataPath(L"Runs/T_12.vntrundata"), 12);
    EXPECT_EQ(RunNumberFromDataPath(L"Runs/My_Test_000034.vntrundata"), 34);
    EXPECT_EQ(RunNumberFromDataPath(L"Runs/Plain.vntrundata"), 1);
    EXPECT_EQ(RunNumberFromDataPath(L"Runs/T_.vntrundata"), 0);
}

class RunImportTest : public RunExportTest {
protected:
    // Puts the bytes into the data folder and returns the importer's own verdict. The run it made,
    // if there is one, is found through the test's current run.
    bool import(const std::string& name, const std::string& bytes) {
        writeDataFile(name, bytes);
        return m_test.importRunFromCsv(Vantrel::Text::FromUtf8(dataDir() + "/" + name));
    }
    static std::string Utf16(const std::wstring& text) { return "\xFF\xFE" + Vantrel::Text::ToUtf16LeBytes(text); }
    // The samples written as the raw-data export writes them: the file's bytes.
    std::string exportedBytes(const std::vector<StreamMessagePtr>& samples) {
        const std::wstring path = Vantrel::Text::FromUtf8(dataDir() + "/Exports/written.csv");
        {
            // The inner block lets go of the writer, so the file is finished before it is read
            // back.
            const SmartCountedPtr<NimbralOSFileForWriting> out(
                new NimbralOSXPFileForWriting(path, false, false));
            m_test.writeRawData(out, samples);
        }
        return readDataFile("Exports/written.csv");
    }
    // Needs a current run, so callers check for one first.
    std::vector<std::int32_t> steps() const {
        std::vector<std::int32_t> numbers;
        for (const StreamMessagePtr& sample : m_test.currentRun()->samples())
            numbers.push_back(sample->m_sn);
        return numbers;
    }
};

// One line in the tab-separated layout: step, time, seven pairs of value and unit, then the
// status. The second line belongs to another step, so importing both brings in a step change.
const std::wstring kLine1 = L"1\t0.5\t1\tN\t1\tN\t1\tmm\t1\tmm\t0\tmm\t1\tmm\t2\tmm\t0";
const std::wstring kLine2 = L"2\t1.5\t2\tN\t2\tN\t2\tmm\t2\tmm\t0\tmm\t2\tmm\t2\tmm\t0";

TEST_F(RunImportTest, TextFilesBecomeSavedRuns) {
    struct Case {
        const char* name;
        std::string bytes;
        bool imported;
        std::vector<std::int32_t> steps;
    };
    // Two lines give the steps 1, 2, 2 because the last sample of step 1 is copied to open step 2.
    // A header is accepted only ahead of the samples. Between samples it ends the import, and the
    // run keeps the one sample read before it.
    const std::vector<Case> cases{
        {"UTF-16 with its mark, blank lines, a last line without an end",
         Utf16(L"\r\n" + kLine1 + L"\r\n\r\n\n" + kLine2), true, {1, 2, 2}},
        {"UTF-8 without a mark", Vantrel::Text::ToUtf8(kLine1 + L"\n" + kLine2 + L"\n"), true, {1, 2, 2}},
        {"an export's header first is skipped", Utf16(L"step\ttime\traw load\r\n" + kLine1 + L"\r\n"), true, {1}},
        {"an empty file is an empty run", "", true, {}},
        {"a header between samples stops the import", Utf16(kLine1 + L"\r\nstep\ttime\r\n" + kLine2), false, {1}},
    };
    // The cases share one test, so the expected count of runs and the next run number are carried
    // along and rise only after a good import.
    std::int32_t nextRunNo = m_test.nextRunNo();
    std::size_t saved = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(import("run.csv", c.bytes), c.imported);
        // A failed import leaves a current run as well; it is just not added to the saved runs and
        // takes no number.
        ASSERT_TRUE(m_test.currentRun());
        EXPECT_EQ(steps(), c.steps);
        saved += c.imported ? 1 : 0;
        nextRunNo += c.imported ? 1 : 0;
        EXPECT_EQ(m_test.runs().size(), saved);
        EXPECT_EQ(m_test.nextRunNo(), nextRunNo);
        EXPECT_EQ(m_test.stopped(), true);
        EXPECT_FALSE(m_test.currentRun()->needsResults());
    }
}

TEST_F(RunImportTest, AFileThatCannotBeOpenedMakesNoRun) {
    // This run is current but not in the test's list. It has to stay current, unlike after a file
    // that opens and then fails on a bad line.
    const KvRunPtr before = makeRun();
    m_test.setCurrentRun(before);
    EXPECT_FALSE(m_test.importRunFromCsv(Vantrel::Text::FromUtf8(dataDir() + "/missing.csv")));
    EXPECT_EQ(m_test.currentRun(), before);
    EXPECT_TRUE(m_test.runs().empty());
}

// Counts the refreshes asked of the host during an import.
class CountingRefresh : public StepListHost {
public:
    void refreshDesktopParts() override { ++refreshes; }
    int refreshes = 0;
};

TEST_F(RunImportTest, ChosenFilesImportInOrderAndTheLastGoodRunIsSelected) {
    CountingRefresh host;
    // The host is declared before the seam, so the seam is undone first and never points to a host
    // that is gone.
    ZendalInstanceSeam<StepListHost>::Scoped useHost(&host);
    writeDataFile("Exports/bad.csv", "nonsense");
    writeDataFile("Exports/good.csv", Vantrel::Text::ToUtf8(kLine1));
    // The choice is the folder followed by the file names, with a null character before each name.
    // The length must be given, as the text would otherwise end at its first null: 1 + 7 + 1 + 8
    // makes 17.
    m_services.chosen = Vantrel::Text::FromUtf8(dataDir() + "/Exports") + std::wstring(L"\0bad.csv\0good.csv", 17);
    m_test.importCsvRun();
    // The bad file comes first and must not keep the good one from being imported.
    ASSERT_EQ(m_test.runs().size(), 1u);
    EXPECT_EQ(m_test.currentRun(), m_test.runs()[0]);
    EXPECT_EQ(m_test.currentRun()->isSelected(), 1);
    EXPECT_EQ(m_services.imports, 1);
    EXPECT_EQ(host.refreshes, 1);
    // Cancelled: nothing at all.
    m_services.chosen.clear();
    m_test.importCsvRun();
    EXPECT_EQ(host.refreshes, 1);
}

TEST_F(RunImportTest, AStoredRunComesWithItsSamplesAndCoefficients) {
    std::filesystem::create_directories(dataDir() + "/Runs");
    const KvRunPtr stored = makeRun();
    stored->samples().push_back(MakeSample(StreamMessage{.m_sn = 4, .m_ts = 40}));
    stored->coefficients().push_back(CreateCoefficientByClassName(L"KvRunNoCoefficient"));
    stored->setRunNo(12);
    const std::wstring data = Vantrel::Text::FromUtf8(dataDir() + "/Runs/T_12.vntrundata");
    const std::wstring coefficients = Vantrel::Text::FromUtf8(dataDir() + "/Runs/T_12.vntcoefs");
    {
        const SmartCountedPtr<NimbralOSFileForWriting> out(new NimbralOSXPFileForWriting(data, false, false));
        ASSERT_TRUE(stored->writeBinary(out));
        const SmartCountedPtr<NimbralOSFileForWriting> coefs(new NimbralOSXPFileForWriting(coefficients, false, false));
        // The coefficient file is UTF-16 with its mark, and the run's own XML needs the enclosing
        // Coefs element written around it.
        coefs->writeByteOrderMark();
        coefs->writeWide(L"<Coefs>");
        ASSERT_TRUE(stored->writeXml(coefs));
        coefs->writeWide(L"</Coefs>");
    }
    m_test.importRunFiles(data, coefficients);
    const KvRunPtr run = m_test.currentRun();
    ASSERT_TRUE(run);
    ASSERT_EQ(run->samples().size(), 1u);
    EXPECT_EQ(*run->samples()[0], *stored->samples()[0]);
    ASSERT_EQ(run->coefficients().size(), 1u);
    EXPECT_NE(run->runDate(), 0);
    // Without the coefficient file the run still comes; without its data file nothing does.
    m_test.importRunFiles(data, coefficients + L".gone");
    // The import makes a new run object each time, so a different pointer shows that the second
    // import really took place.
    EXPECT_NE(m_test.currentRun(), run);
    EXPECT_FALSE(m_test.currentRun()->coefficients().empty()) << "its results are computed afresh";
    const KvRunPtr last = m_test.currentRun();
    m_test.importRunFiles(data + L".gone", coefficients);
    m_test.importRunFiles(L"", coefficients);
    // Neither a missing data file nor an empty path may disturb the current run, even with a
    // coefficient file at hand.
    EXPECT_EQ(m_test.currentRun(), last);
}

// Exported and read back: the same samples to the display resolution.
TEST_F(RunImportTest, AnExportedRunImportsBack) {
    gKvTestPtr = KvTestPtr(new KvTest);
    for (const char* ini : {"", "[MassChannel]\nEnabled=1\n", "[Hardware]\nTTLExtEnable=1\n"}) {
        SCOPED_TRACE(ini);
        // The loop variable hides the fixture's method of the same name, hence the explicit this.
        this->ini(ini);
        m_test.steps() = {MakeStep(L"Data"), MakeStep(L"Sample")};
        std::vector<StreamMessagePtr> samples;
        for (std::int32_t i = 0; i < 4; ++i) {
            const float x = 1.25f * static_cast<float>(i);
            samples.push_back(MakeSample(StreamMessage{.m_sn = i + 1,
                                                       .m_ts = 5000 + 250 * i,
                                                       .m_wl = 10 + x,
                                                       .m_l = 9 + x,
                                                       .m_wd = 2 + x,
                                                       .m_d = 1 + x,
                                                       .m_v = 60,
                                                       .m_e1 = 0.5f * x,
                                                       .m_e2 = 3,
                                                       .m_s = i,
                                                       .m_cc = 1,
                                                       .m_fd = 1 + x}));
        }
        // A finished run's samples are tidied (a join copy at each new step) before they are exported.
        m_test.tidyRunSamples(ZendalDataGuid(L"round"), samples, false);
        const std::wstring path = Vantrel::Text::FromUtf8(dataDir() + "/Exports/round.csv");
        {
            const SmartCountedPtr<NimbralOSFileForWriting> out(new NimbralOSXPFileForWriting(path, false, false));
            m_test.writeRawData(out, samples);
        }
        ASSERT_TRUE(m_test.importRunFromCsv(path));
        const std::vector<StreamMessagePtr>& back = m_test.currentRun()->samples();
        ASSERT_EQ(back.size(), samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const StreamMessage& a = *samples[i];
            const StreamMessage& b = *back[i];
            EXPECT_EQ(b.m_sn, a.m_sn);
            // The export counts time from the first sample, so 5000 and 5250 come back as 0 and
            // 250.
            EXPECT_EQ(b.m_ts, a.m_ts - 5000);
            EXPECT_EQ(b.m_s, a.m_s);
            // Rounding to the shown decimals moves a value by at most half a step, 0.005 for the
            // first two and 0.0005 for the others. Only the first entry names std::tuple; it fixes
            // the element type for the plain braces after it. The m_e2 value set above is not
            // compared.
            for (const auto& [read, written, resolution] :
                 {std::tuple{b.m_wl, a.m_wl, 0.01f}, {b.m_l, a.m_l, 0.01f}, {b.m_wd, a.m_wd, 0.001f},
                  {b.m_d, a.m_d, 0.001f}, {b.m_e1, a.m_e1, 0.001f}, {b.m_fd, a.m_fd, 0.001f}, {b.m_v, a.m_v, 0.001f}})
                EXPECT_NEAR(read, written, resolution / 2);
        }
    }
}

// A finished run's data step has joined its steps (a copy of each step's last sample opens the next)
// before the post-test export writes it, so its file holds the joins and comes back as it was. A file
// without them (a run stopped with an error or saved at a pause, whose samples stay as recorded) gains
// exactly those joins, as its results are computed as a finished run's are; after that a round trip
// changes nothing.
TEST_F(RunImportTest, ARoundTripAddsNoSampleBeyondTheJoinsOfAFinishedRun) {
    gKvTestPtr = KvTestPtr(new KvTest);
    // Three steps of two samples, each value exact at the file's resolution.
    std::vector<StreamMessagePtr> recorded;
    // The steps run 1, 1, 2, 2, 3, 3. Quarters fit into two decimals, the times start at 0 and
    // m_mv is already the 2 that the parser sets, so the samples can be compared for exact
    // equality after the trip.
    for (std::int32_t i = 0; i < 6; ++i) {
        const float x = 0.25f * static_cast<float>(i);
        recorded.push_back(MakeSample(StreamMessage{.m_mv = 2,
                                                    .m_sn = 1 + i / 2,
                                                    .m_ts = 250 * i,
                                                    .m_wl = 10 + x,
                                                    .m_l = 9 + x,
                                                    .m_wd = 2 + x,
                                                    .m_d = 1 + x,
                                                    .m_v = 60,
                                                    .m_e1 = x,
                                                    .m_s = i % 2,
                                                    .m_cc = 1,
                                                    .m_fd = 1 + x}));
    }
    // The copy has its own list, so the joins added to it leave the recorded list at six samples.
    std::vector<StreamMessagePtr> finished = recorded;
    m_test.tidyRunSamples(ZendalDataGuid(L"finished"), finished, false);
    // Three steps have two changes between them, so two copies are added and the list grows from
    // six samples to eight.
    ASSERT_EQ(finished.size(), recorded.size() + 2);
    // A failed size check leaves only this lambda, which is enough to keep the loop from reading
    // past the shorter list.
    const auto expectFinished = [&finished](const std::vector<StreamMessagePtr>& back) {
        ASSERT_EQ(back.size(), finished.size());
        for (std::size_t i = 0; i < back.size(); ++i)
            EXPECT_EQ(*back[i], *finished[i]) << "sample " << i;
    };
    const std::pair<const char*, const std::vector<StreamMessagePtr>*> cases[] = {
        {"a finished run, joined by its data step", &finished},
        {"a run stopped before its data step", &recorded},
    };
    for (const auto& [name, exportedRun] : cases) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(import("first.csv", exportedBytes(*exportedRun)));
        // The next import replaces the current run, so its samples are copied out first.
        const std::vector<StreamMessagePtr> imported = m_test.currentRun()->samples();
        expectFinished(imported);
        // The second trip starts from samples that already hold their joins. They must be
        // recognised and not added again, or the list would grow with every trip.
        ASSERT_TRUE(import("second.csv", exportedBytes(imported)));
        expectFinished(m_test.currentRun()->samples());
    }
}

} // namespace
