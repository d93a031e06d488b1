/*
 * These tests run the library's exported axis functions against a simulated counter card instead
 * of a board that speaks datagrams. The fixture puts register values into the card and opens the
 * link. From then on a background reader polls the card in passes, and the exported getters return
 * what the last pass stored, while the version functions read a register on demand. Time comes
 * from the fixture's clock, so a test changes the card, lets passes run and then looks at the
 * getters, the log and the card's own record of reads and writes.
 */
#include "CounterCard.h"
#include "BoardLinkFixture.h"
#include "VntAxis.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Vantrel::Board;

// The counter card: its description names the one-axis controller's channel A (so that it is opened)
// and, at its last "Vantrel", a 'T' seven characters after the kind character (a card without
// processor). The device listed before it makes the board kind 2.
class CounterCardTest : public BoardLinkFixture {
protected:
    void addDevices() override {
        m_chip.addDevice("Vantrel USB 2 Axis Card");
        // The board is given the card before the device is added, so bytes sent to that device
        // reach the card from the first one on. The board keeps only a pointer.
        m_board.setCounterCard(&m_card);
        m_device = m_chip.addDevice("Vantrel USB 1 Axis Controller / Vantrel USB 2 Axis TTL A", &m_board);
    }
    void SetUp() override {
        BoardLinkFixture::SetUp();
        // Registers 4, 6 and 8 hold axis 0's count, high byte first: FF FF FE is 0xFFFFFE, which
        // is -2 in 24 bits. The values are in place before open() so that the first pass already
        // finds them.
        m_card.setRegister(4, 0xFF);
        m_card.setRegister(6, 0xFF);
        m_card.setRegister(8, 0xFE);
        m_card.setCount(12, 256);
        ASSERT_TRUE(open());
    }
    // Searches the recorded writes for the pair; a match tells neither when the write came nor how
    // often.
    bool wrote(std::uint8_t address, std::uint8_t value) const {
        for (const auto& [at, written] : m_card.writes()) {
            if (at == address && written == value)
                return true;
        }
        return false;
    }
    // Long enough for a few reader passes.
    void passes() { run(200); }
    // Runs `change` between two reader passes: a pass holds the axis lock from its first read to its
    // last, so a change made under it reaches one whole pass. The clock runs meanwhile, so that a pass
    // that waits on it can finish.
    template <class Change>
    void betweenPasses(Change change) {
        m_clock.detachThread();
        Vantrel::Platform::NamedMutex& lock = m_link->axisLock();
        const bool held = lock.lock(Vantrel::Board::BoardLink::kLockWaitMs);
        // Attached again before the assertion, which returns from this helper when the lock was
        // not obtained; the thread would otherwise stay detached from the clock. That return ends
        // only the helper, not the calling test.
        m_clock.attachThread();
        ASSERT_TRUE(held);
        change();
        lock.unlock();
    }

    SimulatedCounterCard m_card;
};

TEST_F(CounterCardTest, OpensInHostBusModeAndPollsTheTwoCounts) {
    EXPECT_EQ(m_link->boardKind(), 2);
    EXPECT_TRUE(m_log.inOrder("VNT:Entered Host Port Mode\n", "MPSSE synchronized\n"));
    EXPECT_EQ(m_log.count("MPSSE synchronized\n"), 2);
    passes();
    std::int32_t counts[4] = {};
    // Starts at 9 so that the 0 expected below can only come from the call.
    std::uint16_t status = 9;
    ASSERT_TRUE(VntAxis_GetCounts(&counts[0], &counts[1], &counts[2], &counts[3], &status));
    EXPECT_EQ(counts[0], -2) << "FF FF FE";
    EXPECT_EQ(counts[1], 256);
    EXPECT_EQ(status, 0);
    std::int32_t axis0 = 0;
    std::int32_t axis1 = 0;
    ASSERT_TRUE(VntAxis2_GetCounts(&axis0, &axis1, &status));
    EXPECT_EQ(axis0, -2);
    EXPECT_EQ(axis1, 256);
    float position = 0.0f;
    ASSERT_TRUE(VntAxis_GetPos(0, &position, &status));
    // One count is 0.001 of a position unit, so -2 counts give -0.002 and 256 give 0.256.
    EXPECT_FLOAT_EQ(position, -0.002f);
    ASSERT_TRUE(VntAxis_GetPos(1, &position, &status));
    EXPECT_FLOAT_EQ(position, 0.256f);
    EXPECT_TRUE(wrote(20, 0)) << "the status register is written before the counts are read";
    EXPECT_EQ(countReceived(2), 0) << "no datagrams reach the card";
    EXPECT_FALSE(m_log.contains("VNT_READ_ERROR"));

    // The two values on either side of the 24-bit sign bit: the largest positive count stays as it
    // is, and the next one becomes the most negative.
    EXPECT_EQ(CounterCard::SignExtend24(0x7FFFFF), 0x7FFFFF);
    EXPECT_EQ(CounterCard::SignExtend24(0x800000), -0x800000);
}

