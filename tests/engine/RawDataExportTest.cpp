/*
 * Exercises the raw data export from the request to the finished bytes. An export call leaves a
 * path and its own run in the shared export parameters and queues a request, and the tests then
 * play the worker by writing those samples through a file object. The fixture's three samples give
 * short texts that can be compared in full, while a generated set is compared with rows assembled
 * cell by cell as a reference. Samples whose m_cc is 0 are left out of the expected rows. Further
 * tests cover refused exports and a process killed in the middle of its write.
 */
#include "DefaultDisplayFormatSource.h"
#include "MassChannelSetting.h"
#include "NimbralOSDataServices.h"
#include "NumberPrinting.h"
#include "RawDataRowBlocks.h"
#include "RunCurve.h"
#include "RunExportFiles.h"
#include "RunExportFixture.h"
#include "RunWorkers.h"
#include "SampleMaker.h"
#include "TtlExtensometerSetting.h"
#include "ZendalDisplayFormatManager.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

class RawDataExportTest : public RunExportTest {
protected:
    void SetUp() override {
        // The base set-up runs first and the installed services are remembered before they are
        // replaced, because afterwards installed() would no longer give the ones to restore.
        RunExportTest::SetUp();
        // The program's own file services: a probe discards its file.
        m_previousServices = &ZendalOSServices::installed();
        ZendalOSServices::install(&m_dataServices);
        m_run = makeRun();
        // The middle sample has m_cc 0, so the expected files hold only the rows for m_sn 1 and 2.
        // The second row's time is 2.5000, from (3500 - 1000) / 1000.
        for (const StreamMessage& sample : {
                 StreamMessage{.m_sn = 1, .m_ts = 1000, .m_wl = 10, .m_l = 9.5f, .m_wd = 1, .m_d = 0.5f, .m_v = 60,
                               .m_e1 = 0.25f, .m_e2 = 2, .m_s = 0, .m_cc = 1, .m_fd = 0.5f},
                 StreamMessage{.m_sn = 1, .m_ts = 2000, .m_cc = 0},
                 StreamMessage{.m_sn = 2, .m_ts = 3500, .m_wl = -4, .m_l = -4.5f, .m_wd = 2, .m_d = 1.5f, .m_v = 120,
                               .m_e1 = 0.75f, .m_e2 = 3, .m_s = 8, .m_cc = 1, .m_fd = 1.5f}})
            m_run->samples().push_back(MakeSample(sample));
    }
    // Exported as the worker does it, from what the export handed over.
    std::wstring exportAndWrite(bool overwrite, bool numbered, std::int32_t number, const char* file) {
        // The old bytes are read before the export call, so that the check after it can tell
        // whether the call alone already touched the file.
        const std::string before = readDataFile(file);
        m_test.exportRawData(overwrite, numbered, m_run, number);
        RunWorkers::ExportParameters& handed = RunWorkers::sharedExportParameters();
        EXPECT_EQ(handed.path, Vantrel::Text::FromUtf8(dataDir() + "/" + file));
        // Until the worker has written the new export whole, the previous one stays.
        EXPECT_TRUE(readDataFile(file) == before);
        {
            // The inner scope releases the writer before the file is read back. The test with the
            // killed process expects the old content even after a flush, so the new content can
            // only be counted on once the writer is gone.
            const SmartCountedPtr<NimbralOSFileForWriting> out(new NimbralOSXPFileForWriting(handed.path, false, false));
            m_test.writeRawData(out, handed.run->samples());
        }
        // This is a reference to the shared parameters, so the assignment empties them and drops
        // the handed-over run before the next export. The list of requests is not cleared.
        handed = {};
        return exported(file);
    }

    void TearDown() override {
        // m_dataServices dies with the fixture, so the earlier services go back in before that
        // happens, or the installed pointer would be left pointing at a destroyed object.
        ZendalOSServices::install(m_previousServices);
        RunExportTest::TearDown();
    }

