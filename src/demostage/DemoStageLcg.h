#pragma once

#include "DemoStageRandom.h"

#include <cstdint>

// A small linear congruential generator with a 15-bit output; the same seed gives the same noise.
class DemoStageLcg : public DemoStageRandom {
public:
    explicit DemoStageLcg(std::uint32_t seed = 1) : m_state(seed) {}

    int next() override;

private:
    std::uint32_t m_state;
};
