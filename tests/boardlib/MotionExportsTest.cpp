/*
 * Checks the motion, settings, force and TEDS exports by calling them against a simulated board
 * and comparing the bytes sent, the values handed back and the log text. A test stores a canned
 * reply with answer(), the responder looks it up by datagram type, and the export parses it into
 * the caller's variables. Setters get by on the plain echo. Answers and faults stay in force until
 * they are replaced, so the order of steps within a test matters. The last test stands apart: it
 * uses no board and only looks up names in the built shared library.
 */
#include "BoardLinkFixture.h"
#include "CommandRecordBytes.h"
#include "TestBytes.h"
#include "VntAxis.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <map>
#include <regex>

using namespace Vantrel::Board;

namespace {

// Views the bytes as a command without copying them, so the vector must outlive the pointer. A
// temporary passed inside a call is fine, because it lives until the full expression ends.
const ControllerCommand* AsCommand(const std::vector<std::uint8_t>& bytes) {
    return reinterpret_cast<const ControllerCommand*>(bytes.data());
}

} // namespace

// The board answers each type with what the test put in place for it, and echoes everything else.
class MotionExportsTest : public BoardLinkFixture {
protected:
    void SetUp() override {
        BoardLinkFixture::SetUp();
        // The responder goes in before open(), so it is already in place for the opening traffic.
        // While m_answers is still empty it echoes whatever it is asked.
        m_board.setResponder(
            [this](std::uint8_t type,
                   const std::vector<std::uint8_t>& payload) -> std::optional<std::vector<std::uint8_t>> {
                // The same lock is taken in answer(), so a test can change a reply while the
                // simulated board is looking one up.
                const std::lock_guard<std::mutex> hold(m_answersLock);
                const auto found = m_answers.find(type);
                return found == m_answers.end() ? payload : found->second;
            });
        ASSERT_TRUE(open());
        m_log.clear();
    }
    // Replaces any earlier reply for this type. The reply is not used up, so it serves every later
    // request of that type until the next call.
    void answer(std::uint8_t type, const std::vector<std::uint8_t>& payload) {
        const std::lock_guard<std::mutex> hold(m_answersLock);
        m_answers[type] = payload;
    }

    std::mutex m_answersLock;
    std::map<std::uint8_t, std::vector<std::uint8_t>> m_answers;
};

TEST_F(MotionExportsTest, ACommandBecomesTheTwentyBytesOfDatagram64) {
    // The step 0x12345 does not fit the two bytes it gets on the wire, so only 0x2345 is sent,
    // while the log line below shows the full value, 74565. The fields add up to 2 + 4 + 2 + 4 + 4
    // + 4 = 20 bytes.
    const std::vector<std::uint8_t> command = Command(1005, 1.5f, -2.0f, 1000.0f, 0x12345, 0x0A0B0C0D, 77);
    EXPECT_TRUE(VntAxis_CNCSendKVCommand(AsCommand(command)));
    const std::vector<std::uint8_t> expected =
        TestBytes().be16(0x2345).be32(0x0A0B0C0D).be16(1005).beFloat(1.5f).beFloat(-2.0f).beFloat(1000.0f);
    EXPECT_EQ(lastPayload(64), expected);
    EXPECT_TRUE(std::regex_search(
        m_log.text(), std::regex("VntAxis_CNCSendKVCommand Sending Command 1005 at TC= \\d+ data1=1.5 "
                                 "data2=-2 data3=1000 step=74565\n")))
        << m_log.text();

    m_log.clear();
    EXPECT_TRUE(VntAxis_CNCSendKVCommand(AsCommand(Command(1032, 3.0f))));
    // The count includes the first command above, so 2 proves that the silent command really
    // reached the board.
    EXPECT_EQ(countReceived(64), 2);
    EXPECT_EQ(m_log.text(), "") << "command 1032 is sent without a log line";

    m_board.setFaults({.dropPercent = 100, .types = {64}});
    EXPECT_FALSE(VntAxis_CNCSendKVCommand(AsCommand(Command(1004))));
    EXPECT_TRUE(m_log.contains("VntAxis_CNCSendKVCommand timeout 3000\n"));
    // A null command must be refused by the export itself, since there is nothing to read a
    // command number from.
    EXPECT_FALSE(VntAxis_CNCSendKVCommand(nullptr));
}