    KvRunPtr m_run;
    NimbralOSDataServices m_dataServices;
    ZendalOSServices* m_previousServices = nullptr;
    RunWorkers m_workers;
    // Declared after m_workers because it takes that object's address. Members are destroyed in
    // reverse order, so this scope ends while the workers still exist.
    ZendalInstanceSeam<RunWorkers>::Scoped m_useWorkers{&m_workers};
};

// Each measured quantity takes two cells, the value and its unit, and the unit's heading is empty,
// hence the doubled tabs. The text stops after xtm because an optional pair may follow there.
const std::wstring kHeader = L"step\ttime\traw load\t\tload\t\traw distance\t\tdistance\t\txtm\t\t";
// A row is split in the same place as the header: this part ends after the unit of m_e1, and the
// tail starts with m_fd. An optional pair goes between the two.
const std::wstring kRow1 = L"1\t0.0000\t10.00\tN\t9.50\tN\t1.000\tmm\t0.500\tmm\t0.250\tmm\t";
const std::wstring kRow2 = L"2\t2.5000\t-4.00\tN\t-4.50\tN\t2.000\tmm\t1.500\tmm\t0.750\tmm\t";
// Negation changes only the two load cells; distances and the tail stay as they are.
const std::wstring kNegatedRow1 = L"1\t0.0000\t-10.00\tN\t-9.50\tN\t1.000\tmm\t0.500\tmm\t0.250\tmm\t";
const std::wstring kNegatedRow2 = L"2\t2.5000\t4.00\tN\t4.50\tN\t2.000\tmm\t1.500\tmm\t0.750\tmm\t";
const std::wstring kTail1 = L"0.500\tmm\t60.000\tmm\t0";
const std::wstring kTail2 = L"1.500\tmm\t120.000\tmm\t8";

// The plain header and its rows have 17 cells: step, time, seven pairs and the status. An optional
// pair makes that 19, and a sample step adds four more for stress and strain, giving 23.
TEST_F(RawDataExportTest, RowsOfWrittenSamplesUnderAHeaderOfAsManyCells) {
    struct Case {
        const char* name;
        const char* ini;
        bool sampleStep;
        bool negated;
        std::wstring expected;
    };
    // Here both values come out empty and only their unit texts appear. The first tab closes the
    // status cell, which has no tab of its own in the tail.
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
        // writeRawData is given no flag for stress and strain, so the steps decide. The list is
        // assigned anew for each case, which removes the Sample step of the case before.
        m_test.steps() = {MakeStep(L"Data")};
        if (c.sampleStep)
            m_test.steps().push_back(MakeStep(L"Sample"));
        // All cases write to the same name, so from the second one on the helper also checks that
        // the previous case's file survives the export call.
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
    // A copy, so the later calls in this test cannot change what is checked here through the
    // shared parameters.
    const RunWorkers::ExportParameters handed = RunWorkers::sharedExportParameters();
    ASSERT_TRUE(handed.run);
    EXPECT_NE(handed.run.get(), m_run.get());
    EXPECT_EQ(handed.run->samples(), m_run->samples());
    EXPECT_EQ(handed.label, L"Exporting");
    // Two requests come from the helper calls above and one from the direct call, so index 2 is
    // the latest.
    ASSERT_EQ(m_workers.requests().size(), 3u);
    EXPECT_EQ(m_workers.requests()[2].kind, RunWorkers::Kind::RawDataExport);
    // No run: nothing. A file that cannot be made: the message and no hand-over.
    m_test.exportRawData(true, false, {}, 0);
    EXPECT_EQ(m_workers.requests().size(), 3u);
    // With a plain file where the folder was, nothing can be created below that path, which forces
    // the failure to make a file.
    std::filesystem::remove_all(dataDir() + "/Exports");
    writeDataFile("Exports", "a file where the folder should be");
    m_test.exportRawData(true, false, m_run, 0);
    EXPECT_EQ(m_workers.requests().size(), 3u);
    // The comparison covers the whole list of messages, so it also shows that the call without a
    // run posted nothing.
    EXPECT_EQ(m_messages.posted, std::vector<std::wstring>{L"PermanentError|No file|"});
    // A missing file or sample is the counted pointer's error.
    EXPECT_THROW(m_test.writeRawDataRows({}, m_run->samples()[0], 0, false, nullptr), BaseException);
}

