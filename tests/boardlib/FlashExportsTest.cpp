/*
 * Runs the exported flash and version functions against a simulated board with flash memory
 * attached. A call travels through the link as a datagram, the board changes or reads m_flash, and
 * the tests compare the call's result with the flash contents, the datagrams received and the log.
 * Time is virtual and moves through run() and runUntil(), so a test that starts a thread of its
 * own must make that thread take part in the clock. Calls that don't wait for an answer need a
 * runUntil() before their effect can be checked.
 */
#include "BoardLinkFixture.h"
#include "SimulatedFlash.h"
#include "TestBytes.h"
#include "VntAxis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <latch>
#include <map>
#include <numeric>
#include <regex>
#include <thread>

using namespace Vantrel::Board;

// A board with flash behind it (erased, the stand model byte in place).
class FlashExportsTest : public BoardLinkFixture {
protected:
    static constexpr std::uint32_t kStandModel = 0x1007E;

    // The flash is filled and attached before the link opens, so the board has it from the first
    // datagram on.
    void SetUp() override {
        BoardLinkFixture::SetUp();
        m_flash.preset(kStandModel, {0x2A});
        m_board.setFlash(&m_flash);
        ASSERT_TRUE(open());
        m_log.clear();
    }
    // The flash is detached first because m_flash is destroyed before the members of the base
    // class, and the board would otherwise be left with a pointer to it.
    void TearDown() override {
        m_board.setFlash(nullptr);
        BoardLinkFixture::TearDown();
    }
    // A failed read gives an empty vector, which can't equal the bytes a test expects. The 0xEE
    // fill reveals places that a successful read left unwritten.
    std::vector<std::uint8_t> read(std::uint32_t address, std::uint8_t count) {
        std::vector<std::uint8_t> bytes(count, 0xEE);
        if (!VNTAxis_ReadRange(address, count, bytes.data()))
            return {};
        return bytes;
    }

    SimulatedFlash m_flash;
    std::map<std::uint8_t, std::vector<std::uint8_t>> m_answers; // set before the responder uses it
};

