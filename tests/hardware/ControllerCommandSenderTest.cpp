/*
 * Checks both routes of a controller command: through the pipe to a stage when the stand is
 * emulated or missing, and as a datagram to the board when the stand is a board. The first fixture
 * puts a sender with a short wait in place of the process's own and lets a CommandStageDouble
 * record the bytes. The second sets up a board stand whose presence a test can switch, over a
 * simulated board that can drop datagrams. Both follow the return value and the log together,
 * because a run of failures may log one line while each call still answers false.
 */
#include "BoardLinkFixture.h"
#include "CommandStageDouble.h"
#include "ControllerCommandCodes.h"
#include "ControllerCommandSender.h"
#include "HardwareCommandSink.h"
#include "HardwareShellCommands.h"
#include "HardwareTestSupport.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Vantrel::Platform::MessageSocket;

// Builds the pipe message by hand: seven little-endian fields of four bytes, 28 in all. The fields
// are the constant 2, the step, a zero, the code and three floats. Expected(0, 1000, 0, 0, 0)
// therefore holds 1000 at byte offset 12 and zeros from offset 16 on.
std::string Expected(std::int32_t step, std::int32_t code, float data1, float data2, float data3) {
    const std::vector<std::uint8_t> bytes = TestBytes()
                                                .le32(2)
                                                .le32(static_cast<std::uint32_t>(step))
                                                .le32(0)
                                                .le32(static_cast<std::uint32_t>(code))
                                                .leFloat(data1)
                                                .leFloat(data2)
                                                .leFloat(data3);
    return std::string(bytes.begin(), bytes.end());
}

// A stand that is neither emulated nor absent: the board's place, present or not.
class BoardStand : public Hardware {
public:
    bool isPresent() override { return m_present; }
    bool isInitialised() override { return true; }
    bool m_present = true;
};

// The process's sender with a short wait, the emulated stand in the manager, and the stage's pipe in
// the test's runtime folder.
class ControllerCommandSenderTest : public HardwareFixture {
protected:
    void SetUp() override {
        HardwareFixture::SetUp();
        m_path = MessageSocket::pipePath(ControllerCommandSender::kPipeName);
    }
    int failureLines() { return static_cast<int>(m_log.count("not delivered")); }

    std::string m_path;
    // The wait of 200 bounds how long a silent stage can hold up a test.
    ControllerCommandSender m_sender{{}, 200};
    // Declared after m_sender, so the replacement ends before the sender it points to is
    // destroyed.
    ZendalInstanceSeam<ControllerCommandSender>::Scoped m_useSender{&m_sender};
};

TEST_F(ControllerCommandSenderTest, EachCommandIsOneTwentyEightByteMessageInTheOrderSent) {
    CommandStageDouble stage(m_path);
    ASSERT_TRUE(stage.listening());
    struct Case {
        std::int32_t code;
        float data1, data2, data3;
    } const cases[] = {
        {cControllerCommand_gotoLoadAtRate, 1000000.0f, 0.0f, 25.0f},  // pull to break
        {cControllerCommand_gotoLoadAtRate, -1000000.0f, 1.0f, 25.0f}, // push to burst
        {cControllerCommand_setStepNo, 12.0f, 0, 0},
        {cControllerCommand_setStepNo, 0, 0, 0},
        {cControllerCommand_moveAtVelocity, 1.0f, 120.5f, 0},
    };
    for (const Case& row : cases)
        EXPECT_TRUE(SendControllerCommand(0, row.code, row.data1, row.data2, row.data3)) << row.code;
    // From here on the commands come from the callers that wrap the sender, to show that they use
    // the same pipe and keep their place in the order.
    SendStopNow();
    HardwareCommandSink().send(cControllerCommand_setJoystickSpeed, 30.0f);
    HardwareShellCommands shell;
    shell.sendHeartbeat();
    shell.releaseElevatorButton();

    std::vector<std::string> expected;
    for (const Case& row : cases)
        expected.push_back(Expected(0, row.code, row.data1, row.data2, row.data3));
    // These codes are written as numbers, so a changed constant fails here instead of changing
    // both sides of the comparison alike.
    expected.push_back(Expected(0, 1004, 0, 0, 0));
    expected.push_back(Expected(0, 1051, 30.0f, 0, 0));
    expected.push_back(Expected(0, 1032, 0, 0, 0));
    expected.push_back(Expected(0, 1031, 0, 0, 0));
    // No wait is needed before reading the list: a delivery counts as done once the stage closes
    // the connection, and the stage stores the message before it closes.
    EXPECT_EQ(stage.messages(), expected) << "every delivery was closed before the next began";
    EXPECT_EQ(failureLines(), 0);

    // Before the manager has a stand the commands go to the pipe as well.
    m_manager->setHardware(SmartCountedPtr<Hardware>());
    EXPECT_TRUE(SendControllerCommand(0, cControllerCommand_reset));
    EXPECT_EQ(stage.messages().back(), Expected(0, 1000, 0, 0, 0));
}