TEST_F(RawDataExportTest, AnExportKilledDuringItsWriteLeavesThePreviousExportWhole) {
    const char* const file = "Exports/T_RawData.csv";
    const std::string previous = "\xFF\xFE" "the previous export";
    writeDataFile(file, previous);
    // The child works on its own copy of the memory, so its hand-over and request do not show up
    // in the parent. Only the files on disk are shared.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The export and the worker's write, killed before the write ends.
        m_test.exportRawData(true, false, m_run, 0);
        const RunWorkers::ExportParameters& handed = RunWorkers::sharedExportParameters();
        const SmartCountedPtr<NimbralOSFileForWriting> out(new NimbralOSXPFileForWriting(handed.path, false, false));
        m_test.writeRawData(out, handed.run->samples());
        // The flush pushes the data out before the kill, so the unchanged old file is not merely
        // the result of text still waiting in a buffer. SIGKILL cannot be caught, so no destructor
        // runs and the child never goes on into the rest of the test.
        out->flush();
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Confirms that the child really ended by the kill. A child that exited or crashed earlier
    // would make the check of the old file meaningless.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_TRUE(readDataFile(file) == previous);
    // Finished, the new export replaces it whole.
    EXPECT_EQ(exportAndWrite(true, false, 0, file).substr(0, 5), L"step\t");
}

TEST_F(RawDataExportTest, ARunWithoutASampleToWriteIsRefused) {
    const char* const file = "Exports/T_RawData.csv";
    writeDataFile(file, "the previous export");
    // Covers both ways of having nothing to write: an empty list, and a list whose only sample has
    // m_cc 0. Each must be refused before any request is queued or the old file is touched.
    for (const std::vector<StreamMessagePtr>& samples :
         {std::vector<StreamMessagePtr>{}, std::vector<StreamMessagePtr>{MakeSample({.m_sn = 1, .m_cc = 0})}}) {
        // Emptied in each round, because the check below expects exactly one message.
        m_messages.posted.clear();
        m_run->samples() = samples;
        m_test.exportRawData(true, false, m_run, 0);
        EXPECT_TRUE(m_workers.requests().empty());
        EXPECT_EQ(m_messages.posted, std::vector<std::wstring>{L"PermanentError|No data|"});
        EXPECT_EQ(readDataFile(file), "the previous export");
    }
}

// Bytes in memory, wide text as UTF-16LE, as the real file writes them.
class BytesFile : public NimbralOSFileForWriting {
public:
    // Only calls made here are counted. Text passed to writeWide adds bytes but leaves the counter
    // alone, so the counter measures the block writes.
    bool writeBytes(const void* data, int count) override {
        bytes.append(static_cast<const char*>(data), static_cast<std::size_t>(count));
        ++writes;
        return true;
    }
    int writes = 0;
    void writeWide(const std::wstring& text) override { bytes += Vantrel::Text::ToUtf16LeBytes(text); }
    void writeWideLineEnd() override { writeWide(L"\r\n"); }
    bool isGood() const override { return true; }
    std::string bytes;
};