TEST_F(MotionExportsTest, BeforeOpeningACommandIsRefusedWithoutTouchingTheLink) {
    ASSERT_TRUE(m_link->close());
    // The wire size is taken after close(), so bytes sent while closing do not count against the
    // refused command.
    const std::size_t wire = m_chip.wire(m_device).size();
    m_log.clear();
    EXPECT_FALSE(VntAxis_CNCSendKVCommand(AsCommand(Command(1005))));
    EXPECT_EQ(m_log.text(),
              "Error!:VntAxis_CNCSendKVCommand Sending Command 1005 before board initialized \n");
    EXPECT_EQ(m_chip.wire(m_device).size(), wire);
}

TEST_F(MotionExportsTest, SettingsTravelFieldByFieldInTheBoardsOrder) {
    // Each row gives a label, the call, the datagram type and the expected payload. Some rows
    // differ from their arguments: the next goto velocity shares type 39 with the velocity and
    // marks itself by adding 10 to the axis, so axis 2 goes out as 12. The goto's 7 is sent as 1,
    // while the force goto keeps its 3. The hold force sends its last argument first and its first
    // argument last.
    expectEachSends({
        {"PID", [] { return VntAxis_CNCSetPID(1, 1.5f, 2.5f, 3.5f, 4.5f); }, 40,
         TestBytes().u8(1).beFloat(1.5f).beFloat(2.5f).beFloat(3.5f).beFloat(4.5f)},
        {"velocity", [] { return VntAxis_CNCSetVelocity(0, 100.0f); }, 39, TestBytes().u8(0).beFloat(100.0f)},
        {"next goto velocity", [] { return VntAxis_CNCSetNextGotoVelocity(2, 50.0f); }, 39,
         TestBytes().u8(12).beFloat(50.0f)},
        {"acceleration", [] { return VntAxis_CNCSetAcceleration(0, 7.0f); }, 60,
         TestBytes().u8(0).beFloat(7.0f)},
        {"continuation", [] { return VntAxis_CNCSetContinuation(1, 0.5f); }, 41,
         TestBytes().u8(1).beFloat(0.5f)},
        {"following", [] { return VntAxis_CNCSetFollowingLimit(0, 3.0f); }, 57,
         TestBytes().u8(0).beFloat(3.0f)},
        {"joystick", [] { return VntAxis_CNCSetJoystickConfig(0, 4000, 2048, 100, 1, 0.25f); }, 54,
         TestBytes().u8(0).be16(4000).be16(2048).be16(100).u8(1).beFloat(0.25f)},
        {"amplifier", [] { return VntAxis_CNCSetAmplifierEnable(1); }, 67, TestBytes().u8(1)},
        {"goto", [] { return VntAxis_CNCSingleAxisGoto(0, 7, 12.5f); }, 38,
         TestBytes().u8(0).u8(1).beFloat(12.5f)},
        {"goto force", [] { return VntAxis_CNCSingleAxisGotoForce(0, 3, 250.0f); }, 69,
         TestBytes().u8(0).u8(3).beFloat(250.0f)},
        {"hold force", [] { return VntAxis_CNCSetHoldForceConfiguration(0, 80.0f, 5.0f, 10, 1200.0f); }, 77,
         TestBytes().u8(0).beFloat(1200.0f).beFloat(5.0f).u8(10).beFloat(80.0f)},
        {"PWM offset", [] { return VntAxis_CNCSetForcePWMOffset(0, 0.75f); }, 72,
         TestBytes().u8(0).beFloat(0.75f)},
        {"force-rate PID", [] { return VntAxis_CNCConfigureForceRatePID(1, 2, 3, 4); }, 97,
         TestBytes().beFloat(1).beFloat(2).beFloat(3).beFloat(4)},
        {"real time", [] { return VntAxis_CNCSetRealTime(0x5F001234u); }, 74, TestBytes().be32(0x5F001234u)},
        {"extra channel", [] { return VntAxis_CNCSetExtraChannelSource(3); }, 92, TestBytes().u8(3)},
        {"TEDS channel", [] { return VNTAxis_CNCSetTEDSChannel(1); }, 90, TestBytes().u8(1)},
        {"reset counter", [] { return VntAxis_CNCResetCounter(); }, 24, {}},
    });
    EXPECT_TRUE(m_log.contains("set pid responded axis 1\n"));
    // The log names the selector that was sent, so axis 2 of the next goto velocity appears as 12.
    EXPECT_TRUE(m_log.contains("set velocity responded axis 12\n"));
    EXPECT_TRUE(m_log.contains("set accelertion responded axis 0\n"));
    EXPECT_TRUE(m_log.contains("CMD_CNC_SET_JOYSTICK_CONFIG responded axis 0\n"));
    EXPECT_TRUE(m_log.contains("CMD_CNC_SET_ENABLE responded with1\n"));
    EXPECT_TRUE(m_log.contains("CMD_CNC_CONFIG_HOLD_FORCE responded\n"));
    EXPECT_TRUE(m_log.contains("CMD_MAN_RESET_COUNTER responded\n"));
    EXPECT_FALSE(m_log.contains("timeout"));
}

