#pragma once

#include "CommandApi.h"
#include "ControllerEmulator.h"
#include "LoadProtection.h"

#include <cstdint>
#include <optional>
#include <span>

struct ControllerCommand;

// The emulated controller as the stage program drives it: commands in, one set of period actions per
// streaming period, sample records out. Not thread-safe: the program serialises its callers.
class EmulatedController {
public:
    // Builds the record (settings and profiles read), allows both directions and resets, as the stage
    // does when its window opens.
    explicit EmulatedController(const DemoStageEnvironment& environment);

    // One command message as it came off the command pipe; fewer than 28 bytes are dropped with a log
    // line, and only the first 28 bytes of a longer message count.
    void performCommandMessage(std::span<const std::uint8_t> message);
    void performCommand(const ControllerCommand& command);

    // The period actions in their order: motion, period checks, load protection.
    void doPeriodActions(std::uint32_t last, std::uint32_t now);

    // The sample to stream now, or nothing while paused (see ControllerEmulator::takeSample).
    std::optional<StreamMessage> takeSample(std::uint32_t now) { return m_emulator.takeSample(now); }

    // Streaming period in ms for the current rate (1..1000 samples per second).
    double streamingPeriodMs() const { return 1000.0 / m_emulator.streamingRate(); }

    // The window's "Reset": a fresh record with settings and profiles read again, keeping the
    // extensometer switch; command and protection state stay; then a reset.
    void rebuild();

    // The window's "Break": the load now falls while the stage keeps moving.
    void breakSpecimen();

    ControllerEmulator& emulator() { return m_emulator; }
    CommandApi& commands() { return m_commands; }
    LoadProtection& protection() { return m_protection; }
    ControllerEmulatorRecord& record() { return m_emulator.record(); }

private:
    ControllerEmulator m_emulator;
    LoadProtection m_protection;
    CommandApi m_commands;
};
