// Reading an archive of 50 runs of 20,000 samples (VANTREL_BENCH_ARCHIVE_SAMPLES changes the run size)
// beside expat streaming the same archive converted to UTF-8, both from the file in 64 kB blocks; and
// the raw-data export worker's row of one sample beside std::to_chars of the same fields with the same
// UTF-16 encoding, into memory and through the real file. Ratios are of times measured in the same
// iterations.
#include "ArchiveFile.h"
#include "BenchRuntimeFolder.h"
#include "KvTest.h"
#include "NimbralOSDataServices.h"
#include "NimbralOSMain.h"
#include "NimbralOSXPDateTime.h"
#include "NimbralOSXPFileForReading.h"
#include "NimbralOSXPFileForWriting.h"
#include "OSMainAccess.h"
#include "QuorbitFileManager.h"
#include "SampleMaker.h"
#include "WideTextFormat.h"
#include "ZendalOSServices.h"
#include "ZendiTextConversion.h"

#include <benchmark/benchmark.h>
#include <expat.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 50;

int SamplesPerRun() {
    const char* text = std::getenv("VANTREL_BENCH_ARCHIVE_SAMPLES");
    return text ? std::max(1, std::atoi(text)) : 20000;
}

class BenchOSMain : public NimbralOSMain {
public:
    ZendalDataGuid newGuid() override { return ZendalDataGuid(FormatWideText(L"GUID-%d", ++m_made)); }
    SmartCountedPtr<NimbralOSDateTime> newDateTime() override {
        return SmartCountedPtr<NimbralOSDateTime>(new NimbralOSXPDateTime);
    }

private:
    int m_made = 0;
};

StreamMessagePtr Sample(int i) {
    const float x = 0.013f * static_cast<float>(i);
    return MakeSample(StreamMessage{.m_sn = 1 + i / 5000, .m_ts = 10 * i, .m_wl = 100 * x + 0.5f, .m_l = 100 * x,
                                    .m_wd = 10 + x, .m_d = x, .m_v = 60, .m_e1 = 0.1f * x, .m_s = i % 3,
                                    .m_cc = 1, .m_fd = x});
}

// The archive written once per process, and its UTF-8 twin for expat.
struct Archive {
    Archive() {
        UsePrivateRuntimeFolder();
        std::string made = (std::filesystem::temp_directory_path() / "vantrel-bench-archive-XXXXXX").string();
        if (!mkdtemp(made.data()))
            std::abort();
        setenv("VANTREL_DATA_DIR", made.c_str(), 1);
        folder = made;
        ZendalOSServices::install(&services);
        files.CreateDataSubfolders();
        gKvTestPtr = MakeCounted<KvTest>();
        gKvTestPtr->setFilePath(L"/bench/Tests/Pull.vnttestdef");
        const int samples = SamplesPerRun();
        for (int run = 0; run < kRuns; ++run) {
            const KvRunPtr stored = MakeCounted<KvRun>();
            for (int i = 0; i < samples; ++i)
                stored->samples().push_back(Sample(i));
            gKvTestPtr->runs().push_back(stored);
        }
        if (!WriteTestArchive(L"Bench"))
            std::abort();
        gKvTestPtr.reset();
        path = Vantrel::Text::FromUtf8(made + "/Exports/Bench.vntarchive");
        std::ifstream in(made + "/Exports/Bench.vntarchive", std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        bytesUtf16 = bytes.size();
        utf8Path = made + "/Exports/Bench.xml";
        std::ofstream(utf8Path, std::ios::binary) << Vantrel::Text::ToUtf8(Vantrel::Text::FromUtf16LeBytes(bytes.substr(2)));
    }
    // The archive is large: it goes with the process.
    ~Archive() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string folder;
    NimbralOSDataServices services;
    SmartCountedPtr<BenchOSMain> osMain{new BenchOSMain};
    OSMainAccess::Scoped use{osMain};
    QuorbitFileManager files;
    std::wstring path;
    std::string utf8Path;
    std::size_t bytesUtf16 = 0;
};

const Archive& TheArchive() {
    static const Archive archive;
    return archive;
}

// Elements and their text, counted: the least a reader of the archive does with them.
struct ExpatCounts {
    std::size_t elements = 0;
    std::size_t textUnits = 0;
};

std::size_t ExpatRead(const std::string& path) {
    ExpatCounts counts;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &counts);
    XML_SetElementHandler(
        parser, [](void* data, const XML_Char*, const XML_Char**) { ++static_cast<ExpatCounts*>(data)->elements; },
        [](void*, const XML_Char*) {});
    XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char*, int length) {
        static_cast<ExpatCounts*>(data)->textUnits += static_cast<std::size_t>(length);
    });
    std::ifstream in(path, std::ios::binary);
    char block[1 << 16];
    while (in) {
        in.read(block, sizeof block);
        const std::streamsize got = in.gcount();
        if (XML_Parse(parser, block, static_cast<int>(got), got == 0) == XML_STATUS_ERROR)
            std::abort();
        if (got == 0)
            break;
    }
    XML_Parse(parser, block, 0, 1);
    XML_ParserFree(parser);
    return counts.elements;
}

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_ArchiveRead(benchmark::State& state) {
    const Archive& archive = TheArchive();
    double ours = 0, peer = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        const std::optional<ArchiveContent> content = ReadArchive(archive.path);
        ours += Seconds(start);
        if (!content || content->streams.size() != kRuns)
            state.SkipWithError("the archive did not read back");
        start = Clock::now();
        benchmark::DoNotOptimize(ExpatRead(archive.utf8Path));
        peer += Seconds(start);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ours_MB_per_s"] = static_cast<double>(archive.bytesUtf16) * iterations / ours / 1e6;
    state.counters["ours_s"] = ours / iterations;
    state.counters["expat_s"] = peer / iterations;
    state.counters["ratio"] = ours / peer;
}
BENCHMARK(BM_ArchiveRead)->Unit(benchmark::kMillisecond)->Iterations(2);