TEST_F(MotionExportsTest, GetExportsAnswerFromTheirReply) {
    // The reply is the axis byte followed by four floats, and the request is the axis byte alone.
    // Distinct values make a swapped pair of outputs show up.
    answer(40, TestBytes().u8(2).beFloat(1.0f).beFloat(2.0f).beFloat(3.0f).beFloat(4.0f));
    float pid[4] = {};
    EXPECT_TRUE(VntAxis_CNCGetPID(2, &pid[0], &pid[1], &pid[2], &pid[3]));
    EXPECT_EQ(lastPayload(40), (std::vector<std::uint8_t>{2}));
    EXPECT_EQ(std::vector<float>(pid, pid + 4), (std::vector<float>{1, 2, 3, 4}));

    struct Velocity {
        std::uint8_t selector;
        float answered;
        float expected;
    };
    // Selectors 0 and 10 deliver the answered value. With selector 5 the call still returns true
    // but leaves the variable at -1, so a true result alone does not mean that a velocity was
    // written.
    for (const Velocity row :
         {Velocity{0, 33.0f, 33.0f}, Velocity{10, 44.0f, 44.0f}, Velocity{5, 55.0f, -1.0f}}) {
        answer(39, TestBytes().u8(row.selector).beFloat(row.answered));
        float velocity = -1.0f;
        EXPECT_TRUE(VntAxis_CNCGetVelocity(row.selector, &velocity)) << int(row.selector);
        EXPECT_EQ(velocity, row.expected) << int(row.selector);
    }

    // These three getters share one signature and one layout, an axis byte and then a float, so a
    // single loop covers them.
    struct AxisValue {
        std::uint8_t type;
        bool (*get)(std::uint8_t, float*);
    };
    for (const AxisValue row :
         {AxisValue{60, VntAxis_CNCGetAcceleration}, AxisValue{41, VntAxis_CNCGetContinuation},
          AxisValue{57, VntAxis_CNCGetFollowingLimit}}) {
        // The value is built from the type, 60.5 for type 60 for example, so a getter that read
        // another type's reply would be noticed. Halves are exact in a float, which makes the
        // plain equality below reliable.
        answer(row.type, TestBytes().u8(1).beFloat(row.type + 0.5f));
        float value = 0.0f;
        EXPECT_TRUE(row.get(1, &value));
        EXPECT_EQ(value, row.type + 0.5f);
        EXPECT_EQ(lastPayload(row.type), (std::vector<std::uint8_t>{1}));
    }

    // The 9 fills the second byte; a parser that took the float from offset 1, as the getters
    // above do, would read it as part of the target.
    answer(38, TestBytes().u8(0).u8(9).beFloat(12.5f));
    float target = 0.0f;
    EXPECT_TRUE(VntAxis_CNCGetTarget(0, &target));
    EXPECT_EQ(target, 12.5f) << "the target is at offset 2";

    // -5 travels as 0xFFFFFFFB and must come back with its sign.
    answer(66, TestBytes().be32(static_cast<std::uint32_t>(-5)).beFloat(0.001f));
    std::int32_t resolutionValue = 0;
    float resolution = 0.0f;
    EXPECT_TRUE(VntAxis_CNCGetForceResolution(&resolutionValue, &resolution));
    EXPECT_EQ(resolutionValue, -5);
    EXPECT_EQ(resolution, 0.001f);

    // The reply is 26 bytes: a leading byte, four 32-bit values, two 16-bit values, another 32-bit
    // value and a last byte. The all-ones patterns tell signed from unsigned: 0xFFFFFFFF must read
    // as -1, but 0xFFFF as 65535.
    answer(68, TestBytes().u8(0).be32(1).be32(2).be32(3).be32(0xFFFFFFFF).be16(5).be16(0xFFFF).be32(7).u8(8));
    std::int32_t motor[5] = {};
    std::uint16_t motor16[2] = {};
    std::uint8_t motorByte = 0;
    // The outputs follow the order of the reply, so motor[4] comes after the two 16-bit values
    // rather than beside motor[3].
    EXPECT_TRUE(VntAxis_CNCGetMotorInfo(0, &motor[0], &motor[1], &motor[2], &motor[3], &motor16[0],
                                        &motor16[1], &motor[4], &motorByte));
    EXPECT_EQ(std::vector<std::int32_t>(motor, motor + 5), (std::vector<std::int32_t>{1, 2, 3, -1, 7}));
    EXPECT_EQ(motor16[0], 5);
    EXPECT_EQ(motor16[1], 0xFFFF);
    EXPECT_EQ(motorByte, 8);

    answer(89, {4, 5});
    std::uint8_t column[2] = {};
    EXPECT_TRUE(VntAxis_CNCGetColumnInfo(&column[0], &column[1]));
    EXPECT_EQ(column[0], 4);
    EXPECT_EQ(column[1], 5);

    answer(90, {1});
    answer(75, {7});
    answer(76, TestBytes().be32(123456789));
    std::uint8_t channel = 0;
    std::uint8_t present = 0;
    std::int32_t serial = 0;
    EXPECT_TRUE(VNTAxis_CNCGetTEDSChannel(&channel));
    EXPECT_TRUE(VntAxis_CNCGetTedsPresent(&present));
    EXPECT_TRUE(VntAxis_CNCGetTedsSN(&serial));
    EXPECT_EQ(channel, 1);
    EXPECT_EQ(present, 1);
    EXPECT_EQ(serial, 123456789);
}