TEST_F(FlashExportsTest, ProgramEraseReadBackAndChecksumOnTheBoardsFlash) {
    std::vector<std::uint8_t> image(200);
    std::iota(image.begin(), image.end(), 1);
    constexpr std::uint32_t kBase = 0x8000;

    // Programming can only clear bits, so the range is erased before the image goes in.
    EXPECT_TRUE(VNTAxis_EraseRangeWait(kBase, 0x1000, 2000));
    EXPECT_TRUE(m_log.inOrder("Erasing 00008000 length 00001000\n", "Erase Returned succesfully\n"));
    EXPECT_TRUE(VNTAxis_ProgramRange(kBase, static_cast<std::uint8_t>(image.size()), image.data()));
    // Programming returns without waiting for the board, so the flash is watched until the image
    // is there.
    ASSERT_TRUE(runUntil(1000, [&] { return m_flash.bytes(kBase, 200) == image; }));
    EXPECT_EQ(read(kBase, 200), image);

    std::uint32_t sum = 0;
    EXPECT_TRUE(VNTAxis_GetFlashChecksum(kBase, 200, &sum));
    // The sum of 1 to 200 is 200 * 201 / 2 = 20100, or 0x4E84 as logged.
    EXPECT_EQ(sum, 20100u) << "1 + 2 + ... + 200";
    EXPECT_TRUE(m_log.contains("get Checksum responded 0x00004E84\n"));

    EXPECT_TRUE(VNTAxis_EraseRangeWait(kBase, 0x1000, 2000));
    EXPECT_EQ(read(kBase, 4), (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(m_flash.eraseCount(), 2);
    // The erased range ends at 0x8FFF, far below the stand model byte at 0x1007E.
    EXPECT_EQ(read(kStandModel, 1), (std::vector<std::uint8_t>{0x2A})) << "the stand model byte";
}

TEST_F(FlashExportsTest, ARefusedEraseFailsAtOnceAndLeavesTheLinkUsable) {
    // The board now answers an erase with error 5 and leaves the flash as it is, so the erase
    // count stays 0.
    m_flash.refuseErase(5);
    const std::uint32_t start = m_clock.milliseconds();
    EXPECT_FALSE(VNTAxis_EraseRangeWait(0x8000, 0x1000, 10000));
    EXPECT_LT(m_clock.milliseconds() - start, 1000u) << "the board's refusal ends the wait";
    EXPECT_TRUE(m_log.contains("Erase Flash Returned error 5\n"));
    EXPECT_EQ(m_flash.eraseCount(), 0);
    // Other datagrams are held back during an erase. This read works only if the refusal has
    // lifted that block.
    EXPECT_EQ(read(kStandModel, 1), (std::vector<std::uint8_t>{0x2A})) << "other datagrams go out again";

    m_flash.refuseErase(0);
    EXPECT_TRUE(VNTAxis_EraseRangeWait(0x8000, 0x1000, 10000));
}

// Type 20 is the erase and type 2 the position request. While the erase waits for its answer,
// position requests stop and other calls are turned away at once.
TEST_F(FlashExportsTest, WhileAnEraseRunsOnlyTheEraseGoesOutAndItsLimitHolds) {
    m_flash.setEraseMs(1500);
    std::atomic<bool> erased{false};
    std::atomic<bool> done{false};
    std::latch attached(1); // time runs only once the eraser takes part in it
    // The thread joins the virtual clock before it counts the latch down. Its result is stored
    // before done is set, and the notify wakes the waiting side to look at done again.
    std::thread eraser([&] {
        VirtualClockParticipant participant(m_clock);
        attached.count_down();
        erased = VNTAxis_EraseRangeWait(0x8000, 0x100, 3000);
        done = true;
        m_clock.notify();
    });
    attached.wait();
    // The erase has reached the board at this point. The 1000 ms run below stays inside its 1500
    // ms, so the erase is still going when the version is asked for.
    ASSERT_TRUE(runUntil(1000, [&] { return countReceived(20) == 1; }));
    const int positions = countReceived(2);
    run(1000);
    EXPECT_EQ(countReceived(2), positions) << "no position requests during the erase";
    std::uint8_t revision = 0;
    EXPECT_FALSE(VNTAxis_GetMBVersion(&revision));
    EXPECT_TRUE(m_log.contains("Called 11 while in CMD_MAN_ERASE\n"));
    // The erase can finish only while virtual time moves, so the test waits for done first.
    // Joining straight away could block forever.
    ASSERT_TRUE(runUntil(5000, [&] { return done.load(); }));
    eraser.join();
    EXPECT_TRUE(erased.load());

    m_flash.setEraseMs(5000);
    const std::uint32_t start = m_clock.milliseconds();
    EXPECT_FALSE(VNTAxis_EraseRangeWait(0x8000, 0x100, 2000));
    EXPECT_GE(m_clock.milliseconds() - start, 2000u);
    EXPECT_LE(m_clock.milliseconds() - start, 2100u) << "the caller's limit, and the type's turn";
    EXPECT_TRUE(m_log.contains("Timed out waiting for erase to complete\n"));
    // 2000 ms of waiting plus 4000 ms pass the 5000 ms the erase takes, so its answer has come in
    // before the next erase starts.
    run(4000); // the late answer arrives and is dropped
    m_flash.setEraseMs(0);
    EXPECT_TRUE(VNTAxis_EraseRangeWait(0x8000, 0x100, 2000))
        << "a late answer is not taken for the next erase";
}

TEST_F(FlashExportsTest, ReadAndProgramRangesKeepTheirLimits) {
    EXPECT_EQ(read(kStandModel, 1), (std::vector<std::uint8_t>{0x2A}));
    EXPECT_EQ(read(0x100, 0), (std::vector<std::uint8_t>{}));

    // With a count of 0 the data pointer may be null.
    EXPECT_TRUE(VNTAxis_ProgramRange(0x100, 0, nullptr));
    ASSERT_TRUE(runUntil(500, [&] { return countReceived(19) == 1; }));
    EXPECT_EQ(m_board.received().back().payload, TestBytes().be32(0x100).bytes()) << "only the address";

    // The payload is a 4-byte address followed by the data, so 251 data bytes make 255 in all. The
    // refused call with 252 sends nothing, which leaves the empty and the full one as the two
    // datagrams counted.
    std::vector<std::uint8_t> tooMany(252, 0);
    EXPECT_FALSE(VNTAxis_ProgramRange(0x100, 252, tooMany.data()));
    EXPECT_TRUE(m_log.contains("VNTAxis_ProgramRange count 252 above 251\n"));
    EXPECT_TRUE(VNTAxis_ProgramRange(0x100, 251, tooMany.data()));
    run(100);
    EXPECT_EQ(countReceived(19), 2);

    // Beyond the flash the board answers no bytes: that is no read.
    std::uint8_t buffer[8] = {};
    EXPECT_FALSE(VNTAxis_ReadRange(0x7FFFFFF0, 8, buffer));
    EXPECT_TRUE(m_log.contains("VNTAxis_ReadRange reply of 0 bytes, 8 needed\n"));
    // Only type 28, the read, is lost here, so the call ends in a time-out and not in a short
    // reply.
    m_board.setFaults({.dropPercent = 100, .types = {28}});
    EXPECT_FALSE(VNTAxis_ReadRange(0x100, 8, buffer));
    EXPECT_TRUE(std::regex_search(m_log.text(), std::regex("VNTAxis_ReadRange timeout \\d+\n")));
}

// Each write programs 8 bytes, waits for the reply, reads the place back and compares. Nothing is
// erased, so a place takes a new value only where that needs no cleared bit set again.
TEST_F(FlashExportsTest, ParameterWritesAreAnsweredAndReadBackWithoutAnErase) {
    struct Row {
        const char* what;
        std::function<bool()> write;
        std::uint32_t address;
        std::vector<std::uint8_t> bytes;
    };
    // Each channel or sensor has its own address, and sensor numbers other than 1 and 2 share the
    // last one. Force records store the float first and the integer after it, the reverse of the
    // argument order.
    const std::vector<Row> rows = {
        {"channel 3", [] { return VntAxis_CNCSetVoltResolution(1.5f, -0.25f, 3); }, 0x1005C,
         TestBytes().beFloat(1.5f).beFloat(-0.25f)},
        {"channel 4", [] { return VntAxis_CNCSetVoltResolution(2.0f, 0.5f, 4); }, 0x10054,
         TestBytes().beFloat(2.0f).beFloat(0.5f)},
        {"sensor 1", [] { return VntAxis_CNCSetForceResolution(1000, 0.01f, 1); }, 0x1006C,
         TestBytes().beFloat(0.01f).be32(1000)},
        {"sensor 2", [] { return VntAxis_CNCSetForceResolution(2000, 0.02f, 2); }, 0x10064,
         TestBytes().beFloat(0.02f).be32(2000)},
        {"other sensor", [] { return VntAxis_CNCSetForceResolution(-3, 0.03f, 9); }, 0x10074,
         TestBytes().beFloat(0.03f).be32(static_cast<std::uint32_t>(-3))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_TRUE(row.write());
        EXPECT_EQ(m_flash.bytes(row.address, 8), row.bytes);
        const auto received = m_board.received();
        // Searching from the end finds the newest datagram of each type, and a smaller distance
        // from the end means a later one. Both searches use the same list, so their distances can
        // be compared.
        const auto readBack =
            std::find_if(received.rbegin(), received.rend(), [](const auto& d) { return d.type == 28; });
        const auto program =
            std::find_if(received.rbegin(), received.rend(), [](const auto& d) { return d.type == 19; });
        ASSERT_TRUE(readBack != received.rend() && program != received.rend());
        EXPECT_LT(readBack - received.rbegin(), program - received.rbegin()) << "read back after the program";
        EXPECT_EQ(readBack->payload, TestBytes().be32(row.address).u8(8).bytes());
    }
    EXPECT_TRUE(m_log.contains("Writing CH:3 slope:1.500000 intersect:-0.250000\n"));
    EXPECT_EQ(countReceived(20), 0) << "no erase: the area holds the stand model byte and the calibrations";
    EXPECT_EQ(m_flash.bytes(kStandModel, 1), (std::vector<std::uint8_t>{0x2A}));

    // Flash keeps cleared bits: a different value over an unerased one reads back wrong.
    EXPECT_FALSE(VntAxis_CNCSetVoltResolution(-1.0f, 3.0f, 3));
    EXPECT_TRUE(m_log.contains("VntAxis_CNCSetVoltResolution read back differs at 0001005C\n"));

    // Counted before the call, because the log line is written even for a channel that is then
    // refused. The unchanged count proves that nothing was sent.
    const int programs = countReceived(19);
    EXPECT_FALSE(VntAxis_CNCSetVoltResolution(1.0f, 1.0f, 2));
    EXPECT_TRUE(m_log.contains("Writing CH:2 slope:1.000000 intersect:1.000000\n"));
    EXPECT_EQ(countReceived(19), programs) << "channel 2 has no place";

    m_flash.refuseProgram(3);
    EXPECT_FALSE(VntAxis_CNCSetForceResolution(1, 1.0f, 1));
    EXPECT_TRUE(m_log.contains("CMD_MAN_PROGRAM error 3\n"));
    m_flash.refuseProgram(0);
    m_board.setFaults({.dropPercent = 100, .types = {19}});
    // The values are those the sensor 1 row already wrote, so it is the absent reply and not the
    // flash contents that fails the call.
    EXPECT_FALSE(VntAxis_CNCSetForceResolution(1000, 0.01f, 1));
    EXPECT_TRUE(m_log.contains("VntAxis_CNCSetForceResolution got no program reply\n"));
}

TEST_F(FlashExportsTest, VersionsAndRevisionsComeFromTheirReplies) {
    // The single reply of type 23 serves three calls: bytes 0 to 2 are the boot loader version, 3
    // to 5 the application version, and 6 is handed out unchanged.
    m_answers = {
        {10, {0}}, {11, {0x3C}}, {12, {0x12, 0x34}}, {23, {1, 2, 3, 4, 5, 6, 1}}, {35, {1, 2, 3, 0x84}}};
    // The reader thread asks the board too: the answers live as long as the fixture.
    m_board.setResponder(
        [this](std::uint8_t type,
               const std::vector<std::uint8_t>& payload) -> std::optional<std::vector<std::uint8_t>> {
            // Types without an entry are echoed, so the link's own requests keep getting answers.
            const auto found = m_answers.find(type);
            return found == m_answers.end() ? payload : found->second;
        });
    std::uint8_t edge = 9;
    std::uint8_t board = 0;
    std::uint16_t fpga = 0;
    EXPECT_TRUE(VNTAxis_GetEdgeVersion(&edge));
    // An edge version of 0 is a valid reply and is logged as (None).
    EXPECT_EQ(edge, 0);
    EXPECT_TRUE(VNTAxis_GetMBVersion(&board));
    EXPECT_EQ(board, 0x3C);
    EXPECT_TRUE(VNTAxis_GetFPGAVersion(&fpga));
    EXPECT_EQ(fpga, 0x1234);
    std::uint8_t version[3] = {};
    EXPECT_TRUE(VNTAxis_GetBootLoaderVersion(&version[0], &version[1], &version[2]));
    EXPECT_EQ(std::vector<std::uint8_t>(version, version + 3), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_TRUE(VNTAxis_GetApplicationVersion(&version[0], &version[1], &version[2]));
    EXPECT_EQ(std::vector<std::uint8_t>(version, version + 3), (std::vector<std::uint8_t>{4, 5, 6}));
    std::uint8_t running = 0;
    EXPECT_TRUE(VNTAxis_IsRunningBootLoader(&running));
    EXPECT_EQ(running, 1);
    std::int32_t revisions = 0;
    EXPECT_TRUE(VNTAxis_ReadAxisRev(&revisions));
    EXPECT_EQ(static_cast<std::uint32_t>(revisions), 0x84030201u) << "byte 0 lowest";
    for (const char* line :
         {"EDGE (None)\n", "MB REV 3C\n", "FPGA REV 1234\n", "FIRMWARE Boot V1.2.3\n",
          "FIRMWARE Application V4.5.6\n", "Currently running the application\n", "Revs 01,02,03,84\n"})
        EXPECT_TRUE(m_log.contains(line)) << line;

    m_board.setFaults({.dropPercent = 100, .types = {35}});
    // A value no reply contains, to show that a time-out leaves the output untouched.
    revisions = 7;
    EXPECT_FALSE(VNTAxis_ReadAxisRev(&revisions));
    EXPECT_EQ(revisions, 7);
    EXPECT_TRUE(std::regex_search(m_log.text(), std::regex("VNTAxis_ReadAxisRev timeout \\d+\n")));
    EXPECT_FALSE(m_log.contains("VNTAxis_GetMBVersion timeout")) << "busy waits log no time-out of their own";
}

TEST_F(FlashExportsTest, FpgaAndImageDatagramsGoOutWithoutWaiting) {
    EXPECT_TRUE(VNTAxis_ProgramFPGA(0x40000));
    EXPECT_TRUE(VNTAxis_GotoImage(0x10000));
    run(100);
    EXPECT_EQ(countReceived(21), 1);
    EXPECT_EQ(countReceived(22), 1);
    EXPECT_TRUE(VNTAxis_EraseRange(0x9000, 0x10));
    // The erase without waiting returns before the board has answered. Its success line comes
    // later from the reader, so the log is watched for it.
    ASSERT_TRUE(runUntil(500, [&] { return m_log.contains("Erase Returned succesfully\n"); }));
    EXPECT_TRUE(m_log.contains("Erasing 00009000 length 00000010\n"));
}
