#include "BoardLinkFixture.h"
#include "VntAxis.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

using namespace Vantrel::Board;

class ReplyFaultTest : public BoardLinkFixture {
protected:
    void SetUp() override {
        BoardLinkFixture::SetUp();
        ASSERT_TRUE(open());
        m_log.clear();
    }

    // Runs `work` on `count` threads that take part in virtual time, and waits for them on it. Time
    // starts running only once every thread has joined it: a thread the scheduler starts late would
    // otherwise find its rivals' deadlines already passed.
    void onThreads(int count, const std::function<void(int)>& work) {
        std::atomic<int> done{0};
        std::latch attached(count);
        std::vector<std::thread> threads;
        for (int index = 0; index < count; ++index) {
            threads.emplace_back([&, index] {
                {
                    VirtualClockParticipant participant(m_clock);
                    attached.count_down();
                    work(index);
                }
                ++done;
                m_clock.notify();
            });
        }
        attached.wait();
        runUntil(24 * 3600 * 1000, [&] { return done.load() == count; });
        for (std::thread& thread : threads)
            thread.join();
    }
};

TEST_F(ReplyFaultTest, AnAnsweredRequestGetsItsReply) {
    EXPECT_EQ(ask(31, 0xABCDEF), 0xABCDEF);
    EXPECT_EQ(ask(34, 12, WaitForm::kBusy), 12);
    EXPECT_EQ(ask(64, 13, WaitForm::kResync), 13);
    EXPECT_FALSE(m_log.contains("timeout"));
}

TEST_F(ReplyFaultTest, WhileFlashIsErasedOnlyTheEraseTypeIsQueued) {
    m_link->setEraseDone(false);
    EXPECT_EQ(ask(31, 1), -1);
    EXPECT_TRUE(m_log.inOrder("Called 31 while in CMD_MAN_ERASE\n", "TestExport timeout 3000\n"));
    m_link->setEraseDone(true);
    m_link->setProgramDone(false);
    // The echoed first byte is the program reply's error code: not 0, so the program state stays.
    EXPECT_EQ(ask(19, 0x01000002), 0x01000002) << "the program type still goes out";
    EXPECT_EQ(ask(31, 3), -1);
    EXPECT_TRUE(m_log.contains("Called 31 while in CMD_MAN_PROGRAM\n"));
    m_link->setProgramDone(true);
    EXPECT_EQ(ask(31, 4), 4) << "a refused datagram never went out, so nothing needs fencing";
    EXPECT_FALSE(m_log.contains("Resynch"));
}

TEST_F(ReplyFaultTest, ADroppedReplyTimesOutAndTheNextRequestIsFencedOff) {
    m_board.setFaults({.dropPercent = 100});
    const std::uint32_t start = m_clock.milliseconds();
    EXPECT_EQ(ask(31, 1), -1);
    EXPECT_EQ(m_clock.milliseconds() - start, BoardLink::kRequestTimeoutMs);
    EXPECT_TRUE(m_log.inOrder("TestExport timeout 3000\n", "The current time : "));
    EXPECT_FALSE(m_link->replies().pending(31)) << "no flag is left behind";

    m_board.setFaults({});
    EXPECT_EQ(ask(31, 2), 2);
    EXPECT_TRUE(m_log.contains("Resynch 2 successful after")) << "the type was fenced off first";
}

TEST_F(ReplyFaultTest, ALateReplyIsNeverTakenForTheNextRequestOfItsType) {
    for (const WaitForm form : {WaitForm::kPolled, WaitForm::kBusy, WaitForm::kResync}) {
        SCOPED_TRACE(static_cast<int>(form));
        m_board.setFaults({.latePercent = 100, .lateMs = 4000, .types = {33}});
        EXPECT_EQ(ask(33, 100, form), -1);
        m_board.setFaults({});
        const long long answer = ask(33, 200, form);
        EXPECT_NE(answer, 100);
        EXPECT_EQ(answer, 200) << m_log.text();
        EXPECT_EQ(ask(33, 300, form), 300);
        m_log.clear();
    }
}

