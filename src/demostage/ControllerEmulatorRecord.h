#pragma once

#include "DemoStageSettings.h"
#include "FullProfile.h"
#include "LoadProfile.h"

#include <array>
#include <cstdint>

// Bits of the emulated controller's status word.
namespace EmulatorStatus {
constexpr std::uint32_t kFrameCapacity = 0x8;
constexpr std::uint32_t kGripLoad = 0x10;
constexpr std::uint32_t kTeachFinished = 0x20;
constexpr std::uint32_t kMinLoadForMove = 0x40;
constexpr std::uint32_t kMaxLoadForMove = 0x80;
constexpr std::uint32_t kMinDistanceForMove = 0x100;
constexpr std::uint32_t kMaxDistanceForMove = 0x200;
constexpr std::uint32_t kAtTarget = 0x300;
constexpr std::uint32_t kBreakAfterPercent = 0x800;
constexpr std::uint32_t kBreakAfterDrop = 0x1000;
constexpr std::uint32_t kErrorOrPause = 0x2000;
constexpr std::uint32_t kOverload = 0x8000;
constexpr std::uint32_t kMaxExtensometerForMove = 0x10000;
} // namespace EmulatorStatus

// The state of the emulated load frame. Load in N, distance in mm, velocity in mm/min, ticks in ms. A
// fresh record holds the start values; the window's "Reset" builds a fresh one.
struct ControllerEmulatorRecord {
    // The four lines 0x100 to 0x800, and the load-cell-present bit: the demonstration stage has its load
    // cell attached (the one whose identification the demonstration mode hands over), so the main
    // program does not report a load-cell change at start-up.
    static constexpr std::uint32_t kLoadCellPresentBit = 0x2000;
    static constexpr std::uint32_t kInitialIoWord = 0xF00 | kLoadCellPresentBit;
    static constexpr std::uint32_t kWatchdogBit = 0x4000;

    float m_errorNumber{0}; // sent once in place of the relative load
    float m_load{0};
    float m_distance{0};
    int m_datumNo{0}; // zero set 0 or 1; any other number reads zeros of 0
    std::array<float, 2> m_loadZero{};
    std::array<float, 2> m_distanceZero{};
    float m_extensometer1Zero{0};
    float m_massZero{0};
    int m_direction{0}; // 0 up, 1 down
    float m_velocity{0};
    int m_upAllowed{1};
    int m_downAllowed{1};
    int m_testNo{0};
    int m_stepNo{0};
    std::uint32_t m_status{0};
    std::uint32_t m_ioWord{kInitialIoWord};
    std::uint32_t m_outputMask{0};
    int m_outputsChanged{0};
    int m_pause{0};
    std::uint32_t m_pauseStart{0};
    std::uint32_t m_pausedTotal{0};
    bool m_extensometerSwitch{false};
    DemoStageSettings m_settings;
    float m_minLoad{0};
    float m_maxLoad{0};
    float m_minDistance{0};
    float m_maxDistance{0};
    float m_maxExtensometer{0};
    bool m_minLoadOn{false};
    bool m_maxLoadOn{false};
    bool m_minDistanceOn{false};
    bool m_maxDistanceOn{false};
    bool m_maxExtensometerOn{false};
    float m_loadMultiplier{1};
    float m_configuredSlope{1};
    float m_workingSlope{1};
    int m_streamingRate{20};
    float m_loadContinuationZone{0};
    float m_distanceContinuationZone{0};
    int m_lampPending{1};
    int m_lampColour{0};
    int m_lampBlinkRate{0};
    int m_lampHoldTime{0};
    std::uint32_t m_heartbeatTick{0};
    float m_minHeartbeatInterval{1.0f};
    std::array<float, 4> m_savedZeros{}; // load zero 0, distance zero 0, load zero 1, distance zero 1
    float m_lec{1.0f};
    float m_deflectionComp{0};
    int m_cellCalibrations{0};
    LoadProfile m_loadProfile;
    FullProfile m_fullProfile;
    float m_massValue{0};
    float m_massScale{1.0f};
};