// The peer row: the same fields with std::to_chars, tab-separated (loads in N to 2 places, lengths in mm to
// 3), then UTF-16LE.
void ToCharsRow(const StreamMessage& s, std::int32_t start, std::string& narrow, std::string& out) {
    narrow.clear();
    char buffer[64];
    const auto field = [&](auto value, auto... format) {
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, format...).ptr;
        narrow.append(buffer, end);
    };
    field(s.m_sn);
    narrow += '\t';
    field((s.m_ts - start) / 1000.0, std::chars_format::fixed, 4);
    for (const float value : {s.m_wl, s.m_l}) {
        narrow += '\t';
        field(static_cast<double>(value), std::chars_format::fixed, 2);
        narrow += "\tN";
    }
    for (const float value : {s.m_wd, s.m_d, s.m_e1, s.m_fd, s.m_v}) {
        narrow += '\t';
        field(static_cast<double>(value), std::chars_format::fixed, 3);
        narrow += "\tmm";
    }
    narrow += '\t';
    field(s.m_s);
    narrow += "\r\n";
    // The row is ASCII: each character widened in place, one conversion and no allocation of its own.
    const std::size_t at = out.size();
    out.resize(at + 2 * narrow.size());
    for (std::size_t i = 0; i < narrow.size(); ++i) {
        out[at + 2 * i] = narrow[i];
        out[at + 2 * i + 1] = '\0';
    }
}

// A file for writing into storage kept from iteration to iteration, so that neither side pays inside
// the timing for fresh pages of a growing text (the worker's real file writes through a small buffer).
class KeptPagesFile : public NimbralOSFileForWriting {
public:
    explicit KeptPagesFile(std::string& storage) : m_bytes(storage) { m_bytes.clear(); }
    bool writeBytes(const void* data, int count) override {
        m_bytes.append(static_cast<const char*>(data), static_cast<std::size_t>(count));
        return true;
    }
    void writeWide(const std::wstring& text) override { m_bytes += Vantrel::Text::ToUtf16LeBytes(text); }
    bool isGood() const override { return true; }

private:
    std::string& m_bytes;
};