TEST_F(ReplyFaultTest, AReplyTwinSplitAcrossReadsIsNotTakenByTheNextRequest) {
    m_board.setFaults({.duplicatePercent = 100});
    m_chip.setSplitReads(3);
    for (std::uint32_t id = 1; id <= 20; ++id)
        EXPECT_EQ(ask(31, id), id);
}

// A late answer holds back the answer of another request behind it; the resynchronisation that follows
// the first request's time-out reads the second answer and hands it to its request.
TEST_F(ReplyFaultTest, AnAnswerReadWhileTheLinkResynchronisesAnswersItsRequest) {
    m_board.setFaults({.latePercent = 100, .lateMs = 4000, .types = {64}});
    std::atomic<long long> late{0};
    std::atomic<long long> behind{0};
    onThreads(2, [&](int index) {
        if (index == 0) {
            late = ask(64, 1, WaitForm::kResync);
            return;
        }
        // Sent late enough that its own time-out falls after the late answer comes.
        ASSERT_TRUE(runUntil(1000, [&] { return m_link->replies().pending(64); }));
        run(1500);
        behind = ask(31, 2);
    });
    EXPECT_EQ(late.load(), -1);
    EXPECT_EQ(behind.load(), 2) << m_log.text();
    // The answer may be handed over before the resynchronisation has seen its echoes.
    ASSERT_TRUE(runUntil(3000, [&] { return m_log.contains("Resynch 2 successful after "); })) << m_log.text();
    EXPECT_TRUE(m_log.inOrder("TestExport timeout 3000\n", "Resynch 2 successful after ")) << m_log.text();
    EXPECT_EQ(m_log.count("TestExport timeout 3000\n"), 1) << "only the late answer's request timed out";
}

TEST_F(ReplyFaultTest, RequestsOfOneTypeAreSerialised) {
    std::vector<std::uint32_t> arrivals;
    std::mutex arrivalsLock;
    m_board.setResponder(
        [&](std::uint8_t type,
            const std::vector<std::uint8_t>& payload) -> std::optional<std::vector<std::uint8_t>> {
            if (type == 31) {
                const std::lock_guard<std::mutex> hold(arrivalsLock);
                arrivals.push_back(m_clock.milliseconds());
            }
            return payload;
        });
    m_board.setFaults({.latePercent = 100, .lateMs = 200});
    std::atomic<int> right{0};
    onThreads(2, [&](int index) {
        for (std::uint32_t k = 0; k < 5; ++k) {
            const std::uint32_t id = static_cast<std::uint32_t>(index) * 100 + k;
            right += ask(31, id) == id ? 1 : 0;
        }
    });
    EXPECT_EQ(right.load(), 10);
    ASSERT_EQ(arrivals.size(), 10u);
    for (std::size_t at = 1; at < arrivals.size(); ++at)
        EXPECT_GE(arrivals[at] - arrivals[at - 1], 200u)
            << "a request went out while another of its type waited";
}