// The row as it was first written: every cell through the wide formatter and the escaping, the row out
// as wide text. The rows built in bulk must give the same bytes.
std::wstring LiteralRawRow(const StreamMessage& s, std::int32_t startTime, bool withStressStrain) {
    using RunExportFiles::AppendEscaped;
    RunExportServices& services = RunExportServices::current();
    const ZendalDisplayFormatManager& formats = ZendalDisplayFormatManager::instance();
    const PreparedQuantityFormat load = formats.prepareLoad();
    const PreparedQuantityFormat distance = formats.prepareDistance();
    const PreparedQuantityFormat rate = formats.prepareRate();
    const std::wstring loadUnit = services.unitTextForFieldKind(1), distanceUnit = services.unitTextForFieldKind(2);
    // The factor is applied to the raw load and the load only. The stress further down is computed
    // from m_l as it stands.
    const double sign = RunExportFiles::LoadSignFactor();
    std::wstring row;
    // Escapes the text and closes the cell with a tab. The step, time and status are appended
    // directly, without escaping.
    const auto cell = [&row](const std::wstring& text) {
        AppendEscaped(row, text);
        row += L'\t';
    };
    const auto pair = [&cell](const std::wstring& value, const std::wstring& unit) {
        cell(value);
        cell(unit);
    };
    Vantrel::Units::AppendInt(row, s.m_sn);
    row += L'\t';
    // The counter may wrap, and subtracting as unsigned keeps the difference right modulo 2^32
    // where signed subtraction could overflow. With a start of 2147483647 and a sample at
    // -2147483648 the elapsed time is 1.
    const std::int32_t elapsed =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(s.m_ts) - static_cast<std::uint32_t>(startTime));
    Vantrel::Units::AppendFixed(row, elapsed / 1000.0, 6, 4);
    row += L'\t';
    pair(load.format(s.m_wl * sign), loadUnit);
    pair(load.format(s.m_l * sign), loadUnit);
    pair(distance.format(s.m_wd), distanceUnit);
    pair(distance.format(s.m_d), distanceUnit);
    pair(distance.format(s.m_e1), distanceUnit);
    // At most one optional pair is written. With both settings enabled the mass channel wins, and
    // with neither the row goes straight on to m_fd.
    if (IsMassChannelEnabled())
        pair(formats.formatMass(s.m_e2), services.unitTextForFieldKind(35));
    else if (IsTtlExtensometerEnabled())
        pair(distance.format(s.m_e2), distanceUnit);
    pair(distance.format(s.m_fd), distanceUnit);
    // The velocity is formatted as a rate but carries the plain distance unit.
    pair(rate.format(s.m_v), distanceUnit);
    // No tab follows, since this is the last cell of a plain row. The stress and strain part adds
    // the separator itself.
    Vantrel::Units::AppendInt(row, s.m_s);
    if (withStressStrain) {
        row += L'\t';
        pair(formats.formatStress(LoadToStress(s.m_l, {}), {}, -1), services.unitTextForFieldKind(4));
        // The strain is written out by hand because pair() would put a tab after the unit, and the
        // row must end without one.
        AppendEscaped(row, formats.formatStrain(DistanceToStrain(s.m_fd, {}), {}, -1));
        row += L'\t';
        AppendEscaped(row, services.unitTextForFieldKind(5));
    }
    return row + L"\r\n";
}

// Unit texts that must be escaped and widened: XML specials, a sign outside ASCII, one beyond 16 bits.
class UnusualUnitServices : public FixedExportServices {
public:
    std::wstring unitLabelForKind(std::int32_t kind) override {
        switch (kind) {
        case 1: return L"N<&>";
        case 2: return L"\u00B5m'\"";
        case 4: return L"N/mm\u00B2";
        // This character needs a surrogate pair in UTF-16, so one character becomes four bytes in
        // the file.
        case 5: return L"\U0001D700";
        default: return L"g";
        }
    }
};

