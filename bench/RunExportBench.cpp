// The run exports and the text import beside plain peers on the same numbers in the same run: the raw
// export beside a plain buffered writer of the same rows ({fmt} into one narrow line, widened straight
// into the file's bytes), the import beside std::from_chars over the same fields,
// and the results export of 1,000 runs of 50 columns beside {fmt} writing the same cells.
#include "KvTest.h"
#include "NimbralOSMain.h"
#include "NimbralOSXPFileForReading.h"
#include "NumberPrinting.h"
#include "OSMainAccess.h"
#include "SampleMaker.h"
#include "WideTextFormat.h"
#include "ZendiTextConversion.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <fmt/xchar.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSamples = 20000;

// Files in memory as UTF-16LE bytes, the way the real file turns wide text into bytes. A file made on
// given storage writes into it from its start, keeping its pages: a real file's writes land in pages
// the system already has, and neither side should pay for fresh ones inside the timing.
class MemoryFile : public NimbralOSFileForWriting {
public:
    MemoryFile() : bytes(m_own) {}
    explicit MemoryFile(std::string& storage) : bytes(storage) { bytes.clear(); }
    bool writeBytes(const void* data, int count) override {
        bytes.append(static_cast<const char*>(data), static_cast<std::size_t>(count));
        return true;
    }
    void writeWide(const std::wstring& text) override { bytes += Vantrel::Text::ToUtf16LeBytes(text); }
    void writeWideEscaped(const std::wstring& text) override { writeWide(text); }
    void writeWideLineEnd() override { writeWide(L"\r\n"); }
    std::int64_t size() override { return static_cast<std::int64_t>(bytes.size()); }
    bool isGood() const override { return true; }
    bool flush() override { return true; }

private:
    std::string m_own;

public:
    std::string& bytes;
};

class BenchOSMain : public NimbralOSMain {
public:
    ZendalDataGuid newGuid() override { return ZendalDataGuid(FormatWideText(L"GUID-%d", ++m_made)); }
    SmartCountedPtr<NimbralOSFileForReading> newFileForReading(const std::wstring& path, bool, bool) override {
        return SmartCountedPtr<NimbralOSFileForReading>(new NimbralOSXPFileForReading(path, false, false));
    }
    SmartCountedPtr<NimbralOSFileForWriting> newFileForWriting(const std::wstring&, bool, bool) override {
        last = SmartCountedPtr<MemoryFile>(new MemoryFile);
        return last;
    }
    SmartCountedPtr<MemoryFile> last;

private:
    int m_made = 0;
};

struct Setup {
    Setup() {
        static const std::string folder = [] {
            std::string made = (std::filesystem::temp_directory_path() / "vantrel-bench-export-XXXXXX").string();
            if (!mkdtemp(made.data()))
                std::abort();
            setenv("VANTREL_DATA_DIR", made.c_str(), 1);
            return made;
        }();
        dataDir = folder;
    }
    std::string dataDir;
    SmartCountedPtr<BenchOSMain> osMain{new BenchOSMain};
    OSMainAccess::Scoped use{osMain};
};

std::vector<StreamMessagePtr> Samples() {
    std::vector<StreamMessagePtr> samples;
    for (int i = 0; i < kSamples; ++i) {
        const float x = 0.013f * static_cast<float>(i);
        samples.push_back(MakeSample(StreamMessage{.m_sn = 1 + i / 5000,
                                                   .m_ts = 10 * i,
                                                   .m_wl = 100 * x + 0.5f,
                                                   .m_l = 100 * x,
                                                   .m_wd = 10 + x,
                                                   .m_d = x,
                                                   .m_v = 60,
                                                   .m_e1 = 0.1f * x,
                                                   .m_s = i % 3,
                                                   .m_cc = 1,
                                                   .m_fd = x}));
    }
    return samples;
}

// A plain buffered writer: {fmt} writes each row's fields with the same decimals and units as ASCII into
// one line buffer, which is widened to UTF-16LE straight into the file's bytes.
void FmtRawRows(const std::vector<StreamMessagePtr>& samples, std::string& bytes) {
    bytes = "\xFF\xFE";
    fmt::memory_buffer line;
    for (const StreamMessagePtr& sample : samples) {
        const StreamMessage& s = *sample;
        line.clear();
        fmt::format_to(std::back_inserter(line),
                       "{}\t{:6.4f}\t{:.2f}\tN\t{:.2f}\tN\t{:.3f}\tmm\t{:.3f}\tmm\t{:.3f}\tmm\t{:.3f}\tmm\t{:.3f}\tmm\t{}\r\n",
                       s.m_sn, (s.m_ts - samples.front()->m_ts) / 1000.0, s.m_wl, s.m_l, s.m_wd, s.m_d, s.m_e1,
                       s.m_fd, s.m_v, s.m_s);
        const std::size_t at = bytes.size();
        bytes.resize(at + 2 * line.size());
        char* const out = bytes.data() + at;
        for (std::size_t i = 0; i < line.size(); ++i)
            out[2 * i] = line.data()[i];
    }
}