void BM_RawExportPerSample(benchmark::State& state) {
    const Archive& archive = TheArchive();
    static_cast<void>(archive);
    constexpr int kSamples = 20000;
    std::vector<StreamMessagePtr> samples;
    for (int i = 0; i < kSamples; ++i)
        samples.push_back(Sample(i));
    KvTest rowWriter;
    std::string oursStorage, narrow, bytes;
    const auto ourRows = [&] {
        const SmartCountedPtr<KeptPagesFile> file = MakeCounted<KeptPagesFile>(oursStorage);
        for (const StreamMessagePtr& sample : samples)
            rowWriter.writeRawDataRows(file, sample, samples.front()->m_ts, false, nullptr);
    };
    const auto peerRows = [&] {
        bytes.clear();
        for (const StreamMessagePtr& sample : samples)
            ToCharsRow(*sample, samples.front()->m_ts, narrow, bytes);
    };
    // Once untimed, so that both sides write into pages they already have; both must write the same text.
    ourRows();
    peerRows();
    // Ours rounds an exact half up, to_chars to even: there the last digits may differ by one, and
    // nowhere else.
    bool same = oursStorage.size() == bytes.size();
    std::int64_t ties = 0;
    for (std::size_t i = 0; same && i < bytes.size(); ++i) {
        if (oursStorage[i] == bytes[i])
            continue;
        const char a = oursStorage[i];
        const char b = bytes[i];
        same = a >= '0' && a <= '9' && b >= '0' && b <= '9' && (a - b == 1 || b - a == 1);
        ++ties;
    }
    if (!same)
        state.SkipWithError("ours and the peer write different rows");
    state.counters["same_rows"] = same ? 1 : 0;
    state.counters["half_roundings"] = static_cast<double>(ties);
    double ours = 0, peer = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        ourRows();
        ours += Seconds(start);
        start = Clock::now();
        peerRows();
        peer += Seconds(start);
        benchmark::DoNotOptimize(bytes.data());
        benchmark::DoNotOptimize(oursStorage.data());
    }
    const double rows = static_cast<double>(state.iterations()) * kSamples;
    state.counters["ours_us_per_sample"] = ours / rows * 1e6;
    state.counters["to_chars_us_per_sample"] = peer / rows * 1e6;
    state.counters["ratio"] = ours / peer;
}
BENCHMARK(BM_RawExportPerSample)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same rows through the worker's real file beside the peer's rows written with fwrite, one write
// per row on both sides; closing (padding, the flush to the disk, the rename) is outside the timing.
void BM_RawExportPerSampleToFile(benchmark::State& state) {
    const Archive& archive = TheArchive();
    constexpr int kSamples = 20000;
    std::vector<StreamMessagePtr> samples;
    for (int i = 0; i < kSamples; ++i)
        samples.push_back(Sample(i));
    KvTest rowWriter;
    const std::string peerPath = archive.folder + "/Exports/peer.csv";
    const std::wstring oursPath = Vantrel::Text::FromUtf8(archive.folder + "/Exports/ours.csv");
    std::string narrow, bytes;
    double ours = 0, peer = 0;
    for (auto _ : state) {
        {
            const SmartCountedPtr<NimbralOSXPFileForWriting> file(new NimbralOSXPFileForWriting(oursPath, false, false));
            const Clock::time_point start = Clock::now();
            for (const StreamMessagePtr& sample : samples)
                rowWriter.writeRawDataRows(file, sample, samples.front()->m_ts, false, nullptr);
            ours += Seconds(start);
            if (!file->close())
                state.SkipWithError("the export was not written");
        }
        std::FILE* const out = std::fopen(peerPath.c_str(), "wb");
        const Clock::time_point start = Clock::now();
        for (const StreamMessagePtr& sample : samples) {
            bytes.clear();
            ToCharsRow(*sample, samples.front()->m_ts, narrow, bytes);
            std::fwrite(bytes.data(), 1, bytes.size(), out);
        }
        peer += Seconds(start);
        std::fclose(out);
    }
    const double rows = static_cast<double>(state.iterations()) * kSamples;
    state.counters["ours_us_per_sample"] = ours / rows * 1e6;
    state.counters["to_chars_us_per_sample"] = peer / rows * 1e6;
    state.counters["ratio"] = ours / peer;
}
BENCHMARK(BM_RawExportPerSampleToFile)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