TEST_F(MotionExportsTest, AReplyTooShortForItsValuesIsAFailureThatWritesNothing) {
    // A full reply needs 1 + 4 * 4 = 17 bytes and this one has 1 + 4 = 5. The first float is
    // complete, yet pid[0] must stay at -1, so the length is settled before the first output is
    // written.
    answer(40, TestBytes().u8(2).beFloat(1.0f));
    float pid[4] = {-1, -1, -1, -1};
    EXPECT_FALSE(VntAxis_CNCGetPID(2, &pid[0], &pid[1], &pid[2], &pid[3]));
    EXPECT_EQ(pid[0], -1.0f);
    EXPECT_TRUE(m_log.contains("VntAxis_CNCGetPID reply of 5 bytes, 17 needed\n"));

    // A lost reply has to leave the output alone in the same way as a short one.
    m_board.setFaults({.dropPercent = 100, .types = {41}});
    float zone = -1.0f;
    EXPECT_FALSE(VntAxis_CNCGetContinuation(0, &zone));
    EXPECT_EQ(zone, -1.0f);
    EXPECT_TRUE(m_log.contains("VntAxis_CNCGetContinuation timeout 3000\n"));
}

TEST_F(MotionExportsTest, TheRawForceAverageWaitsItsSecondsAndKnowsTheNoAverageMark) {
    answer(65, TestBytes().be32(17).beFloat(123.5f));
    std::int32_t count = 0;
    float average = 0.0f;
    EXPECT_TRUE(VntAxis_CNCGetRawForce(0.5f, &count, &average, 1));
    // The request carries the seconds as a float and then the last argument as a byte; the reply
    // is a 32-bit count and a float.
    EXPECT_EQ(lastPayload(65), TestBytes().beFloat(0.5f).u8(1).bytes());
    EXPECT_EQ(count, 17);
    EXPECT_EQ(average, 123.5f);
    EXPECT_TRUE(m_log.contains("CMD_CNC_GET_RAW_FORCE_AVERAGE responded with 17\n"));

    // An average of 100001 makes the call fail although the reply is long enough, and the count of
    // 3 that came with it must not be handed out.
    answer(65, TestBytes().be32(3).beFloat(100001.0f));
    count = -1;
    EXPECT_FALSE(VntAxis_CNCGetRawForce(0.5f, &count, &average, 1));
    EXPECT_EQ(count, -1);

    // The wait is 3000 ms plus the whole seconds asked for: 2.7 adds 2000 and gives 5000, not
    // 5700. A negative number or a NaN adds nothing, so neither can shorten the wait or turn into
    // a meaningless limit.
    struct Wait {
        float seconds;
        std::uint32_t limitMs;
    };
    m_board.setFaults({.dropPercent = 100, .types = {65}});
    for (const Wait row : {Wait{2.7f, 5000}, Wait{-4.0f, 3000}, Wait{std::nanf(""), 3000}}) {
        const std::uint32_t start = m_clock.milliseconds();
        EXPECT_FALSE(VntAxis_CNCGetRawForce(row.seconds, &count, &average, 0));
        // The type's turn may come a reader pass later; the reply wait is the limit itself.
        EXPECT_GE(m_clock.milliseconds() - start, row.limitMs) << row.seconds;
        EXPECT_LE(m_clock.milliseconds() - start, row.limitMs + 100) << row.seconds;
        EXPECT_TRUE(m_log.contains("VntAxis_CNCGetRawForce timeout " + std::to_string(row.limitMs) + "\n"));
        // One good exchange between the rows shows that a timeout does not leave type 65 blocked.
        // The drop is then put back for the next row.
        m_board.setFaults({});
        answer(65, TestBytes().be32(1).beFloat(1.0f));
        ASSERT_TRUE(VntAxis_CNCGetRawForce(0.0f, &count, &average, 0)) << "after the fence";
        m_board.setFaults({.dropPercent = 100, .types = {65}});
    }
}