// The rows of two UTF-16LE exports that differ, the first file's first line (its header) left out.
std::size_t DifferingRows(const std::string& withHeader, const std::string& rows) {
    const std::string lineEnd("\r\0\n\0", 4);
    std::size_t a = withHeader.find(lineEnd) + lineEnd.size();
    std::size_t b = 2;
    std::size_t differing = 0;
    while (a < withHeader.size() && b < rows.size()) {
        const std::size_t aEnd = withHeader.find(lineEnd, a);
        const std::size_t bEnd = rows.find(lineEnd, b);
        if (aEnd == std::string::npos || bEnd == std::string::npos)
            break;
        if (withHeader.compare(a, aEnd - a, rows, b, bEnd - b) != 0)
            ++differing;
        a = aEnd + lineEnd.size();
        b = bEnd + lineEnd.size();
    }
    return differing;
}

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_RawDataExport(benchmark::State& state) {
    const Setup setup;
    KvTest test;
    const std::vector<StreamMessagePtr> samples = Samples();
    std::string oursStorage;
    std::string peerStorage;
    // Once untimed, so that both sides write into pages they already have.
    test.writeRawData(SmartCountedPtr<MemoryFile>(new MemoryFile(oursStorage)), samples);
    FmtRawRows(samples, peerStorage);
    // Both write the same rows (ours has the header line besides); a few differ in the last digit, where
    // ours rounds to the resolution first and {fmt} rounds the binary value.
    state.counters["rows_differing"] = static_cast<double>(DifferingRows(oursStorage, peerStorage));
    double ours = 0, peer = 0, oursBytes = 0, peerBytes = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        const SmartCountedPtr<MemoryFile> file(new MemoryFile(oursStorage));
        test.writeRawData(file, samples);
        ours += Seconds(start);
        oursBytes += static_cast<double>(file->bytes.size());
        start = Clock::now();
        FmtRawRows(samples, peerStorage);
        peer += Seconds(start);
        peerBytes += static_cast<double>(peerStorage.size());
    }
    // The last export: the header and a row for every sample, the rows those of the plain writer but
    // for a last digit here and there.
    const std::size_t lineEnds = [&] {
        std::size_t count = 0;
        const std::string lineEnd("\r\0\n\0", 4);
        for (std::size_t at = oursStorage.find(lineEnd); at != std::string::npos; at = oursStorage.find(lineEnd, at + 4))
            count += at % 2 == 0 ? 1 : 0;
        return count;
    }();
    if (lineEnds != samples.size() + 1 || DifferingRows(oursStorage, peerStorage) > samples.size() / 1000)
        state.SkipWithError("the raw export does not hold the samples' rows");
    state.counters["ours_MB_per_s"] = oursBytes / ours / 1e6;
    state.counters["plain_MB_per_s"] = peerBytes / peer / 1e6;
    // Time per byte, as the two rows may differ in length.
    state.counters["ratio"] = (ours / oursBytes) / (peer / peerBytes);
}
BENCHMARK(BM_RawDataExport)->Unit(benchmark::kMillisecond)->Iterations(5);

// from_chars over the same fields: split at tabs, numbers read, units compared with "N" and "mm".
std::size_t FromCharsFields(const std::string& utf8) {
    std::size_t read = 0;
    const char* p = utf8.data();
    const char* const end = p + utf8.size();
    while (p < end) {
        const char* field = p;
        while (p < end && *p != '\t' && *p != '\r' && *p != '\n')
            ++p;
        float value = 0;
        if (std::from_chars(field, p, value).ec == std::errc())
            ++read;
        else if ((p - field == 1 && *field == 'N') || (p - field == 2 && field[0] == 'm' && field[1] == 'm'))
            ++read;
        while (p < end && (*p == '\t' || *p == '\r' || *p == '\n'))
            ++p;
    }
    return read;
}

void BM_TextImport(benchmark::State& state) {
    const Setup setup;
    KvTest test;
    const std::vector<StreamMessagePtr> samples = Samples();
    const SmartCountedPtr<MemoryFile> file(new MemoryFile);
    test.writeRawData(file, samples);
    const std::string path = setup.dataDir + "/import.csv";
    std::ofstream(path, std::ios::binary) << file->bytes;
    const std::string utf8 = Vantrel::Text::ToUtf8(Vantrel::Text::FromUtf16LeBytes(std::string_view(file->bytes).substr(2)));
    double ours = 0, peer = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        if (!test.importRunFromCsv(Vantrel::Text::FromUtf8(path))) {
            state.SkipWithError("import failed");
            break;
        }
        ours += Seconds(start);
        // Every row read into the run (which takes one more sample at each of the three step changes),
        // the last with the last sample's load.
        const KvRunPtr& imported = test.currentRun();
        if (!imported || imported->samples().size() < samples.size() || imported->samples().size() > samples.size() + 3 ||
            std::fabs(imported->samples().back()->m_l - samples.back()->m_l) > 0.005) {
            state.SkipWithError("the import did not read every row into its run");
            break;
        }
        test.runs().clear();
        start = Clock::now();
        // The peer reads the UTF-16 file too, so both pay the decoding.
        const std::string decoded =
            Vantrel::Text::ToUtf8(Vantrel::Text::FromUtf16LeBytes(std::string_view(file->bytes).substr(2)));
        const std::size_t fields = FromCharsFields(decoded);
        peer += Seconds(start);
        // Every row's 17 fields: step, time, nine readings and six units.
        if (fields < 17 * samples.size()) {
            state.SkipWithError("from_chars did not read every field");
            break;
        }
    }
    const double bytes = static_cast<double>(file->bytes.size()) * static_cast<double>(state.iterations());
    state.counters["ours_MB_per_s"] = bytes / ours / 1e6;
    state.counters["from_chars_MB_per_s"] = bytes / peer / 1e6;
    state.counters["ratio"] = ours / peer;
}
BENCHMARK(BM_TextImport)->Unit(benchmark::kMillisecond)->Iterations(5);

