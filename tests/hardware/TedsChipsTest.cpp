/*
 * Decodes the data pages of sensor chips and reads and writes them through a simulated board. The
 * functions tested keep their results in state shared by the whole program, so the fixture clears
 * it before and after each test. Decoding is checked on pages built by hand; reading and writing
 * go to simulated chips that answer for the board once it is open.
 */
#include "BoardStandFixture.h"
#include "SimulatedTedsChips.h"
#include "TedsChips.h"
#include "TedsLoadCellSource.h"

#include <gtest/gtest.h>

namespace {

class TedsChipsTest : public BoardStandFixture {
protected:
    void SetUp() override {
        BoardStandFixture::SetUp();
        ResetTedsChips();
        // From here on the simulated chips answer what the board is asked; a channel without a
        // chip behaves as an empty one.
        m_board.setResponder(m_chips.responder());
    }
    void TearDown() override {
        ResetTedsChips();
        BoardStandFixture::TearDown();
    }

    SimulatedTedsChips m_chips;
};

} // namespace

TEST_F(TedsChipsTest, BasicIdentificationAndTemplateFieldsDecode) {
    TedsTwoPages pages{};
    const std::uint8_t basic[] = {0x2D, 0x41, 0x03, 0x20, 0x08, 0x39, 0x30, 0x00};
    // The eight identification bytes start at index 1, and the template's bytes count from index
    // 9. The serial number has its low byte first: 0x39 and 0x30 make 0x3039, which is 12345.
    std::copy(std::begin(basic), std::end(basic), pages.begin() + 1);
    DecodeBasicTeds(pages, 1);
    EXPECT_EQ(BasicTeds(1).manufacturer, 0x012D);
    EXPECT_EQ(BasicTeds(1).model, 13);
    EXPECT_EQ(BasicTeds(1).versionLetter, L'A');
    EXPECT_EQ(BasicTeds(1).versionNumber, 2);
    EXPECT_EQ(BasicTeds(1).serialNumber, 12345u);
    EXPECT_EQ(BridgeTemplate(1).calibrationInitials, L"___");
    EXPECT_FLOAT_EQ(BridgeTemplate(1).impedance, 1.0f);
    EXPECT_FLOAT_EQ(BridgeTemplate(1).excitationNominal, 0.1f);

    // Clears the byte that was 0x20, which leaves no version letter, and that is shown as an
    // underscore.
    pages[4] = 0x00;
    // Calibration date 0x1235: (t25 >> 7) + t26 * 2 + t27 * 512; initials "ABC" from v = 1 + 2 * 32 + 3 * 1024.
    pages[9 + 25] = 0x80;
    pages[9 + 26] = 0x1A;
    const unsigned initials = 1 + 2 * 32 + 3 * 1024;
    // The byte is shared. The initials' value 3137 is odd, so its lowest bit sets bit 7 and the
    // byte becomes 0x89; the date takes only the 9 below it: 1 + 26 * 2 + 9 * 512 = 4661, or
    // 0x1235.
    pages[9 + 27] = static_cast<std::uint8_t>(0x09 | ((initials & 1) << 7));
    pages[9 + 28] = static_cast<std::uint8_t>((initials >> 1) & 0xFF);
    pages[9 + 29] = static_cast<std::uint8_t>((initials >> 9) & 0x3F);
    DecodeBasicTeds(pages, 0);
    EXPECT_EQ(BasicTeds(0).versionLetter, L'_');
    EXPECT_EQ(BridgeTemplate(0).calibrationDate, 0x1235);
    EXPECT_EQ(BridgeTemplate(0).calibrationInitials, L"ABC");
    EXPECT_EQ(LoadCellCalibrationDate(), 0x1235);
    EXPECT_EQ(LoadCellSerialNumber(), 12345);
    // A serial number in the settings takes precedence over the 12345 just decoded.
    writeDataFile("Settings/Vantrel.ini", "[Options]\nFakeSN=4711\n");
    EXPECT_EQ(TedsLoadCellSource().serialNumber(), 4711);

    DecodeBasicTeds(pages, 3);
    EXPECT_EQ(BasicTeds(1).serialNumber, 12345u) << "no channel 3: nothing changes";
}

TEST_F(TedsChipsTest, TheChipsAreReadOverTheBoardAndTheFrameCapacityFollowsTheModelByte) {
    setStandModel(12);
    SimulatedTedsChips::Page page1{};
    page1[1] = 0x2D;
    page1[2] = 0x41;
    page1[3] = 0x03;
    page1[6] = 0x39;
    page1[7] = 0x30;
    m_chips.setPage(0, 1, page1);
    SimulatedTedsChips::Page page9{};
    const float gauge = 25.0f;
    std::memcpy(&page9[1], &gauge, 4);
    page9[5] = 3;
    const char name[] = "Clip 25";
    // Leaves out the terminating zero of the literal; the page is zeroed already.
    std::copy(std::begin(name), std::end(name) - 1, page9.begin() + 6);
    m_chips.setPage(2, 9, page9);
    ASSERT_TRUE(open());

    ReadBasicTeds();
    EXPECT_EQ(LoadCellTedsModel(), 13);
    EXPECT_EQ(BasicTeds(0).serialNumber, 12345u);
    EXPECT_EQ(FrameCapacity(), 1500.0f);
    ReadExtensometerTedsInfo(2);
    EXPECT_EQ(ExtensometerModelName(2), L"Clip 25");
    EXPECT_EQ(ExtensometerTedsGaugeLength(2), 25.0f);
    EXPECT_EQ(ExtensometerTedsFlag(2), 3);
    ReadExtensometerTedsInfo(1);
    EXPECT_EQ(ExtensometerModelName(1), L"Unknown") << "no chip on channel 1";

    // The capacity is checked after another read with the new model byte: 12 gave 1500, and 0xFF
    // gives 500.
    setStandModel(0xFF);
    ReadBasicTeds();
    EXPECT_EQ(FrameCapacity(), 500.0f);
}

TEST_F(TedsChipsTest, ALoadCellTableWrittenReadsBackWithTheWritesTimeAndAnAbsentChipTakesNothing) {
    ASSERT_TRUE(open());
    // A reference to the shared table, so the values filled in here are the ones that get written.
    CalibrationTable& table = LoadCellCalibration();
    for (std::size_t at = 0; at < CalibrationTable::kValues; ++at)
        table.values[at] = 0.5f * static_cast<float>(at) - 3.25f;
    EXPECT_FALSE(WriteLoadCellCalibration());
    EXPECT_EQ(m_log.count("gLoadCellCalibrationPairs["), 0u) << "no chip on channel 0 yet";

    m_chips.fit(0);
    EXPECT_TRUE(WriteLoadCellCalibration());
    // A copy is needed, because the table itself is cleared and read again below.
    const CalibrationTable written = table;
    EXPECT_NE(written.time, 0u);
    // Pair 19, second value, is index 39: 0.5 * 39 - 3.25 = 16.25.
    EXPECT_EQ(m_log.count("gLoadCellCalibrationPairs[19][1],16.250000\n"), 1u);
    table = CalibrationTable();
    ReadLoadCellCalibration();
    EXPECT_EQ(table.values, written.values);
    EXPECT_EQ(table.time, written.time);
    // The top byte of the write's time ends up in byte 25 of page 12.
    EXPECT_EQ(m_chips.page(0, 12)[25], static_cast<std::uint8_t>(written.time >> 24));

    EXPECT_FALSE(WriteExtensometerCalibration());
    EXPECT_EQ(m_log.count("Extensometer not present\n"), 1u);
}
