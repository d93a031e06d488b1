#pragma once

#include "BoardLink.h"
#include "BoardSimulator.h"
#include "HardwareTestSupport.h"
#include "RecordingBoardLog.h"
#include "SimulatedFlash.h"
#include "SimulatedUsbChip.h"
#include "TempDataFolder.h"
#include "TestBytes.h"
#include "VirtualClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

// A fresh data folder and a one-axis controller board on the simulated chip, on virtual time, with its
// parameter flash holding `standModel` at the model byte; the board library's exports reach it for the
// length of the test, and the hardware's log lines are kept.
class BoardStandFixture : public TempDataFolder {
protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        std::filesystem::create_directories(dataDir() + "/Settings");
        ForgetTtlExtensometerSetting();
        m_board.setFlash(&m_flash);
        m_chip.addDevice("Vantrel USB 1 Axis Controller A", &m_board);
        m_link = std::make_unique<Vantrel::Board::BoardLink>(m_chip, m_clock, m_boardLog);
        m_scope = std::make_unique<Vantrel::Board::BoardLink::Scoped>(m_link.get());
    }
    void TearDown() override {
        m_scope.reset();
        m_link.reset();
        ForgetTtlExtensometerSetting();
        TempDataFolder::TearDown();
    }

    void setStandModel(std::uint8_t model) { m_flash.preset(0x1007E, {model}); }
    bool open() { return m_link->init(nullptr); }

    // The payloads of every datagram of `type` the board got, oldest first.
    std::vector<std::vector<std::uint8_t>> payloads(std::uint8_t type) const {
        std::vector<std::vector<std::uint8_t>> found;
        for (const auto& datagram : m_board.received())
            if (datagram.type == type)
                found.push_back(datagram.payload);
        return found;
    }
    // The types the board got, in order, of those in `among`.
    std::vector<std::uint8_t> typesAmong(const std::vector<std::uint8_t>& among) const {
        std::vector<std::uint8_t> found;
        for (const auto& datagram : m_board.received())
            for (const std::uint8_t type : among)
                if (datagram.type == type)
                    found.push_back(type);
        return found;
    }

    VirtualClock m_clock;
    VirtualClockParticipant m_participant{m_clock};
    RecordingBoardLog m_boardLog;
    SimulatedFlash m_flash;
    BoardSimulator m_board;
    SimulatedUsbChip m_chip{m_clock};
    std::unique_ptr<Vantrel::Board::BoardLink> m_link;
    std::unique_ptr<Vantrel::Board::BoardLink::Scoped> m_scope;
    RecordingHardwareLog m_log;
    ZendalInstanceSeam<HardwareLog>::Scoped m_useLog{&m_log};
};
