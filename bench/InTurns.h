#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

// Reports "ours_ns", "<peer>_ns" and their ratio per call; answers ours per call in ns.
inline double ReportTurns(benchmark::State& state, const std::string& peerName,
                          std::chrono::steady_clock::duration oursTime, std::chrono::steady_clock::duration peerTime,
                          std::int64_t calls) {
    const double oursNs = std::chrono::duration<double, std::nano>(oursTime).count() / calls;
    const double peerNs = std::chrono::duration<double, std::nano>(peerTime).count() / calls;
    state.counters["ours_ns"] = oursNs;
    state.counters[peerName + "_ns"] = peerNs;
    state.counters["ratio"] = oursNs / peerNs;
    return oursNs;
}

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
    return ReportTurns(state, peerName, oursTime, peerTime, calls);
}

// As TimeInTurns, each call timed alone after an untimed preparation: the input that the call finds waiting
// (what arrives from outside before it runs) is not part of what is timed. For calls of microseconds and
// more, where two clock reads a call do not count.
template <int kBatch = 10, class PrepareOurs, class Ours, class PreparePeer, class Peer>
double TimeInTurnsPrepared(benchmark::State& state, const std::string& peerName, PrepareOurs&& prepareOurs,
                           Ours&& ours, PreparePeer&& preparePeer, Peer&& peer) {
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{};
    Clock::duration peerTime{};
    std::int64_t calls = 0;
    for (auto _ : state) {
        for (int index = 0; index < kBatch; ++index) {
            prepareOurs();
            const Clock::time_point start = Clock::now();
            ours();
            oursTime += Clock::now() - start;
        }
        for (int index = 0; index < kBatch; ++index) {
            preparePeer();
            const Clock::time_point start = Clock::now();
            peer();
            peerTime += Clock::now() - start;
        }
        calls += kBatch;
    }
    return ReportTurns(state, peerName, oursTime, peerTime, calls);
}
