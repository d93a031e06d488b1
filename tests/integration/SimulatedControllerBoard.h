#pragma once

#include "BoardSimulator.h"
#include "ControllerCommand.h"
#include "DemoStageLcg.h"
#include "DemoStageLog.h"
#include "GuardedController.h"
#include "MonotonicClock.h"
#include "SimulatedFlash.h"
#include "SimulatedTedsChips.h"
#include "VirtualClock.h"

#include <array>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The one-axis force controller behind the board simulator, with the demonstration stage's emulated
// controller as its physics: the controller commands of datagram 64 go to that controller, and each
// streaming period at the commanded rate runs its period actions and streams its sample (249), with a
// datum datagram (248) before it whenever the zero set or its zeros changed. The parameter flash holds
// the stand model; the load cell's identification chip sits on channel 0. On the clock the board
// library uses.
class SimulatedControllerBoard {
public:
    // The stage's settings and load profile are read from the data folder and `profileFolder`.
    SimulatedControllerBoard(BoardSimulator& board, VirtualClock& clock, const std::filesystem::path& profileFolder,
                             std::uint8_t standModel);
    ~SimulatedControllerBoard();
    SimulatedControllerBoard(const SimulatedControllerBoard&) = delete;
    SimulatedControllerBoard& operator=(const SimulatedControllerBoard&) = delete;

    // The load cell's chip: the identification pages 1 and 2 as one 64-byte image.
    void fitLoadCell(const std::array<std::uint8_t, 64>& pages);
    void setLoadCellPage(std::uint8_t page, const SimulatedTedsChips::Page& bytes) { m_teds.setPage(0, page, bytes); }

    // The controller commands the board got, decoded from its datagrams in the order they came.
    std::vector<ControllerCommand> commands() const;

    // The 20-byte payload of datagram 64 as the board reads it (the kind is not sent: 2).
    static ControllerCommand DecodeCommand(const std::vector<std::uint8_t>& payload);
    // The payload of a stream datagram carrying `sample`.
    static std::vector<std::uint8_t> StreamPayload(const StreamMessage& sample);

private:
    class Ticks : public Vantrel::Platform::TickSource {
    public:
        explicit Ticks(VirtualClock& clock) : m_clock(clock) {}
        std::uint32_t milliseconds() const override { return m_clock.milliseconds(); }

    private:
        VirtualClock& m_clock;
    };
    // The zero set and its zeros as the board last sent them.
    struct Datum {
        int number = 0;
        std::array<float, 4> offsets{}; // position 0, force 0, position 1, force 1
        bool operator==(const Datum&) const = default;
    };

    // The controller's debug lines, kept here.
    class KeptLog : public DemoStageLog {
    public:
        void write(std::string_view text) override {
            const std::lock_guard<std::mutex> hold(m_lock);
            m_text += text;
        }

    private:
        std::mutex m_lock;
        std::string m_text;
    };

    std::optional<std::vector<std::uint8_t>> answer(std::uint8_t type, const std::vector<std::uint8_t>& payload);
    std::vector<BoardSimulator::Outgoing> period(std::uint32_t tick);

    BoardSimulator& m_board;
    Ticks m_ticks;
    DemoStageLcg m_random;
    KeptLog m_log;
    GuardedController m_controller;
    SimulatedFlash m_flash;
    SimulatedTedsChips m_teds;
    std::optional<std::uint32_t> m_lastPeriod;
    std::optional<Datum> m_sentDatum;
};