TEST_F(MotionExportsTest, ForceRateNeedsAFirmwareThatKnowsIt) {
    struct Row {
        std::uint8_t major, minor, build;
        bool supported;
    };
    bool first = true;
    for (const Row row : {Row{1, 0, 12, false}, Row{1, 0, 13, true}, Row{1, 9, 0, true}, Row{2, 0, 4, true},
                          Row{2, 0, 3, false}, Row{1, 255, 255, true}}) {
        SCOPED_TRACE(std::to_string(row.major) + "." + std::to_string(row.minor) + "." +
                     std::to_string(row.build));
        // The version sits in bytes 3 to 5 of the reply to type 23.
        answer(23, {0, 0, 0, row.major, row.minor, row.build, 1});
        // On the first row no version is stored yet, so the export has to ask for it. Later rows
        // fetch it explicitly, as the stored version of the previous row would otherwise decide
        // the result.
        if (!first) {
            std::uint8_t version[3] = {};
            ASSERT_TRUE(VNTAxis_GetApplicationVersion(&version[0], &version[1], &version[2]));
        }
        // Counted after the explicit fetch, so the check below sees just the requests that the
        // force-rate exports make themselves.
        const int versionsAsked = countReceived(23);
        const int before = countReceived(99) + countReceived(98);
        EXPECT_EQ(VntAxis_CNCConfigureForceRateSettings(1, 2, 3, 4, 5), row.supported);
        EXPECT_EQ(VntAxis_CNCConfigureForceRate(9.0f), row.supported);
        // A supported version lets both calls through, one datagram each; an unsupported one must
        // stop them before sending.
        EXPECT_EQ(countReceived(99) + countReceived(98), before + (row.supported ? 2 : 0));
        EXPECT_EQ(countReceived(23), versionsAsked + (first ? 1 : 0)) << "asked only while none is stored";
        first = false;
    }
    EXPECT_EQ(lastPayload(99), TestBytes().beFloat(1).beFloat(2).beFloat(3).beFloat(4).u8(5).bytes());
    EXPECT_TRUE(m_log.contains("FIRMWARE Application V2.0.4\n"));
}

