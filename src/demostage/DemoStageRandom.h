#pragma once

// The pseudo-random source of the load noise: uniform integers in 0..kMaximum, as the noise formula
// was designed around a 15-bit generator. Tests put a scripted sequence in its place.
class DemoStageRandom {
public:
    static constexpr int kMaximum = 32767;

    virtual ~DemoStageRandom() = default;
    virtual int next() = 0;
};