// Samples over every sign and size a run meets: zero and near-zero values that print as "-0.00",
// halfway cases, large and tiny values, counters wrapping, and what is not a number.
std::vector<StreamMessagePtr> GeneratedSamples() {
    // 0.125 is exact in binary and so a true tie at two decimals, while 3.4e38 lies just below the
    // largest float.
    const float special[] = {0.0f, -0.0f, 0.004f, -0.004f, 0.005f, -0.0049f, 0.0005f, -0.0005f, 1.0f, -1.0f,
                             2.675f, -2.675f, 0.125f, 99.995f, -99.995f, 1e-7f, -1e-7f, 123456.78f, -9.9999e6f,
                             3.4e38f, -3.4e38f, 1e12f, std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    std::vector<StreamMessagePtr> samples;
    // The fixed seed makes every call return samples with the same values, so a failure can be
    // repeated. The unsigned arithmetic wraps modulo 2^32 by definition.
    std::uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state;
    };
    // About one draw in three picks a special value. Otherwise a factor from -1 to 1 is scaled by
    // a power of ten from -4 to 4: draws giving 8 and 150000 make 0.5 * 10000 = 5000.
    const auto value = [&](int i) {
        if (next() % 3 == 0)
            return special[next() % std::size(special)];
        const float magnitude = std::pow(10.0f, static_cast<float>(next() % 9) - 4.0f);
        return (static_cast<float>(next() % 200001) / 100000.0f - 1.0f) * magnitude + 0.0f * static_cast<float>(i);
    };
    for (int i = 0; i < 600; ++i) {
        // Braced initialisers are evaluated from left to right, so the order of the fields fixes
        // which draw each one gets. Times cover the whole 32-bit range, and about one sample in
        // seven gets m_cc 0.
        StreamMessage s{.m_sn = static_cast<std::int32_t>(next() % 40) - 3,
                        .m_ts = static_cast<std::int32_t>(next()),
                        .m_wl = value(i), .m_l = value(i), .m_wd = value(i), .m_d = value(i), .m_v = value(i),
                        .m_e1 = value(i), .m_e2 = value(i), .m_s = static_cast<std::int32_t>(next() % 300) - 20,
                        .m_cc = static_cast<std::int32_t>(next() % 7), .m_fd = value(i)};
        // The first sample is always a written one, so its time, which the tests use as the start,
        // is also that of the first row.
        if (i == 0)
            s.m_cc = 1;
        samples.push_back(MakeSample(s));
    }
    return samples;
}

