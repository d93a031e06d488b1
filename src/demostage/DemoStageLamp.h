#pragma once

#include "DemoStagePicture.h"

#include <cstdint>

struct ControllerEmulatorRecord;

// The status lamp as the window shows it: yellow while heartbeats stay away, else the pattern of the
// last lamp command taken (colour, blink rate, hold time). A pending command is taken when no hold time
// runs, or as soon as the running one has passed.
class DemoStageLamp {
public:
    // One paint's step at tick `now`; may take the pending lamp command of the record.
    LampColour update(ControllerEmulatorRecord& record, std::uint32_t now);

private:
    void take(ControllerEmulatorRecord& record, std::uint32_t now);

    bool m_started{false};
    int m_colourInForce{0};
    int m_blinkColour{0};
    int m_blinkRate{0}; // Hz
    int m_holdTime{0};  // s; running while above 0
    std::uint32_t m_patternTick{0};
    std::uint32_t m_toggleTick{0};
};