TEST_F(CounterCardTest, RegistersAreReadByVote) {
    struct Vote {
        std::vector<std::uint8_t> reads; // before the register's own value 0x33
        bool read;
        std::uint8_t value;
        int readCount;
    };
    // Two equal reads settle a value, and a third is made only when the first two differ. With {1,
    // 2, 2} the reads 1 and 2 disagree and the third decides for 2; with {1, 2, 3} no two agree
    // and the call fails.
    const Vote votes[] = {
        {{}, true, 0x33, 2},
        {{1, 2, 2}, true, 2, 3}, // the third agrees with the second
        {{1, 2, 1}, true, 1, 3}, // the third agrees with the first
        {{1, 2, 3}, false, 0, 3},
    };
    m_card.setRegister(18, 0x33);
    for (const Vote& vote : votes) {
        SCOPED_TRACE(::testing::PrintToString(vote.reads));
        m_log.clear();
        // Each row queues either nothing or exactly the three values its reads use up, so nothing
        // is left over for the next row.
        m_card.queueReads(18, vote.reads);
        const int before = m_card.reads(18);
        std::uint8_t revision = 0;
        EXPECT_EQ(VNTAxis2_GetFPGAVersion(&revision), vote.read);
        EXPECT_EQ(revision, vote.value);
        EXPECT_EQ(m_card.reads(18) - before, vote.readCount);
        EXPECT_EQ(m_log.contains("VNT_READ_ERROR \n"), !vote.read);
    }
    // Only the low part of the register is the version: 0xE5 gives 5. The log line below shows the
    // raw byte, 229.
    m_card.setRegister(22, 0xE5);
    std::uint8_t motherboard = 0;
    EXPECT_TRUE(VNTAxis2_GetMBVersion(&motherboard));
    EXPECT_EQ(motherboard, 5);

    // An answer of four bytes is logged and the register read again.
    m_log.clear();
    m_card.padAnswers(22, 1);
    EXPECT_TRUE(VNTAxis2_GetMBVersion(&motherboard));
    EXPECT_EQ(motherboard, 5);
    EXPECT_TRUE(m_log.contains("Large data packet command 22 bytes returned 4 229,229,229,229,\n"));
    m_card.padAnswers(22, 100);
    EXPECT_FALSE(VNTAxis2_GetMBVersion(&motherboard)) << "an answer that never comes right is no value";
    EXPECT_TRUE(m_link->linkOpen()) << "only the reader's pass closes the link";
}

TEST_F(CounterCardTest, ThreeDifferentReadsInAPassCloseTheLinkAfterThatPass) {
    passes();
    int axis1Reads = 0;
    betweenPasses([&] {
        // Register 6 is the middle byte of axis 0's count, read early in the pass. Register 16 is
        // the last byte of axis 1's, so its read count shows whether the pass went on after the
        // failed vote.
        m_card.queueReads(6, {1, 2, 3});
        axis1Reads = m_card.reads(16);
    });
    passes();
    EXPECT_TRUE(m_log.inOrder("VNT_READ_ERROR \n", "comm_status_total 128\nVntAxis_Close\n"));
    EXPECT_FALSE(m_link->linkOpen());
    EXPECT_FALSE(m_chip.isOpen(m_device));
    EXPECT_FALSE(m_link->readerRunning());
    // Exactly two more reads mean one agreeing pair, hence one pass; a further pass would have
    // added more.
    EXPECT_EQ(m_card.reads(16), axis1Reads + 2) << "the pass went on to the end";
    std::uint8_t revision = 0;
    EXPECT_FALSE(VNTAxis2_GetFPGAVersion(&revision));
}

