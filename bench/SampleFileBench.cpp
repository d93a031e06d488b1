// A million samples written to a real file in their packed form and read back one by one, beside the
// C library writing and reading the same 64-byte records one fwrite and one fread each, in the same
// iterations. Counters are nanoseconds per sample; the target is at most 1000 for each of ours.
#include "NimbralOSXPFileForReading.h"
#include "NimbralOSXPFileForWriting.h"
#include "SampleMaker.h"
#include "StreamMessageStoredForms.h"
#include "ZendiTextConversion.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kSamples = 1000 * 1000;

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Builds the whole input before any clock starts, so making the samples is not charged to either
// writer. Fields not set here keep their defaults. The largest m_ts is 999,999 * 2 = 1,999,998,
// well inside 32 bits.
std::vector<StreamMessagePtr> Samples() {
    std::vector<StreamMessagePtr> samples;
    samples.reserve(kSamples);
    for (std::size_t i = 0; i < kSamples; ++i) {
        StreamMessage sample;
        sample.m_sn = 2;
        sample.m_ts = static_cast<std::int32_t>(i * 2);
        sample.m_l = static_cast<float>(i) * 0.25f;
        sample.m_d = static_cast<float>(i) * 0.001f;
        samples.push_back(MakeSample(sample));
    }
    return samples;
}

std::string Folder() {
    // The static initialiser runs once per process, so each later call returns the same folder.
    // mkdtemp replaces the trailing X's in place, which is why it gets the string's own buffer.
    static const std::string folder = [] {
        std::string made = (std::filesystem::temp_directory_path() / "vantrel-bench-samples-XXXXXX").string();
        if (!mkdtemp(made.data()))
            std::abort();
        return made;
    }();
    return folder;
}

void BM_PackedSampleFile(benchmark::State& state) {
    const std::vector<StreamMessagePtr> samples = Samples();
    const std::string ours = Folder() + "/ours.vntrundata";
    const std::string peer = Folder() + "/peer.vntrundata";
    // The four totals gather seconds over all iterations, while read is overwritten and ends up
    // with the last iteration's count.
    double writeOurs = 0, writePeer = 0, readOurs = 0, readPeer = 0;
    std::size_t read = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        {
            // The counted pointer holds the file; raw stays beside it only to call close() on the
            // concrete type, and must not be used after this block.
            auto* raw = new NimbralOSXPFileForWriting(Vantrel::Text::FromUtf8(ours), false, false);
            const SmartCountedPtr<NimbralOSFileForWriting> file(raw);
            for (const StreamMessagePtr& sample : samples)
                StreamMessageWriteBinary(file, *sample);
            // Closing is inside the timing here, as fclose is for the peer, so what each side
            // leaves until its close counts in its write time.
            if (!raw->close())
                state.SkipWithError("the sample file was not written");
        }
        writeOurs += Seconds(start);

        start = Clock::now();
        std::FILE* out = std::fopen(peer.c_str(), "wb");
        for (const StreamMessagePtr& sample : samples) {
            const StreamMessage::Bytes bytes = sample->toBytes();
            std::fwrite(bytes.data(), bytes.size(), 1, out);
        }
        std::fclose(out);
        writePeer += Seconds(start);

        start = Clock::now();
        {
            const SmartCountedPtr<NimbralOSFileForReading> file(
                new NimbralOSXPFileForReading(Vantrel::Text::FromUtf8(ours), false, false));
            std::vector<StreamMessagePtr> back;
            // Reserved on both sides, so that regrowing the list is not timed.
            back.reserve(kSamples);
            // A null sample ends the loop.
            while (StreamMessagePtr sample = StreamMessageReadBinary(file))
                back.push_back(std::move(sample));
            read = back.size();
        }
        // The list has gone out of scope by now, so letting go of its samples is timed too, as it
        // is for the peer.
        readOurs += Seconds(start);

        start = Clock::now();
        {
            std::FILE* in = std::fopen(peer.c_str(), "rb");
            std::vector<StreamMessagePtr> back;
            back.reserve(kSamples);
            StreamMessage::Bytes bytes{};
            // fread returns 1 only for a complete record, so the end of the file or a partial
            // record stops the loop.
            while (std::fread(bytes.data(), bytes.size(), 1, in) == 1)
                back.push_back(MakeSample(*StreamMessage::fromBytes(bytes)));
            std::fclose(in);
            benchmark::DoNotOptimize(back.data());
        }
        readPeer += Seconds(start);
    }
    if (read != kSamples)
        state.SkipWithError("not every sample read back");
    // Turns total seconds into nanoseconds per sample: 1.5 s over 3 iterations is 1.5e9 /
    // 3,000,000 = 500.
    const double perSample = 1e9 / static_cast<double>(kSamples * state.iterations());
    state.counters["write_ns_per_sample"] = writeOurs * perSample;
    state.counters["fwrite_ns_per_sample"] = writePeer * perSample;
    state.counters["read_ns_per_sample"] = readOurs * perSample;
    state.counters["fread_ns_per_sample"] = readPeer * perSample;
    // Above 1 means ours took longer than the C library.
    state.counters["write_ratio"] = writeOurs / writePeer;
    state.counters["read_ratio"] = readOurs / readPeer;
}
BENCHMARK(BM_PackedSampleFile)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
