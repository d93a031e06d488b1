// Target: with no viewer running, one write costs under 1 microsecond.
#include "BenchRuntimeFolder.h"
#include "SharedMemoryLog.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

constexpr char kLine[] = "VNTAxis_EraseRangeWait erasing 00010000 length 00008000\n";
constexpr wchar_t kWideLine[] = L"VNTAxis_EraseRangeWait erasing 00010000 length 00008000\n";

void BM_WriteNarrowWithoutViewer(benchmark::State& state) {
    UsePrivateRuntimeFolder();
    SharedMemoryLog log;
    for (auto _ : state)
        log.writeNarrow(kLine);
}
BENCHMARK(BM_WriteNarrowWithoutViewer);

void BM_WriteWideWithoutViewer(benchmark::State& state) {
    UsePrivateRuntimeFolder();
    SharedMemoryLog log;
    for (auto _ : state)
        log.write(kWideLine);
}
BENCHMARK(BM_WriteWideWithoutViewer);

void BM_PrintfWithoutViewer(benchmark::State& state) {
    UsePrivateRuntimeFolder();
    SharedMemoryLog log;
    unsigned address = 0x10000;
    for (auto _ : state)
        log.printf("Erasing %08X length %08X\n", address++, 0x8000u);
}
BENCHMARK(BM_PrintfWithoutViewer);

void BM_WriteNumberWithoutViewer(benchmark::State& state) {
    UsePrivateRuntimeFolder();
    SharedMemoryLog log;
    double value = 0.125;
    for (auto _ : state)
        log.writeNumber(value += 1.0);
}
BENCHMARK(BM_WriteNumberWithoutViewer);

// The peer: the cheapest real logging, a buffered line to a file nobody reads.
void BM_PeerBufferedWriteToDevNull(benchmark::State& state) {
    std::FILE* sink = std::fopen("/dev/null", "w");
    if (!sink) {
        state.SkipWithError("cannot open /dev/null");
        return;
    }
    for (auto _ : state)
        std::fputs(kLine, sink);
    std::fclose(sink);
}
BENCHMARK(BM_PeerBufferedWriteToDevNull);

} // namespace