TEST_F(CounterCardTest, ReferenceMarksAndErrorsOfTheStatusRegister) {
    EXPECT_TRUE(VNTAxis2_EnableReferenceMarks(0x05));
    EXPECT_TRUE(VNTAxis2_ConfigureRefMarks(3));
    // The second call keeps the first one's bit and puts its own value two bits higher: 1 | (3 <<
    // 2) = 13. Of the 0x05 passed first, only bit 0 is kept.
    EXPECT_TRUE(m_log.inOrder("g_ref_enable 1\n", "g_ref_enable 13\n"));
    EXPECT_TRUE(wrote(8, 1));
    EXPECT_TRUE(wrote(8, 13));
    passes();
    // The count is set before the mark bits, so the pass that sees the mark finds 1234 to record.
    m_card.setCount(4, 1234);
    m_card.setRegister(20, 0x10 | 0x20 | 0x01); // marks on both axes, only axis 0 enabled; an error
    passes();
    std::int32_t positions[4] = {};
    std::int32_t marks = 0;
    ASSERT_TRUE(VntAxis_GetRefMarks(0, &positions[0], &positions[1], &positions[2], &positions[3], &marks));
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(positions[0], 1234);
    ASSERT_TRUE(VntAxis_GetRefMarks(1, &positions[0], &positions[1], &positions[2], &positions[3], &marks));
    EXPECT_EQ(marks, 0);
    EXPECT_TRUE(wrote(2, 0));
    EXPECT_TRUE(wrote(4, 0));
    std::int32_t axis0 = 0;
    std::uint16_t status = 0;
    ASSERT_TRUE(VntAxis2_GetCounts(&axis0, nullptr, &status));
    EXPECT_EQ(axis0, 1234);
    // The mark bits are not passed on as status: the register holds 0x31 and the caller gets 0x01.
    EXPECT_EQ(status, 0x01);
    std::uint8_t sticky = 0;
    EXPECT_TRUE(VntAxis_GetError(&sticky));
    EXPECT_EQ(sticky, 0x01);
}

TEST_F(CounterCardTest, WithoutItsLocksNothingUnreadCountsAsAValue) {
    passes();
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    // Takes the named mutex on another thread through an object of its own; the shared name is
    // what shuts the library out. Until the holder is joined the test uses EXPECT only, because an
    // early return would destroy a joinable thread and end the process.
    const auto holdLock = [&](const char* name) {
        return std::thread([&, name] {
            Vantrel::Platform::NamedMutex lock(name);
            lock.lock(1000);
            held = true;
            while (!release)
                std::this_thread::yield();
            lock.unlock();
        });
    };
    std::thread holder = holdLock("AxisLock");
    while (!held)
        std::this_thread::yield();
    // A value no count here has, to show that a failed call leaves the caller's variable alone.
    std::int32_t axis0 = 77;
    EXPECT_FALSE(VntAxis2_GetCounts(&axis0, nullptr, nullptr));
    EXPECT_EQ(axis0, 77);
    EXPECT_FALSE(VNTAxis2_EnableReferenceMarks(1));
    std::uint8_t revision = 0;
    EXPECT_FALSE(VNTAxis2_GetMBVersion(&revision));
    EXPECT_TRUE(m_log.contains("**GSL Failed:VNTAxis2_GetMBVersion(4766)\n"));
    release = true;
    holder.join();

    // Both flags are reset before the next holder starts. A stale `held` would let the test go on
    // before the lock is taken, and a stale `release` would make the holder give it up at once.
    held = false;
    release = false;
    holder = holdLock("DGLock");
    while (!held)
        std::this_thread::yield();
    revision = 0;
    // The axis lock is free this time, so the call gets further and fails at the register read
    // itself.
    EXPECT_FALSE(VNTAxis2_GetFPGAVersion(&revision));
    EXPECT_EQ(revision, 0);
    EXPECT_TRUE(m_log.contains("ReadHostBusByteFailed to get DG_LOCK\n"));
    release = true;
    holder.join();
}
