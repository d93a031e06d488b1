/*
 * Drives the exported sensor functions against a simulated board and checks both directions of the
 * link. What the board sends with m_board.send reaches the latches and queues behind the exports
 * only after settle() has let the reader run, so each injection is followed by a settle before the
 * outputs are read. In the other direction a call is made and the payload the board received is
 * compared byte by byte. The board kind is fixed before the link opens, because it decides whether
 * edge events are kept and how they are laid out. The last test needs no board and looks the
 * exports up in the built shared library.
 */
#include "EdgeSensor.h"
#include "BoardLinkFixture.h"
#include "TestBytes.h"
#include "VntAxis.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <thread>

using namespace Vantrel::Board;

namespace {

// A board kind comes from the first listed device whose description names one; the chosen channel A
// follows it.
struct KindCase {
    const char* description;
    std::uint8_t kind;
};

} // namespace

// The one-axis controller (kind 3) unless a subclass lists a device of another kind before it.
class EdgeSensorTest : public BoardLinkFixture {
protected:
    // The extra device goes in ahead of the fixture's own ones, since the first description that
    // names a kind wins. With a null description nothing is added and the fixture's list alone
    // gives kind 3.
    void addDevices() override {
        if (m_kind.description)
            m_chip.addDevice(m_kind.description);
        BoardLinkFixture::addDevices();
    }
    // Opening the link logs lines of its own, so the log is emptied last. Tests that compare the
    // whole log text depend on that.
    void SetUp() override {
        BoardLinkFixture::SetUp();
        ASSERT_TRUE(open());
        ASSERT_EQ(m_link->boardKind(), m_kind.kind);
        m_log.clear();
    }
    // Lets the reader take in what the board sent.
    void settle() { run(200); }

    KindCase m_kind{nullptr, 3};
};

class EdgeKindTest : public EdgeSensorTest, public ::testing::WithParamInterface<KindCase> {
protected:
    // The parameter has to be in m_kind before the base SetUp runs, because that lists the device
    // and compares the opened board with it.
    void SetUp() override {
        m_kind = GetParam();
        EdgeSensorTest::SetUp();
    }
};

INSTANTIATE_TEST_SUITE_P(Kinds, EdgeKindTest,
                         ::testing::Values(KindCase{nullptr, 3}, KindCase{"Vantrel USB 4 Axis Board", 1},
                                           KindCase{"Vantrel USB 3 Axis Board", 4}),
                         [](const auto& info) { return "Kind" + std::to_string(info.param.kind); });

class KindOneEdgeTest : public EdgeSensorTest {
protected:
    // Same order as above: the kind is set first, then the base opens the link and checks it.
    void SetUp() override {
        m_kind = {"Vantrel USB 4 Axis Board", 1};
        EdgeSensorTest::SetUp();
    }
};