TEST_F(ControllerCommandSenderTest, AnUndeliveredCommandIsFalseAndLoggedOnceUntilOneGoesAgain) {
    EXPECT_FALSE(SendControllerCommand(0, cControllerCommand_heartbeat)) << "no stage listens";
    EXPECT_FALSE(SendControllerCommand(0, cControllerCommand_heartbeat));
    // Two failures in a row give one line; the next line can come only after a delivery has
    // succeeded.
    EXPECT_EQ(failureLines(), 1);
    EXPECT_EQ(m_log.count("Controller command 1032 not delivered: no stage listens on KvCommandPipe"), 1u);
    {
        CommandStageDouble stage(m_path);
        EXPECT_TRUE(SendControllerCommand(0, cControllerCommand_heartbeat));
        // Quitting removes the pipe before the next send, which therefore starts a new run of
        // failures and logs a second line.
        stage.quit();
    }
    EXPECT_FALSE(SendControllerCommand(0, cControllerCommand_heartbeat)) << "the stage quit";
    EXPECT_EQ(failureLines(), 2);
    {
        CommandStageDouble silent(m_path, false);
        EXPECT_FALSE(SendControllerCommand(0, cControllerCommand_reset)) << "no close in time";
        EXPECT_EQ(failureLines(), 2) << "still the same run of failures";
        // The stage did get the message; the send is false because the close that confirms it did
        // not come within the wait.
        EXPECT_EQ(silent.messages().size(), 1u);
    }
    CommandStageDouble stage(m_path);
    EXPECT_TRUE(SendControllerCommand(0, cControllerCommand_reset));
    // A success writes no failure line, so the count stays at 2.
    EXPECT_EQ(failureLines(), 2);
}

// A present board gets the command as datagram 64 through the board library; an absent or silent one
// answers false, logged once.
class BoardCommandTest : public BoardLinkFixture {
protected:
    void SetUp() override {
        BoardLinkFixture::SetUp();
        // Echoing the payload serves as the board's answer to each request, which is what makes a
        // send succeed until a fault is set.
        m_board.setResponder(
            [](std::uint8_t, const std::vector<std::uint8_t>& payload)
                -> std::optional<std::vector<std::uint8_t>> { return payload; });
        ASSERT_TRUE(open());
    }
    // Gives the payload of the newest datagram of this type, since later matches overwrite earlier
    // ones; empty when none has arrived.
    std::vector<std::uint8_t> lastPayload(std::uint8_t type) const {
        std::vector<std::uint8_t> found;
        for (const auto& datagram : m_board.received())
            if (datagram.type == type)
                found = datagram.payload;
        return found;
    }

    // The manager's counted pointer owns the stand; this raw pointer stays so that a test can
    // switch m_present. It must be declared before m_manager, which is built from it.
    BoardStand* m_stand = new BoardStand();
    HardwareManager m_manager{SmartCountedPtr<Hardware>(m_stand)};
    ZendalInstanceSeam<HardwareManager>::Scoped m_useManager{&m_manager};
    RecordingHardwareLog m_hardwareLog;
    ZendalInstanceSeam<HardwareLog>::Scoped m_useLog{&m_hardwareLog};
    ControllerCommandSender m_sender;
    ZendalInstanceSeam<ControllerCommandSender>::Scoped m_useSender{&m_sender};
};

TEST_F(BoardCommandTest, APresentBoardGetsDatagram64AndAnAbsentOrSilentOneGivesFalse) {
    EXPECT_TRUE(SendControllerCommand(0, cControllerCommand_gotoLoadAtRate, -1000000.0f, 1.0f, 2.5f));
    // On this route the fields are big-endian and 20 bytes long: 2 + 4 + 2 for the head and the
    // code 1058, then three floats of 4.
    EXPECT_EQ(lastPayload(64),
              TestBytes().be16(0).be32(0).be16(1058).beFloat(-1000000.0f).beFloat(1.0f).beFloat(2.5f).bytes());
    EXPECT_EQ(countReceived(64), 1);

    m_stand->m_present = false;
    EXPECT_FALSE(SendControllerCommand(0, cControllerCommand_heartbeat));
    EXPECT_EQ(countReceived(64), 1) << "nothing reaches an absent board";
    m_stand->m_present = true;
    m_board.setFaults({.dropPercent = 100, .types = {64}});
    EXPECT_FALSE(SendControllerCommand(0, cControllerCommand_heartbeat)) << "the board does not answer";
    // The absent board and the silent board fail for different reasons but form one run, so the
    // log holds just the reason of the first.
    EXPECT_EQ(m_hardwareLog.count("not delivered"), 1u);
    EXPECT_EQ(m_hardwareLog.count("Controller command 1032 not delivered: the board is not present"), 1u);

    m_board.setFaults({});
    EXPECT_TRUE(SendControllerCommand(0, cControllerCommand_heartbeat));
    // Three: the first delivery, the heartbeat sent under the fault, which the board's record
    // still counts, and this one. The attempt on the absent board added none.
    EXPECT_EQ(countReceived(64), 3);
}

} // namespace
