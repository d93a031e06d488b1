#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

// Times ours and a peer in turn within every iteration, a batch of kBatch calls each, so machine noise
// falls on both alike; reports "ours_ns", "<peer>_ns" and their ratio per call, and answers ours per call
// in ns.
template <int kBatch = 1000, class Ours, class Peer>
double TimeInTurns(benchmark::State& state, const std::string& peerName, Ours&& ours, Peer&& peer) {
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{};
    Clock::duration peerTime{};
    std::int64_t calls = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (int index = 0; index < kBatch; ++index)
            ours();
        const Clock::time_point middle = Clock::now();
        for (int index = 0; index < kBatch; ++index)
            peer();
        const Clock::time_point end = Clock::now();
        oursTime += middle - start;
        peerTime += end - middle;
        calls += kBatch;
    }
    const double oursNs = std::chrono::duration<double, std::nano>(oursTime).count() / calls;
    const double peerNs = std::chrono::duration<double, std::nano>(peerTime).count() / calls;
    state.counters["ours_ns"] = oursNs;
    state.counters[peerName + "_ns"] = peerNs;
    state.counters["ratio"] = oursNs / peerNs;
    return oursNs;
}