TEST_F(ReplyFaultTest, UnderEveryFaultEachAnsweredRequestGetsItsOwnReply) {
    const BoardSimulator::Faults faults{.dropPercent = 8,
                                        .latePercent = 8,
                                        .duplicatePercent = 15,
                                        .badChecksumPercent = 5,
                                        .strayPercent = 15,
                                        .lateMs = 3500,
                                        .seed = 20240611,
                                        .types = {31, 34},
                                        .byRequest = true};
    m_board.setFaults(faults);
    m_chip.setSplitReads(5);
    constexpr int kThreads = 3;
    constexpr std::uint32_t kRequests = 40;
    const std::uint8_t types[kThreads] = {31, 31, 34};
    const WaitForm forms[kThreads] = {WaitForm::kPolled, WaitForm::kBusy, WaitForm::kResync};
    const auto idOf = [](int index, std::uint32_t k) { return static_cast<std::uint32_t>(index + 1) * 1000 + k; };

    // Which answers the board loses follows from the script alone.
    int lost = 0;
    for (int index = 0; index < kThreads; ++index) {
        for (std::uint32_t k = 1; k <= kRequests; ++k) {
            const std::uint32_t id = idOf(index, k);
            const std::vector<std::uint8_t> payload{static_cast<std::uint8_t>(id >> 24),
                                                    static_cast<std::uint8_t>(id >> 16),
                                                    static_cast<std::uint8_t>(id >> 8),
                                                    static_cast<std::uint8_t>(id)};
            lost += BoardSimulator::PlanFor(faults, types[index], payload).lost() ? 1 : 0;
        }
    }
    ASSERT_GT(lost, 0) << "the script must hit some answers";

    std::atomic<int> answered{0};
    std::atomic<int> wrong{0};
    onThreads(kThreads, [&](int index) {
        for (std::uint32_t k = 1; k <= kRequests; ++k) {
            const std::uint32_t id = idOf(index, k);
            const long long answer = ask(types[index], id, forms[index]);
            if (answer == id)
                ++answered;
            else if (answer != -1)
                ++wrong;
        }
    });
    EXPECT_EQ(wrong.load(), 0);
    const int total = kThreads * static_cast<int>(kRequests);
    // Every answer the script loses fails its request. How many more a loss costs (the fence, a late
    // answer holding back the line, a resynchronisation owning the wire) depends on how the threads
    // meet, so beyond that only a floor is checked.
    EXPECT_LE(answered.load(), total - lost);
    EXPECT_GE(answered.load(), 24) << "requests still get through: " << answered.load() << " of " << total;
}

TEST_F(ReplyFaultTest, FlushWaitQueueEndsAWaitAsAFailure) {
    m_board.setFaults({.dropPercent = 100});
    std::atomic<long long> answer{0};
    std::atomic<std::uint32_t> spent{0};
    onThreads(2, [&](int index) {
        if (index == 0) {
            const std::uint32_t start = m_clock.milliseconds();
            answer = ask(31, 5);
            spent = m_clock.milliseconds() - start;
            return;
        }
        ASSERT_TRUE(runUntil(1000, [&] { return m_link->replies().pending(31); }));
        EXPECT_TRUE(VntAxis_FlushWaitQueue());
    });
    EXPECT_EQ(answer.load(), -1);
    EXPECT_LT(spent.load(), BoardLink::kRequestTimeoutMs);
    EXPECT_TRUE(m_log.contains("The current time : "));
}

TEST_F(ReplyFaultTest, Resynch2DrainsTheLineAndReturnsInTime) {
    m_log.clear();
    EXPECT_TRUE(Resynch2());
    EXPECT_TRUE(m_log.contains("Attempting to resynch"));
    EXPECT_EQ(ask(31, 8), 8);

    // A line that never falls quiet: the drain stops at its limit, the caller is back in time.
    m_chip.setNoise(m_device, 5);
    const std::uint32_t start = m_clock.milliseconds();
    EXPECT_TRUE(Resynch2());
    EXPECT_LE(m_clock.milliseconds() - start, BoardLink::kRequestTimeoutMs);
}

TEST_F(ReplyFaultTest, AResynchronisationAgainstASilentBoardDoesNotHoldTheCaller) {
    m_board.setMode(BoardSimulator::Mode::kSilent);
    const std::uint32_t start = m_clock.milliseconds();
    EXPECT_TRUE(VNTAxis_ResynchCommunciation());
    EXPECT_LE(m_clock.milliseconds() - start, BoardLink::kRequestTimeoutMs);

    // The resynchronisation keeps the wire to itself meanwhile: nothing but 0x80 goes out.
    const std::size_t before = m_chip.wire(m_device).size();
    EXPECT_EQ(ask(31, 9), -1);
    const std::vector<std::uint8_t> wire = m_chip.wire(m_device);
    for (std::size_t at = before; at < wire.size(); ++at)
        ASSERT_EQ(wire[at], 0x80) << "at " << at;

    const std::uint32_t closing = m_clock.milliseconds();
    EXPECT_TRUE(VntAxis_Close());
    EXPECT_TRUE(runUntil(BoardLink::kRequestTimeoutMs, [&] { return !m_link->readerRunning(); }));
    EXPECT_LE(m_clock.milliseconds() - closing, BoardLink::kRequestTimeoutMs);
}