TEST_F(RawDataExportTest, RowsBuiltInBulkAreTheLiteralRowsForEverySetting) {
    using Settings = std::vector<std::pair<const wchar_t*, const wchar_t*>>;
    struct Case {
        const char* name;
        Settings display;
        const char* ini = "";
        bool negated = false;
        bool sampleStep = false;
        bool unusualUnits = false;
    };
    const std::vector<Case> cases{
        {"defaults", {}},
        {"comma, loads negated", {{L"CommaRadix", L"Yes"}}, "", true},
        {"inches and pounds, coarse and odd resolutions",
         {{L"DistanceFlag", L"Distin"}, {L"LoadFlag", L"LoadLBF"}, {L"FormatDistance", L"1"},
          {L"FormatLoad", L"0.0005"}}},
        {"centimetres, fine resolution, rate per second",
         {{L"DistanceFlag", L"Distcm"}, {L"FormatDistance", L"0.000001"}, {L"FormatLoad", L"0,1"},
          {L"RateFlag", L"RateSeconds"}}},
        {"engineering notation for the velocity",
         {{L"Notation", L"NotationEngineering"}, {L"MinEngineeringThreshold", L"0.01"},
          {L"MaxEngineeringThreshold", L"100"}, {L"CommaRadix", L"Yes"}}},
        {"engineering notation without an upper threshold",
         {{L"Notation", L"NotationEngineering"}, {L"MaxEngineeringThreshold", L""}}},
        {"units the table lacks", {{L"DistanceFlag", L"DistFurlong"}, {L"LoadFlag", L"LoadStone"}}},
        {"mass channel, sample step, unusual unit texts", {{L"FormatMass", L"0.001"}}, "[MassChannel]\nEnabled=1\n",
         false, true, true},
        {"TTL extensometer, sample step", {{L"FormatDistance", L"0.01"}}, "[Hardware]\nTTLExtEnable=1\n", true,
         true},
    };
    const std::vector<StreamMessagePtr> samples = GeneratedSamples();
    gKvTestPtr = KvTestPtr(new KvTest);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DefaultDisplayFormatSource display;
        for (const auto& [key, text] : c.display)
            display.setItemText(ZendalDataGuid(key), text);
        // The scope is declared after the source it points to and so ends before it. Both are
        // built anew for each case, which keeps settings from leaking into the next.
        const ZendalInstanceSeam<DisplayFormatSource>::Scoped useDisplay(&display);
        UnusualUnitServices unusual;
        // Filled only for the case with unusual units; otherwise the fixture's services stay in
        // use. The services object is declared first so that it outlives the scope.
        std::optional<ZendalInstanceSeam<RunExportServices>::Scoped> useUnusual;
        if (c.unusualUnits)
            useUnusual.emplace(&unusual);
        ini(c.ini);
        exportLoadsNegated(c.negated);
        m_test.steps() = {MakeStep(L"Data")};
        if (c.sampleStep)
            m_test.steps().push_back(MakeStep(L"Sample"));

        const std::int32_t start = samples.front()->m_ts;
        std::wstring literal;
        for (const StreamMessagePtr& sample : samples)
            if (sample->m_cc != 0)
                literal += LiteralRawRow(*sample, start, c.sampleStep);
        const std::string expected = Vantrel::Text::ToUtf16LeBytes(literal);
        // Guards against a comparison of nearly empty texts that would match without proving
        // anything.
        ASSERT_GT(expected.size(), 40000u);

        // The whole file at once, and row by row as the worker writes it.
        const SmartCountedPtr<BytesFile> whole = MakeCounted<BytesFile>();
        m_test.writeRawData(whole, samples);
        // Finds the first line end in UTF-16LE. The length is given because the pattern contains
        // zero bytes, at which a plain C string would stop. The header before it is not compared
        // here.
        const std::size_t headerEnd = whole->bytes.find(std::string("\r\0\n\0", 4));
        ASSERT_NE(headerEnd, std::string::npos);
        EXPECT_TRUE(whole->bytes.substr(headerEnd + 4) == expected);
        const SmartCountedPtr<BytesFile> rows = MakeCounted<BytesFile>();
        for (const StreamMessagePtr& sample : samples)
            if (sample->m_cc != 0)
                m_test.writeRawDataRows(rows, sample, start, c.sampleStep, nullptr);
        EXPECT_TRUE(rows->bytes == expected);
    }
}

// A long run goes out in a few large writes, the same bytes as line by line, and the progress moves on
// with every sample, written or not.
TEST_F(RawDataExportTest, ALongRunIsWrittenInLargeBlocksOfTheSameBytes) {
    std::vector<StreamMessagePtr> samples;
    // Each pass adds the same 600 samples, so the loop ends after 34 passes with 20400.
    while (samples.size() < 20000)
        for (const StreamMessagePtr& sample : GeneratedSamples())
            samples.push_back(sample);
    const std::int32_t start = samples.front()->m_ts;
    const SmartCountedPtr<BytesFile> rows = MakeCounted<BytesFile>();
    // Writing one sample per call gives the reference bytes for the block writer below.
    for (const StreamMessagePtr& sample : samples)
        if (sample->m_cc != 0)
            m_test.writeRawDataRows(rows, sample, start, false, nullptr);

    const SmartCountedPtr<BytesFile> blocks = MakeCounted<BytesFile>();
    std::size_t calls = 0;
    WriteRawDataRowBlocks(blocks, samples, start, false, [&calls] { ++calls; });
    EXPECT_EQ(calls, samples.size());
    ASSERT_GT(blocks->bytes.size(), 1000000u);
    EXPECT_TRUE(blocks->bytes == rows->bytes);
    EXPECT_GT(blocks->writes, 1);
    // Allows one write per full 100000 bytes and one for the remainder: 3500000 bytes may take at
    // most 36 writes.
    EXPECT_LE(static_cast<std::size_t>(blocks->writes), blocks->bytes.size() / 100000 + 1);
}

} // namespace
