// Target: with no viewer running, one write costs under 1 microsecond.
#include "BenchRuntimeFolder.h"
#include "SharedMemoryLog.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// The writes are timed on the path without a viewer: they stop when one turns out to run.
bool NoViewer(benchmark::State& state, SharedMemoryLog& log) {
    if (!log.viewerRunning())
        return true;
    state.SkipWithError("a log viewer runs: the writes reached it");
    return false;
}

constexpr char kLine[] = "VNTAxis_EraseRangeWait erasing 00010000 length 00008000\n";
constexpr wchar_t kWideLine[] = L"VNTAxis_EraseRangeWait erasing 00010000 length 00008000\n";

void BM_WriteNarrowWithoutViewer(benchmark::State& state) {
    UsePrivateRuntimeFolder();
    SharedMemoryLog log;
    for (auto _ : state)
        log.writeNarrow(kLine);
    NoViewer(state, log);
}
BENCHMARK(BM_WriteNarrowWithoutViewer);

void BM_WriteWideWithoutViewer(benchmark::State& state) {
    UsePrivateRuntimeFolder();
    SharedMemoryLog log;
    for (auto _ : state)
        log.write(kWideLine);
    NoViewer(state, log);
}
BENCHMARK(BM_WriteWideWithoutViewer);

void BM_PrintfWithoutViewer(benchmark::State& state) {
    UsePrivateRuntimeFolder();
    SharedMemoryLog log;
    unsigned address = 0x10000;
    for (auto _ : state)
        log.printf("Erasing %08X length %08X\n", address++, 0x8000u);
    NoViewer(state, log);
}
BENCHMARK(BM_PrintfWithoutViewer);

void BM_WriteNumberWithoutViewer(benchmark::State& state) {
    UsePrivateRuntimeFolder();
    SharedMemoryLog log;
    double value = 0.125;
    for (auto _ : state)
        log.writeNumber(value += 1.0);
    NoViewer(state, log);
}
BENCHMARK(BM_WriteNumberWithoutViewer);

// The peer: the cheapest real logging, a buffered line to a file nobody reads.
void BM_PeerBufferedWriteToDevNull(benchmark::State& state) {
    std::FILE* sink = std::fopen("/dev/null", "w");
    if (!sink) {
        state.SkipWithError("cannot open /dev/null");
        return;
    }
    int written = 0;
    for (auto _ : state)
        written = std::fputs(kLine, sink);
    if (std::fclose(sink) != 0 || written < 0)
        state.SkipWithError("the lines did not reach /dev/null");
}
BENCHMARK(BM_PeerBufferedWriteToDevNull);

} // namespace
