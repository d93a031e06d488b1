#pragma once

#include "BoardLink.h"
#include "BoardSimulator.h"
#include "RecordingBoardLog.h"
#include "SimulatedUsbChip.h"
#include "VirtualClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

inline constexpr char kChannelA[] = "Vantrel USB 1 Axis Controller A";
inline constexpr char kChannelB[] = "Vantrel USB 1 Axis Controller B";

// A link over a simulated chip whose one device is channel A with a board behind it, on virtual time;
// the exports reach this link for the length of the test.
class BoardLinkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        addDevices();
        m_link = std::make_unique<Vantrel::Board::BoardLink>(m_chip, m_clock, m_log);
        m_scope = std::make_unique<Vantrel::Board::BoardLink::Scoped>(m_link.get());
    }
    void TearDown() override {
        m_scope.reset();
        m_link.reset();
    }

    virtual void addDevices() { m_device = m_chip.addDevice(kChannelA, &m_board); }
    bool open() { return m_link->init(nullptr); }
    int countReceived(std::uint8_t type) const {
        int found = 0;
        for (const auto& datagram : m_board.received())
            found += datagram.type == type ? 1 : 0;
        return found;
    }
    // The payload of the last datagram of `type` the board got.
    std::vector<std::uint8_t> lastPayload(std::uint8_t type) const {
        std::vector<std::uint8_t> found;
        for (const auto& datagram : m_board.received()) {
            if (datagram.type == type)
                found = datagram.payload;
        }
        return found;
    }
    // An export call and the one datagram it must send.
    struct SentRow {
        const char* what;
        std::function<bool()> call;
        std::uint8_t type;
        std::vector<std::uint8_t> payload;
    };
    void expectEachSends(const std::vector<SentRow>& rows) {
        for (const SentRow& row : rows) {
            SCOPED_TRACE(row.what);
            const int before = countReceived(row.type);
            EXPECT_TRUE(row.call());
            EXPECT_EQ(countReceived(row.type), before + 1);
            EXPECT_EQ(lastPayload(row.type), row.payload);
        }
    }
    // Lets virtual time run (the reader works meanwhile) until `done` or `ms` pass.
    bool runUntil(std::uint32_t ms, const std::function<bool()>& done) {
        return m_clock.waitUntil(m_clock.milliseconds() + ms, done);
    }
    void run(std::uint32_t ms) { m_clock.pause(ms); }

    // Sends one request of `type` whose payload is `id` (4 bytes) and gives back the id of the answer it
    // took (or -1 when it failed).
    long long ask(std::uint8_t type, std::uint32_t id,
                  Vantrel::Board::WaitForm form = Vantrel::Board::WaitForm::kPolled) {
        const std::uint8_t payload[4] = {static_cast<std::uint8_t>(id >> 24),
                                         static_cast<std::uint8_t>(id >> 16),
                                         static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id)};
        Vantrel::Board::BoardLink::Request request;
        request.exportName = "TestExport";
        request.type = type;
        request.payload = payload;
        request.length = 4;
        request.wait = form;
        Vantrel::Board::ReplyBoard::Reply reply;
        if (!m_link->exchange(request, &reply))
            return -1;
        if (reply.length != 4)
            return -2;
        return (static_cast<long long>(reply.payload[0]) << 24) | (reply.payload[1] << 16) |
               (reply.payload[2] << 8) | reply.payload[3];
    }

    VirtualClock m_clock;
    VirtualClockParticipant m_participant{m_clock};
    RecordingBoardLog m_log;
    BoardSimulator m_board;
    SimulatedUsbChip m_chip{m_clock};
    int m_device = 0;
    std::unique_ptr<Vantrel::Board::BoardLink> m_link;
    std::unique_ptr<Vantrel::Board::BoardLink::Scoped> m_scope;
};
