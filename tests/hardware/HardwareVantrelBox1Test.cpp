/*
 * Runs the board-backed stand against a simulated USB chip and board. Constructing
 * HardwareVantrelBox1 opens the library and configures the controller, after which the tests read
 * its info lines, its error bits and its kind. The last two tests take the driver away and check
 * when HardwareManager keeps the emulated stand and when it changes to the board. The chip must be
 * set up before the object is made, since opening happens in the constructor.
 */
#include "BoardStandFixture.h"
#include "ControllerSettingsFile.h"
#include "HardwareVantrelBox1.h"
#include "IniSettings.h"
#include "StandBoardQuery.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

class HardwareVantrelBox1Test : public BoardStandFixture {
protected:
    // The board answers its position request with `status` as the status word.
    void answerStatus(std::uint16_t status) {
        m_board.setResponder(
            [status](std::uint8_t type,
                     const std::vector<std::uint8_t>& payload) -> std::optional<std::vector<std::uint8_t>> {
                // Type 2 gets six bytes: the position 7 in four, then the status with its high
                // byte first, so 0x0002 ends in 0, 2. Other requests are echoed.
                if (type == 2)
                    return std::vector<std::uint8_t>{0, 0, 0, 7, static_cast<std::uint8_t>(status >> 8),
                                                     static_cast<std::uint8_t>(status)};
                return payload;
            });
    }

    SampleQueue m_queue{"BoardHardwareTestSamples", 0};
};

} // namespace

TEST_F(HardwareVantrelBox1Test, AOneAxisControllerOpensConfiguresItsControllerAndAnswersItsLines) {
    setStandModel(12);
    HardwareVantrelBox1 board(m_queue);
    ASSERT_TRUE(board.isInitialised());
    // The kind is 1 with four channels until infoLine(0) is asked for; that call settles it as 3
    // with two channels. The order of these checks therefore matters.
    EXPECT_EQ(board.boardKind(), 1);
    EXPECT_EQ(board.channelCount(), 4);
    EXPECT_FALSE(board.isSimulated());
    EXPECT_TRUE(board.isPresent());
    EXPECT_EQ(board.interfaceName(), L"Vantrel Encoder Hardware/Interface");
    EXPECT_EQ(m_log.count("processor_installed 1\n"), 1u);
    EXPECT_EQ(ReadIniString(ControllerSettingsFile::kFileName, L"TWB-330", L"Proportional Factor", L""),
              L"250.000000");

    EXPECT_EQ(board.infoLine(0), L"Vantrel USB 1 Axis Controller");
    EXPECT_EQ(board.boardKind(), 3);
    EXPECT_EQ(board.channelCount(), 2);
    // rfind with start 0 can match at the very beginning alone, so this tests the prefix and
    // leaves the version number open.
    EXPECT_EQ(board.infoLine(1).rfind(L"FPGA version: ", 0), 0u);
    EXPECT_EQ(board.infoLine(2).rfind(L"Hardware version: ", 0), 0u);
    EXPECT_EQ(board.infoLine(3).rfind(L"Firmware App version: ", 0), 0u);
    EXPECT_EQ(board.infoLine(4).rfind(L"zero offset: ", 0), 0u);
    EXPECT_EQ(board.infoLine(5), L"");
    // The first "e" stands four characters from the end, which fits an exponent with a sign and
    // two digits, such as e-05.
    EXPECT_EQ(ForceResolutionText().find(L"e"), ForceResolutionText().size() - 4);

    board.done();
    EXPECT_EQ(m_log.count("HardwareVantrelBox1::done VntAxis_Close returned 1\n"), 1u);
}

TEST_F(HardwareVantrelBox1Test, ErrorBitsStickUntilClearedAndOnlyChannel0ReportsOne) {
    HardwareVantrelBox1 board(m_queue);
    ASSERT_TRUE(board.isInitialised());
    answerStatus(0x0002);
    std::int32_t counts[4] = {};
    std::uint16_t status = 0;
    // Waits for the position 7, which shows that an answer from the new responder has arrived.
    // Without it the two checks below could pass before the status was seen.
    ASSERT_TRUE(m_clock.waitUntil(m_clock.milliseconds() + 1000, [&] {
        VntAxis_GetCounts(&counts[0], &counts[1], &counts[2], &counts[3], &status);
        return counts[0] == 7;
    }));
    EXPECT_FALSE(board.channelError(1)) << "error bit 1 is set, yet only channel 0 reports";
    EXPECT_FALSE(board.channelError(0));

    answerStatus(0x0001);
    ASSERT_TRUE(m_clock.waitUntil(m_clock.milliseconds() + 1000, [&] { return board.channelError(0); }));
    answerStatus(0);
    // Leaves time for answers with a clear status to come in, so the bit is shown to outlast them.
    m_clock.pause(200);
    EXPECT_TRUE(board.channelError(0)) << "sticky";
    board.clearChannelError(0);
    // Gives a cleared bit the chance to come back before the last check.
    m_clock.pause(200);
    EXPECT_FALSE(board.channelError(0));
}

TEST_F(HardwareVantrelBox1Test, WithoutTheDriverTheBoardStaysShutAndTheManagerKeepsTheEmulatedStand) {
    m_chip.setLibraryMissing(true);
    HardwareVantrelBox1 board(m_queue);
    EXPECT_FALSE(board.isInitialised());
    EXPECT_EQ(board.boardKind(), 0);
    // Four channels are reported even though the board never opened.
    EXPECT_EQ(board.channelCount(), 4);
    EXPECT_EQ(board.infoLine(0), L"Unknown Card");
    EXPECT_EQ(board.infoLine(1), L"FPGA version: 0");
    EXPECT_EQ(board.infoLine(2), L"Hardware version: 0");
    EXPECT_EQ(board.infoLine(3), L"");

    // Built while the library is missing, so its own detection ends at the emulated stand.
    HardwareManager manager;
    const ZendalInstanceSeam<HardwareManager>::Scoped useManager(&manager);
    EXPECT_TRUE(manager.isEmulated());
    HardwareManager::installBoardQuery();
    EXPECT_FALSE(StandBoardQuery::isBoardAttached());
    m_chip.setLibraryMissing(false);
    // Bringing the driver back changes nothing by itself; the manager looks for a board again when
    // it is told to choose.
    manager.chooseHardware();
    EXPECT_FALSE(manager.isEmulated());
    EXPECT_TRUE(StandBoardQuery::isBoardAttached());
    // Takes the query out again so that it does not stay installed for later tests.
    StandBoardQuery::install(nullptr);
}

TEST_F(HardwareVantrelBox1Test, ARedetectionWithoutABoardKeepsTheEmulatedStandAndItsNewestSample) {
    m_chip.setLibraryMissing(true);
    const SmartCountedPtr<Hardware> emulated(new QueueHardware(m_queue));
    HardwareManager manager(emulated);
    for (int redetection = 0; redetection < 3; ++redetection) {
        StreamMessagePtr sample = Sample(1.0f);
        sample->m_i = 0x2F00;
        ASSERT_TRUE(m_queue.append(sample));
        // Moves the sample from the queue into the stand, so that the following detection has a
        // newest sample to lose.
        manager.readChannel(0);
        manager.chooseHardware();
        // Compares the pointers: an equal but newly made emulated stand would fail, as it would
        // not hold the sample read above.
        EXPECT_EQ(manager.hardware().get(), emulated.get()) << "re-detection " << redetection;
        EXPECT_EQ(manager.ioWord(), 0x2F00) << "both limit inputs stay inactive";
    }
}