TEST_F(MotionExportsTest, TedsPagesCarryTheirChecksumAndLength) {
    std::uint8_t page[32] = {};
    EXPECT_TRUE(VNTAxis_CNCWriteTEDSChipInfo(4, page));
    // An all-zero page already sums to 0, so its checksum byte stays 0 and the payload is the page
    // number and 32 zeros.
    EXPECT_EQ(lastPayload(70), TestBytes().u8(4).zeros(32).bytes());
    // With a single 1 in the page the checksum must be 255, because 255 + 1 = 256. It goes in
    // page[0], which is byte 1 of the payload, after the page number.
    page[5] = 1;
    EXPECT_TRUE(VNTAxis_CNCWriteTEDSChipInfo(4, page));
    EXPECT_EQ(page[0], 255) << "the caller's buffer gets the checksum too";
    EXPECT_EQ(lastPayload(70)[1], 255);
    // Starts at 1 and leaves the old checksum of 255 in page[0]. The new bytes sum to 3472, which
    // is 144 modulo 256, so 112 is needed there; a stale 255 would fail the sum below.
    for (int at = 1; at < 32; ++at)
        page[at] = static_cast<std::uint8_t>(at * 7);
    EXPECT_TRUE(VNTAxis_CNCWriteTEDSChipInfo(1, page));
    unsigned sum = 0;
    for (const std::uint8_t byte : page)
        sum += byte;
    EXPECT_EQ(sum % 256, 0u);

    // A full page reply is the page number and 32 data bytes, here 100 to 131. The read buffer is
    // larger and filled with 0xEE, so a write past byte 31 shows.
    TestBytes longPage;
    longPage.u8(3);
    for (int at = 0; at < 32; ++at)
        longPage.u8(static_cast<std::uint8_t>(100 + at));
    answer(70, longPage);
    std::uint8_t read[40];
    std::fill(std::begin(read), std::end(read), 0xEE);
    EXPECT_TRUE(VNTAxis_CNCReadTEDSChipInfo(3, read));
    EXPECT_EQ(read[0], 100);
    EXPECT_EQ(read[31], 131);
    EXPECT_EQ(read[32], 0xEE);

    answer(70, TestBytes().u8(0).u8(1).u8(2).u8(3).u8(4).u8(5).u8(6).u8(7).u8(8));
    std::fill(std::begin(read), std::end(read), 0xEE);
    EXPECT_TRUE(VNTAxis_CNCReadTEDSChipInfo(0, read));
    EXPECT_EQ(read[7], 8);
    EXPECT_EQ(read[8], 0xEE) << "page 0 is 8 bytes";
    // The nine-byte reply is still in place: enough for page 0, too short for the 32 bytes of page
    // 2.
    EXPECT_FALSE(VNTAxis_CNCReadTEDSChipInfo(2, read)) << "a short page answers no full page";

    // Position requests, type 2, keep going out in the background, so they are subtracted from
    // both totals. The run(100) below gives an unwanted datagram time to arrive before the second
    // count.
    const std::size_t received = m_board.received().size() - static_cast<std::size_t>(countReceived(2));
    EXPECT_FALSE(VNTAxis_CNCReadExtensometerChipInfo());
    EXPECT_FALSE(VNTAxis_CNCWriteExtensometerChipInfo());
    run(100);
    EXPECT_EQ(m_board.received().size() - static_cast<std::size_t>(countReceived(2)), received)
        << "nothing but position requests went out";
}