class BenchCoefficient : public KvCoefficient {
public:
    BenchCoefficient(const std::wstring& label, std::int32_t kind, double value) {
        setCoefficientId(label);
        setLabel(label);
        setValueHolder(MakeCounted<CoefficientField>(label, L"", 1));
        valueHolder()->setTextType(kind);
        valueHolder()->fromWideString(FormatWideText(L"%.4f", value));
    }
    std::wstring className() const override { return L"KvBench"; }
};

class NamedStep : public KvTestStep {
public:
    std::wstring className() const override { return L"KvDataStep"; }
};

// Null when the results file holds a header and a row for every run ending in the run's 50 values (to
// 0.01 at least) each with its unit, else what is wrong.
const char* ResultsFileError(const SmartCountedPtr<MemoryFile>& file, const KvTest& test) {
    if (!file || file->bytes.size() < 2)
        return "the results export wrote no file";
    const std::wstring text = Vantrel::Text::FromUtf16LeBytes(std::string_view(file->bytes).substr(2));
    std::vector<std::wstring> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find(L"\r\n", at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    const std::vector<KvRunPtr>& runs = test.runs();
    if (lines.size() != runs.size() + 1)
        return "the results export does not hold a header and a row for every run";
    for (std::size_t row = 0; row < runs.size(); ++row) {
        std::vector<std::wstring> fields;
        for (std::size_t at = 0; at <= lines[row + 1].size();) {
            const std::size_t end = std::min(lines[row + 1].find(L',', at), lines[row + 1].size());
            fields.push_back(lines[row + 1].substr(at, end - at));
            at = end + 1;
        }
        const std::vector<KvCoefficientPtr>& results = runs[row]->coefficients();
        if (fields.size() < 2 * results.size())
            return "a run's row is short of its results";
        const std::size_t first = fields.size() - 2 * results.size() - 1;
        for (std::size_t column = 0; column < results.size(); ++column) {
            const double value = Vantrel::Units::ReadNumberText(fields[first + 2 * column]);
            if (std::fabs(value - results[column]->valueHolder()->toDouble()) > 0.005 ||
                fields[first + 2 * column + 1] != (column % 2 == 0 ? L"N" : L"mm"))
                return "a run's row does not hold its results with their units";
        }
    }
    return nullptr;
}

void BM_ResultsExport1000Runs50Columns(benchmark::State& state) {
    const Setup setup;
    KvTest test;
    test.setTestFilePath(L"Bench");
    test.steps() = {KvTestStepPtr(new NamedStep)};
    constexpr int kColumns = 50;
    for (int column = 0; column < kColumns; ++column)
        test.dataViewColInfos().push_back({.type = 1, .label = L"Result " + std::to_wstring(column)});
    for (int run = 0; run < 1000; ++run) {
        const KvRunPtr made = MakeCounted<KvRun>();
        for (int column = 0; column < kColumns; ++column)
            made->coefficients().push_back(KvCoefficientPtr(
                new BenchCoefficient(L"Result " + std::to_wstring(column), 1 + column % 2, run + 0.01 * column)));
        made->setRunDate(1700000000);
        test.runs().push_back(made);
    }
    double ours = 0, peer = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        test.exportResults(true, false, false, true, false, {}, {});
        ours += Seconds(start);
        start = Clock::now();
        std::string bytes;
        fmt::wmemory_buffer line;
        for (const KvRunPtr& run : test.runs()) {
            line.clear();
            fmt::format_to(std::back_inserter(line), L"Bench,0,23:11:14:22:13:20,");
            for (const KvCoefficientPtr& coefficient : run->coefficients())
                fmt::format_to(std::back_inserter(line), L"{:.3f},mm,", coefficient->valueHolder()->toDouble());
            bytes += Vantrel::Text::ToUtf16LeBytes(std::wstring_view(line.data(), line.size()));
        }
        benchmark::DoNotOptimize(bytes);
        peer += Seconds(start);
    }
    if (const char* const wrong = ResultsFileError(setup.osMain->last, test))
        state.SkipWithError(wrong);
    state.counters["ours_ms"] = ours / static_cast<double>(state.iterations()) * 1e3;
    state.counters["fmt_ms"] = peer / static_cast<double>(state.iterations()) * 1e3;
    state.counters["ratio"] = ours / peer;
}
BENCHMARK(BM_ResultsExport1000Runs50Columns)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