// Axis bytes on the wire count from 1 while the exported call counts from 0, so byte 2 is read
// back as axis 1. Five marks are sent and four places exist: the oldest, -100, falls out and the
// rest come newest first, while the count still says 5.
TEST_F(EdgeSensorTest, ReferenceMarksKeepTheFourNewestPerAxis) {
    for (std::int32_t position = 1; position <= 5; ++position)
        m_board.send(252, TestBytes().u8(2).be32(static_cast<std::uint32_t>(position * -100)));
    m_board.send(252, TestBytes().u8(0).be32(7));
    m_board.send(252, TestBytes().u8(5).be32(9)); // no such axis
    settle();
    // Filled with a value that no mark has, so a place the call failed to write would show.
    std::int32_t positions[4] = {1, 1, 1, 1};
    std::int32_t count = 0;
    ASSERT_TRUE(VntAxis_GetRefMarks(1, &positions[0], &positions[1], &positions[2], &positions[3], &count));
    EXPECT_EQ(std::vector<std::int32_t>(positions, positions + 4),
              (std::vector<std::int32_t>{-500, -400, -300, -200}));
    EXPECT_EQ(count, 5);
    ASSERT_TRUE(VntAxis_GetRefMarks(0, &positions[0], &positions[1], &positions[2], &positions[3], &count));
    EXPECT_EQ(std::vector<std::int32_t>(positions, positions + 4), (std::vector<std::int32_t>{7, 0, 0, 0}))
        << "axis byte 0 stays axis 0; unlatched places read 0";
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(m_log.contains("Reference mark for axis byte 5 ignored\n"));
    // The call refuses axis 4 and answers false instead of reading beyond the axes it keeps.
    EXPECT_FALSE(VntAxis_GetRefMarks(4, &positions[0], &positions[1], &positions[2], &positions[3], &count));

    // Enabling the marks also discards those latched so far, so axis 1 goes from a count of 5 back
    // to 0 and its first place reads 0.
    EXPECT_TRUE(VNTAxis_EnableReferenceMarks(3));
    EXPECT_EQ(lastPayload(13), (std::vector<std::uint8_t>{3}));
    ASSERT_TRUE(VntAxis_GetRefMarks(1, &positions[0], &positions[1], &positions[2], &positions[3], &count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(positions[0], 0);
}

// The queue has room for nine events and a full queue turns the newest away, so event 10 is lost
// and event 1 is still the first out. Kinds 1 and 4 read the same 28 payload bytes into different
// fields; kind 3 answers false to both calls.
TEST_P(EdgeKindTest, EdgeEventsQueueNineAndComeOutOldestFirst) {
    const std::uint8_t kind = m_kind.kind;
    // Event n: every 32-bit field n * 0x01010101 + field, every 16-bit field n * 0x100 + field.
    const auto event = [](std::uint32_t n) {
        // Four 32-bit and six 16-bit fields make 28 bytes. Since the event number sits in the high
        // bytes and the field number in the lowest, a value read from the wrong event or the wrong
        // offset is recognisable.
        TestBytes bytes;
        for (std::uint32_t field = 0; field < 4; ++field)
            bytes.be32(n * 0x01010101u + field);
        for (std::uint16_t field = 0; field < 6; ++field)
            bytes.be16(static_cast<std::uint16_t>(n * 0x100 + field));
        return std::vector<std::uint8_t>(bytes);
    };
    for (std::uint32_t n = 1; n <= 10; ++n)
        m_board.send(253, event(n));
    settle();
    std::uint16_t count = 0;
    std::uint32_t words[4] = {};
    std::uint16_t halves[6] = {};
    // Each successful call takes the oldest event off the queue, and the count it reports still
    // includes that event: 9 on the first call, 8 on the second.
    const auto status = [&] {
        return VNTAxis_GetEdgeStatus(&count, &words[0], &words[1], &words[2], &words[3], &halves[0],
                                     &halves[1], &halves[2], &halves[3], &halves[4], &halves[5]);
    };
    if (kind == 3) {
        EXPECT_FALSE(VNTAxis_HasEdgeOccured(&count)) << "this kind keeps no edge events";
        EXPECT_FALSE(status());
        return;
    }
    // Asking whether an edge occurred only looks at the queue, which is why the status call after
    // it still reports 9.
    EXPECT_TRUE(VNTAxis_HasEdgeOccured(&count));
    EXPECT_EQ(count, 9) << "the tenth event is dropped";
    ASSERT_TRUE(status());
    EXPECT_EQ(count, 9);
    EXPECT_EQ(words[0], 0x01010101u);
    EXPECT_EQ(words[2], 0x01010103u);
    if (kind == 1) {
        EXPECT_EQ(words[3], 0x01010104u);
        EXPECT_EQ(std::vector<std::uint16_t>(halves, halves + 6),
                  (std::vector<std::uint16_t>{0x100, 0x101, 0x102, 0x103, 0x104, 0x105}));
    } else {
        // 16-bit fields from payload 12, 14 and 16, the byte at 18; offset 12, 20 and 22 stay empty.
        EXPECT_EQ(words[3], 0u);
        // For event 1 the bytes from payload 12 are 01 01 01 04 01 00 01. They give 0x0101 at 12,
        // 0x0104 at 14 and 0x0100 at 16, and the single byte at 18 is 0x01, the high half of the
        // field 0x0101.
        EXPECT_EQ(std::vector<std::uint16_t>(halves, halves + 6),
                  (std::vector<std::uint16_t>{0x0101, 0x0104, 0, 0, 0x0100, 0x01}));
    }
    // One event is already out, so eight reads remain and the last of them reports 1. The words
    // then still hold the ninth event for the check after the loop.
    for (std::uint16_t left = 8; left >= 1; --left) {
        ASSERT_TRUE(status());
        EXPECT_EQ(count, left);
    }
    EXPECT_EQ(words[0], 0x09090909u) << "the ninth event is the last one kept";
    EXPECT_FALSE(status()) << "the queue is empty";
    // An empty queue answers false but still writes the count, as 0.
    EXPECT_FALSE(VNTAxis_HasEdgeOccured(&count));
    EXPECT_EQ(count, 0);

    m_board.send(253, TestBytes().be32(1)); // too short for any record
    settle();
    EXPECT_FALSE(VNTAxis_HasEdgeOccured(&count));
    EXPECT_TRUE(m_log.contains("Edge event of 4 bytes ignored\n"));
}

// The reading calls need the lock named AxisLock. If they can't get it they must fail without
// touching the outputs and without consuming the event, so that a later call still finds
// everything.
TEST_F(KindOneEdgeTest, AxisLockHeldElsewhereAnswersFalseAndWritesNothing) {
    // The mark and the event are taken in before the lock is held, which gives the calls below
    // something they could have returned. 28 bytes is a full event for kind 1.
    m_board.send(252, TestBytes().u8(1).be32(5));
    m_board.send(253, std::vector<std::uint8_t>(28, 1));
    settle();
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    // The lock is held by another thread so that the calls on this one really have to compete for
    // it. The flag held is set after the lock call returns and release ends the hold, so the order
    // doesn't depend on timing.
    std::thread holder([&] {
        Vantrel::Platform::NamedMutex lock("AxisLock");
        lock.lock(1000);
        held = true;
        while (!release)
            std::this_thread::yield();
        lock.unlock();
    });
    while (!held)
        std::this_thread::yield();
    // Values that a successful call would overwrite: the count would become 1, not -1, and the
    // edge count would not stay 77.
    std::int32_t positions[4] = {-1, -1, -1, -1};
    std::int32_t count = -1;
    EXPECT_FALSE(VntAxis_GetRefMarks(0, &positions[0], &positions[1], &positions[2], &positions[3], &count));
    EXPECT_EQ(count, -1);
    std::uint16_t edges = 77;
    EXPECT_FALSE(VNTAxis_GetEdgeStatus(&edges, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr));
    EXPECT_EQ(edges, 77);
    // The join makes sure that the lock has been given back before the calls are repeated.
    release = true;
    holder.join();
    EXPECT_TRUE(VntAxis_GetRefMarks(0, &positions[0], &positions[1], &positions[2], &positions[3], &count));
    EXPECT_EQ(count, 1);
    // All field outputs may be null; the event is then taken with just its count reported.
    EXPECT_TRUE(VNTAxis_GetEdgeStatus(&edges, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                      nullptr, nullptr, nullptr))
        << "the event waited";
}

// Presses gather in one mask until it is read: 0x05 sets buttons 1 and 3, 0x0A adds 2 and 4,
// together 0x0F. The first read clears the mask, and the second still answers true but with 0. The
// log names the buttons by message, then from the lowest bit up.
TEST_F(EdgeSensorTest, ButtonsAreLatchedLoggedAndClearedOnRead) {
    m_board.send(247, {0x05});
    m_board.send(247, {0x0A});
    settle();
    std::uint8_t buttons = 0;
    EXPECT_TRUE(VntAxis_HasButtonPressOccured(&buttons));
    EXPECT_EQ(buttons, 0x0F);
    EXPECT_TRUE(VntAxis_HasButtonPressOccured(&buttons));
    EXPECT_EQ(buttons, 0);
    EXPECT_EQ(m_log.text(), "Button 1 pressed\nButton 3 pressed\nButton 2 pressed\nButton 4 pressed\n");
}

TEST_F(EdgeSensorTest, SettingsTravelAsTheBoardReadsThem) {
    // The rows run in order and the lamp rows build on each other, because the enable mask is
    // remembered: 0x04, then 0x05 with lamp 0, still 0x05 after the unknown lamp 9, and 0x01 once
    // lamp 2 is off. Switches are sent as 0 or 1, so laser 9 and lamp enable 7 both travel as 1.
    // ConfigureEdge and EnableOE share type 5 and differ in the first byte. ConfigureOE reorders
    // its arguments, so 1 to 7 leave as 5, 6, 4, 1, 2, 3, 7.
    expectEachSends({
        {"lamp 2 on", [] { return VntAxis_SetLampEnable(2, 1); }, 9, {0x04}},
        {"lamp 0 on", [] { return VntAxis_SetLampEnable(0, 1); }, 9, {0x05}},
        {"lamp 9 changes nothing", [] { return VntAxis_SetLampEnable(9, 1); }, 9, {0x05}},
        {"lamp 2 off", [] { return VntAxis_SetLampEnable(2, 0); }, 9, {0x01}},
        {"lamp level", [] { return VntAxis_SetLampLevel(9, 200); }, 7, {1, 200}},
        {"lamp level and enable", [] { return VntAxis_LampLevelAndEnable(3, 50, 7); }, 8, {3, 50, 1}},
        {"edge", [] { return VNTAxis_ConfigureEdge(9, 6); }, 5, {1, 2}},
        {"output on", [] { return VNTAxis_EnableOE(5); }, 5, {0, 3}},
        {"output off", [] { return VNTAxis_EnableOE(0); }, 5, {0, 0}},
        {"output line", [] { return VNTAxis_ConfigureOE(1, 2, 3, 4, 5, 6, 7); }, 6,
         TestBytes().be16(5).be16(6).be16(4).be16(1).be16(2).be16(3).u8(7)},
        {"laser", [] { return VNTAxis_EnableLaser(9); }, 16, {1}},
        {"trigger outs", [] { return VNTAxis_SetTriggerOuts(0x3C); }, 30, {0x3C}},
        {"reference configuration", [] { return VNTAxis_ConfigureRefMarks(2); }, 14, {2}},
        {"UART", [] { return VntAxis_ManConfigUART(9600, 8, 1); }, 94, TestBytes().be32(9600).u8(8).u8(1)},
        {"UART bytes",
         [] {
             const std::uint8_t bytes[] = {'a', 'b', 'c'};
             // Only the low byte of the count is used: 259 is 0x103, so three bytes go out. The
             // array holds just three, so using the full count would read past its end.
             return VntAxis_ManSendUART(bytes, 256 + 3);
         },
         95,
         {'a', 'b', 'c'}},
        {"GPIO direction", [] { return VNTAxis_SetGpioDirection(0xF0); }, 32, {0xF0}},
        {"GPIO output", [] { return VNTAxis_SetGpioOutput(0x0F); }, 33, {0x0F}},
        {"TTL mode (answered)", [] { return VntAxis_ManConfigureTTLExtMode(2, 0x01020304); }, 100,
         TestBytes().u8(2).be32(0x01020304)},
    });
    EXPECT_TRUE(m_log.contains("Source=9 Type=6 Present=1\n"));
    EXPECT_TRUE(m_log.contains("Sending command 95\n"));
    EXPECT_FALSE(m_log.contains("timeout")) << m_log.text();
    EXPECT_FALSE(m_log.contains("Unknown command received 100\n")) << "the TTL mode reply has its handler";
    EXPECT_FALSE(m_log.contains("Resynch")) << "an answered TTL mode needs no resynchronisation";

    // Modes above 8 are rewritten; word A holds nibbles 1, 4, 10, 10.
    std::uint8_t modesA[4] = {1, 3, 8, 9};
    std::uint8_t modesB[4] = {0, 0, 0, 0};
    // Entry n becomes bit n of one byte, so entries 1 and 3 give 0x02 + 0x08 = 0x0A.
    const std::uint8_t ttl[4] = {0, 1, 0, 1};
    EXPECT_TRUE(VNTAxis_ConfigEncoders(modesA, modesB, ttl));
    // The first encoder takes the lowest nibble, so 1, 4, 10, 10 pack to 0xAA41. The mode 9 is
    // also replaced by 8 in the caller's own array.
    EXPECT_EQ(lastPayload(15), TestBytes().be16(0xAA41).be16(0).u8(0x0A).bytes());
    EXPECT_EQ(modesA[3], 8);
    EXPECT_TRUE(m_log.contains("total_ttl 0A\n"));
    // Nibble A is mode / 3 in the upper two bits and mode % 3 in the lower two; nibble B has the
    // two pairs swapped. Mode 5 is 1 and 2, which gives 0110 = 6 for A and 1001 = 9 for B.
    for (std::uint8_t mode = 0; mode <= 8; ++mode) {
        static constexpr std::uint8_t kA[] = {0, 1, 2, 4, 5, 6, 8, 9, 10};
        static constexpr std::uint8_t kB[] = {0, 4, 8, 1, 5, 9, 2, 6, 10};
        EXPECT_EQ(EdgeSensor::NibbleA(mode), kA[mode]);
        EXPECT_EQ(EdgeSensor::NibbleB(mode), kB[mode]);
    }
}

TEST_F(EdgeSensorTest, RepliesFillTheOutputs) {
    // Canned replies by datagram type; types without a case get their own payload back.
    m_board.setResponder(
        [](std::uint8_t type,
           const std::vector<std::uint8_t>& payload) -> std::optional<std::vector<std::uint8_t>> {
            switch (type) {
            case 3:
                return TestBytes().be16(100).be16(201).u8(7);
            case 4:
                return TestBytes()
                    .be16(10)
                    .be16(20)
                    .be16(30)
                    .be16(41)
                    .be16(0xFFFF)
                    .be16(0xFFFF)
                    .be16(1)
                    .be16(2)
                    .u8(9);
            case 17:
                return TestBytes().be16(0x1234).be16(0x5678).u8(1).u8(2).u8(3);
            case 31:
                return TestBytes().u8(0x81);
            case 34:
                return TestBytes().u8(0x42);
            case 91:
                // The answer depends on the request, so a result of 7 for the argument 6 shows
                // that the argument reached the board.
                return TestBytes().u8(payload.at(0) + 1);
            default:
                return payload;
            }
        });
    std::uint16_t mean = 0;
    std::uint8_t byte = 0;
    // The reply carries two readings and the call returns their mean, rounded down: (100 + 201) /
    // 2 = 150. The argument 5 is sent as 1.
    EXPECT_TRUE(VNTAxis_ManEdgeCalDark(&mean, &byte, 5));
    EXPECT_EQ(lastPayload(3), (std::vector<std::uint8_t>{1}));
    EXPECT_EQ(mean, 150);
    EXPECT_EQ(byte, 7);
    std::uint16_t means[4] = {};
    EXPECT_TRUE(VNTAxis_ManEdgeCalLight(&means[0], &means[1], &means[2], &means[3], &byte, 0));
    EXPECT_EQ(lastPayload(4), (std::vector<std::uint8_t>{0}));
    // The pairs 10 and 20, 30 and 41, and 1 and 2 give 15, 35 and 1. The pair of 0xFFFF sums to
    // 0x1FFFE, so the sum must be formed in more than 16 bits to come back as 0xFFFF.
    EXPECT_EQ(std::vector<std::uint16_t>(means, means + 4), (std::vector<std::uint16_t>{15, 35, 0xFFFF, 1}))
        << "means of 16-bit pairs never overflow";
    EXPECT_EQ(byte, 9);
    std::uint16_t installed[4] = {};
    EXPECT_TRUE(VNTAxis_ManEdgeInstall(&installed[0], &installed[1], &installed[2], &installed[3], &byte));
    EXPECT_EQ(std::vector<std::uint16_t>(installed, installed + 4),
              (std::vector<std::uint16_t>{0x1234, 0x5678, 1, 2}));
    EXPECT_EQ(byte, 3);
    EXPECT_TRUE(VNTAxis_GetTriggerIns(&byte));
    EXPECT_EQ(byte, 0x81);
    EXPECT_TRUE(VNTAxis_GetGpioInput(&byte));
    EXPECT_EQ(byte, 0x42);
    EXPECT_TRUE(VNTAxis_GericHardwareTest(6, &byte));
    EXPECT_EQ(byte, 7);

    // From here no datagram gets through, so each call has to run into its time-out, answer false
    // and log its own wording. The log is emptied first so that earlier lines can't satisfy the
    // checks.
    m_board.setFaults({.dropPercent = 100});
    m_log.clear();
    EXPECT_FALSE(VNTAxis_ManEdgeCalDark(&mean, &byte, 0));
    EXPECT_TRUE(m_log.contains("Timed out waiting for response to VNTAxis_ManEdgeCalDark\n"));
    EXPECT_FALSE(VNTAxis_GetTriggerIns(&byte));
    EXPECT_TRUE(m_log.inOrder("VNTAxis_GetTriggerInstimeout 3000\n", "The current time : "));
    EXPECT_FALSE(VNTAxis_SetGpioDirection(1));
    EXPECT_TRUE(m_log.contains("VNTAxis_SetGpioDirectiontimeout 3000\n"));
    EXPECT_FALSE(VntAxis_ManConfigureTTLExtMode(1, 0));
    // The resynchronisation after a lost TTL mode reply shows in the log only once the link has
    // had time to run.
    settle();
    EXPECT_TRUE(m_log.inOrder("VntAxis_ManConfigureTTLExtMode timeout 3000\n", "Resynch"));
}

// The board answers with each field raised by one, and the reader checks this when the answer
// arrives. Answers sent unasked by the simulator are therefore checked in the same way as
// requested ones.
TEST_F(EdgeSensorTest, TheSelfTestChecksEveryFieldOfTheAnswer) {
    EXPECT_TRUE(VNTAxis_SendTestDG(0));
    settle();
    EXPECT_EQ(countReceived(1), 1);
    EXPECT_EQ(lastPayload(1), TestBytes()
                                  .u8(0x12)
                                  .u8(0x34)
                                  .be16(0x4321)
                                  .be16(0x8765)
                                  .be32(0x12345678)
                                  .be32(0x87654321)
                                  .beFloat(1.23456f)
                                  .bytes());
    EXPECT_EQ(m_log.text(), "") << "a correct answer logs nothing";

    // Each field wrong on its own: its line and its bit of the mask.
    const std::vector<std::uint8_t> good = BoardSimulator::SelfTestAnswer(lastPayload(1));
    struct Fault {
        std::size_t at;
        const char* line;
        const char* mask;
    };
    // Each entry raises one byte of a good answer, so the field is off by one more: 0x12 is
    // answered as 0x13, becomes 0x14, and is logged against the 0x12 that was sent. For the float,
    // the second byte is raised, which adds 1/64: 2.23456 becomes 2.250185. Its last byte would
    // change too little to show in six decimals.
    const Fault faults[] = {
        {0, "Error CMD_MAN_DG_TEST: ctemp[0] got 14 wanted 12\n", "Error 01\n"},
        {1, "Error CMD_MAN_DG_TEST: ctemp[1] got 36 wanted 34\n", "Error 02\n"},
        {3, "Error CMD_MAN_DG_TEST: stemp got 4323 wanted 4321\n", "Error 04\n"},
        {5, "Error CMD_MAN_DG_TEST: ustemp got 8767 wanted 8765\n", "Error 08\n"},
        {9, "Error CMD_MAN_DG_TEST: itemp got 1234567A wanted 1234567 \n", "Error 10\n"},
        {13, "Error CMD_MAN_DG_TEST: uitemp got 87654323 wanted 87654321\n", "Error 20\n"},
        {15, "Error CMD_MAN_DG_TEST: ftemp got 2.250185 wanted 1.23456", "Error 40\n"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.line);
        m_log.clear();
        std::vector<std::uint8_t> answer = good;
        ++answer[fault.at];
        m_board.send(1, answer);
        settle();
        // Comparing the whole text also proves that no other field was reported along with the
        // faulty one.
        EXPECT_EQ(m_log.text(), std::string(fault.line) + fault.mask);
    }

    m_log.clear();
    EXPECT_TRUE(VNTAxis_SendTestDG(3));
    settle();
    EXPECT_EQ(countReceived(1), 4) << "three copies in one burst";
    EXPECT_EQ(m_log.text(), "");
    EXPECT_FALSE(VNTAxis_SendTestDG(187)) << "187 copies would overrun the burst buffer";
    EXPECT_FALSE(VNTAxis_SendTestDG(-1));
    // The board's count, not the link's byte count: the reader may acknowledge in between.
    settle();
    EXPECT_EQ(countReceived(1), 4) << "a refused burst sends nothing";
    EXPECT_TRUE(m_log.contains("VNTAxis_SendTestDG repeat count 187 refused: at most 186\n"));
    // 186 is the largest burst accepted. With the 4 copies that arrived before, the board has then
    // received 190.
    EXPECT_TRUE(VNTAxis_SendTestDG(186));
    settle();
    EXPECT_EQ(countReceived(1), 190);
}

TEST(SharedLibraryExports, TheOpticalJtagAndCounterCardFamiliesAreExported) {
    // The variable names the build directory; without it the library is looked for below the
    // working directory.
    const char* root = std::getenv("VANTREL_TEST_BINARY_DIR");
    const std::string path = std::string(root ? root : ".") + "/lib/libvntaxis.so";
    // RTLD_NOW resolves all function references at load, so an unresolved one fails here with a
    // message from dlerror and not later at a call.
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    // The names are looked up unmangled, so a function that lost its C linkage counts as absent.
    // Expectations are used here so that one run lists all absent names.
    for (const char* name : {"VNTAxis_ManEdgeInstall",    "VNTAxis_ManEdgeCalDark",
                             "VNTAxis_ManEdgeCalLight",   "VNTAxis_ConfigureEdge",
                             "VNTAxis_EnableOE",          "VNTAxis_ConfigureOE",
                             "VNTAxis_EnableLaser",       "VntAxis_SetLampEnable",
                             "VntAxis_SetLampLevel",      "VntAxis_LampLevelAndEnable",
                             "VNTAxis_SetGpioDirection",  "VNTAxis_SetGpioOutput",
                             "VNTAxis_GetGpioInput",      "VNTAxis_SetTriggerOuts",
                             "VNTAxis_GetTriggerIns",     "VNTAxis_ConfigEncoders",
                             "VNTAxis_ConfigureRefMarks", "VNTAxis_EnableReferenceMarks",
                             "VntAxis_GetRefMarks",       "VNTAxis_HasEdgeOccured",
                             "VNTAxis_GetEdgeStatus",     "VntAxis_HasButtonPressOccured",
                             "VntAxis_ManSendUART",       "VntAxis_ManConfigUART",
                             "VNTAxis_GericHardwareTest", "VntAxis_ManConfigureTTLExtMode",
                             "VNTAxis_SendTestDG"})
        EXPECT_NE(::dlsym(library, name), nullptr) << name;
    ::dlclose(library);
}