TEST(SharedLibraryExports, TheStreamMotionAndFlashFamiliesAreExported) {
    const char* root = std::getenv("VANTREL_TEST_BINARY_DIR");
    const std::string path = std::string(root ? root : ".") + "/lib/libvntaxis.so";
    // RTLD_NOW resolves the library's undefined functions while loading, so one that cannot be
    // found fails here with a dlerror text rather than at a later call.
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    // Names are looked up exactly as written, so the C linkage and the mixed VntAxis and VNTAxis
    // spellings are both part of what callers depend on. EXPECT rather than ASSERT lets one run
    // report all missing names.
    for (const char* name : {"VntAxis_CNCGetIOWord",
                             "VntAxis_CNCGetAverageForce",
                             "VntAxis_CNCGetAverageADC2",
                             "VntAxis_CNCGetAverageADC3",
                             "VntAxis_CNCGetLastStreamPos",
                             "VNTAxis_CNCGetStreamCount",
                             "VntAxis_GetActualExtensometerLength",
                             "VntAxis_CNCGetForceDatumInfo",
                             "VntAxis_CNCSetStreamSize",
                             "VntAxis_CNCSendKVCommand",
                             "VntAxis_CNCResetCounter",
                             "VntAxis_CNCSetPID",
                             "VntAxis_CNCGetPID",
                             "VntAxis_CNCSetVelocity",
                             "VntAxis_CNCSetNextGotoVelocity",
                             "VntAxis_CNCGetVelocity",
                             "VntAxis_CNCSetAcceleration",
                             "VntAxis_CNCGetAcceleration",
                             "VntAxis_CNCSetContinuation",
                             "VntAxis_CNCGetContinuation",
                             "VntAxis_CNCSetFollowingLimit",
                             "VntAxis_CNCGetFollowingLimit",
                             "VntAxis_CNCSetJoystickConfig",
                             "VntAxis_CNCSetAmplifierEnable",
                             "VntAxis_CNCSingleAxisGoto",
                             "VntAxis_CNCGetTarget",
                             "VntAxis_CNCSingleAxisGotoForce",
                             "VntAxis_CNCGetRawForce",
                             "VntAxis_CNCGetForceResolution",
                             "VntAxis_CNCSetHoldForceConfiguration",
                             "VntAxis_CNCSetForcePWMOffset",
                             "VntAxis_CNCConfigureForceRateSettings",
                             "VntAxis_CNCConfigureForceRate",
                             "VntAxis_CNCConfigureForceRatePID",
                             "VntAxis_CNCSetRealTime",
                             "VntAxis_CNCSetExtraChannelSource",
                             "VntAxis_CNCGetMotorInfo",
                             "VntAxis_CNCGetColumnInfo",
                             "VNTAxis_CNCSetTEDSChannel",
                             "VNTAxis_CNCGetTEDSChannel",
                             "VntAxis_CNCGetTedsPresent",
                             "VntAxis_CNCGetTedsSN",
                             "VNTAxis_CNCReadTEDSChipInfo",
                             "VNTAxis_CNCWriteTEDSChipInfo",
                             "VNTAxis_CNCReadExtensometerChipInfo",
                             "VNTAxis_CNCWriteExtensometerChipInfo",
                             "VNTAxis_GetMBVersion",
                             "VNTAxis_GetFPGAVersion",
                             "VNTAxis_GetEdgeVersion",
                             "VNTAxis_IsRunningBootLoader",
                             "VNTAxis_GetBootLoaderVersion",
                             "VNTAxis_GetApplicationVersion",
                             "VNTAxis_ReadAxisRev",
                             "VNTAxis_ReadRange",
                             "VNTAxis_ProgramRange",
                             "VNTAxis_EraseRange",
                             "VNTAxis_EraseRangeWait",
                             "VNTAxis_GetFlashChecksum",
                             "VNTAxis_ProgramFPGA",
                             "VNTAxis_GotoImage",
                             "VntAxis_CNCSetVoltResolution",
                             "VntAxis_CNCSetForceResolution"})
        EXPECT_NE(::dlsym(library, name), nullptr) << name;
    ::dlclose(library);
}
