/*
 * Drives ReadyPoll one frame at a time against fake hardware and a fake clock, and checks what
 * each frame leaves behind: posted messages, controller commands, lines on the position pipe,
 * channel records and decoded chip data. A typical test calls startWith to install the settings
 * and the hardware manager, changes the board or a setting, lets runFor advance the clock and run
 * the frames, and then reads posts. Much of the state involved is shared by the whole process, so
 * the fixtures reset it around each test.
 */
#include "FramePoll.h"
#include "ControllerCommandCodes.h"
#include "ControllerCommandSink.h"
#include "DebugLogCapture.h"
#include "DeferredTestActions.h"
#include "DemoLoadCell.h"
#include "HardwareEmulated.h"
#include "KvTest.h"
#include "LimitSwitchStop.h"
#include "MassChannelSetting.h"
#include "MessageSocket.h"
#include "ZendiTextManager.h"
#include "PositionSender.h"
#include "SampleIntake.h"
#include "SampleMaker.h"
#include "SampleQueue.h"
#include "StandChannelPoll.h"
#include "TedsChips.h"
#include "TestEngineAccess.h"
#include "TqhLog.h"
#include "TtlExtensometerSetting.h"
#include "WindowsTestSupport.h"
#include "ZendiTextManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>

namespace {

// A board whose plug, extensometer and scale errors the test sets.
class PluggableBoard : public Hardware {
public:
    bool isPresent() override { return m_present; }
    bool isExtensometerActive() override { return m_extensometer; }
    bool channelError(std::int32_t channel) override { return channel == 1 && m_scaleError; }
    // Counts the call but leaves m_scaleError set, so the error lasts after it has been
    // acknowledged, as the scale error test needs.
    void clearChannelError(std::int32_t) override { ++m_errorsCleared; }
    void start() override { ++m_starts; }
    std::int32_t channelCount() override { return 4; }
    // Axis n reads 1000 * (n + 1).
    std::int32_t readChannel(std::int32_t channel) override { return 1000 * (channel + 1); }
    void setMassReading(float mass) { m_rawMassReading = mass; }
    bool m_present = true;
    bool m_extensometer = false;
    bool m_scaleError = false;
    int m_errorsCleared = 0;
    int m_starts = 0;
};

// A manager whose re-detection finds the board when it is plugged in, else the emulated stand.
class PluggingManager : public HardwareManager {
public:
    // The base is initialised before m_board, so it gets its copy of the pointer before the move
    // empties the parameter. m_board keeps the board alive while the emulated stand is in use.
    explicit PluggingManager(SmartCountedPtr<PluggableBoard> board)
        : HardwareManager(board), m_board(std::move(board)) {}
    void chooseHardware() override {
        // Counts re-detections only: startWith and plug call setHardware directly and leave this
        // number alone.
        ++m_choices;
        if (m_plugged)
            setHardware(m_board);
        else
            setHardware(SmartCountedPtr<Hardware>(new HardwareEmulated));
    }
    SmartCountedPtr<PluggableBoard> m_board;
    bool m_plugged = true;
    int m_choices = 0;
};

class FramePollTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        DeferredTestActions::clear();
        // The readout flag lives outside the fixture, and two tests switch it off, so each test
        // starts by switching it on again.
        SetStandReadoutDue(true);
    }
    void TearDown() override {
        // The seam is removed first, while m_manager, which it may point to, is still alive.
        m_useManager.reset();
        DeferredTestActions::clear();
        gKvTestPtr.reset();
        WindowsFixture::TearDown();
    }
    // The stand as the poll meets it on its first frame; `board` false: the emulated stand.
    void startWith(bool board, const std::string& ini = {}) {
        // The settings are written before the manager is installed and before the first frame, so
        // the poll never runs without them.
        if (!ini.empty())
            writeDataFile("Settings/Vantrel.ini", ini);
        m_manager.emplace(m_board);
        m_useManager.emplace(&*m_manager);
        if (!board) {
            // Clearing the flag as well as swapping the hardware makes later re-detections choose
            // the emulated stand again, until plug(true).
            m_manager->m_plugged = false;
            m_manager->setHardware(SmartCountedPtr<Hardware>(new HardwareEmulated));
        }
        // Posts made during set-up fall before the mark and stay out of the first posts() call.
        m_mark = postMark();
    }
    void plug(bool plugged) {
        // Plugging in changes nothing at once: the poll finds the board at its next re-detection.
        // Unplugging makes the absent board the current hardware, so the next frame meets a board
        // that has gone rather than an emulated stand.
        m_board->m_present = plugged;
        m_manager->m_plugged = plugged;
        if (!plugged)
            m_manager->setHardware(m_board);
    }
    // Frames over `seconds` of the fake clock, ten a second.
    void runFor(double seconds) {
        // The count is cut to whole frames, so 4.5 seconds gives 45. The clock moves before each
        // run, so the first frame already sees 100 ms gone by.
        for (int frame = 0; frame < static_cast<int>(seconds * 10); ++frame) {
            m_clock->m_now += 100;
            m_poll.run();
        }
    }
    // The posts since the last call as "id|text1".
    std::vector<std::wstring> posts() {
        std::vector<std::wstring> found;
        // Reads from the mark to the end of the message list and then moves the mark there, so a
        // message is returned once only. Calling it also discards what an earlier step posted.
        const auto& messages = m_product.messages();
        for (std::size_t index = m_mark; index < messages.size(); ++index)
            found.push_back(messages[index]->id().text() + L"|" + messages[index]->text(0));
        m_mark = messages.size();
        return found;
    }
    // Looks the phrase up as the program's texts give it, so the expectations do not depend on the
    // wording.
    static std::wstring error(const wchar_t* phrase) { return L"PermanentError|" + PhraseTextOf(phrase); }

    SmartCountedPtr<ClockOSMain> m_clock{new ClockOSMain};
    OSMainAccess::Scoped m_useClock{m_clock};
    SmartCountedPtr<PluggableBoard> m_board{new PluggableBoard};
    std::optional<PluggingManager> m_manager;
    std::optional<ZendalInstanceSeam<HardwareManager>::Scoped> m_useManager;
    ReadyPoll m_poll;
    std::size_t m_mark = 0;
};

TEST_F(FramePollTest, DemoSettingLeavesTheLinkAlone) {
    startWith(false, "[Communication]\nDemo=1\n");
    // Twelve seconds is more than two of the five-second re-detection waits, so a poll that
    // ignored the setting would have raised m_choices.
    runFor(12);
    for (const std::wstring& post : posts())
        EXPECT_EQ(post.rfind(L"PermanentError", 0), std::wstring::npos) << post;
    EXPECT_EQ(m_manager->m_choices, 0);
}

TEST_F(FramePollTest, ABoardFoundLaterIsReportedAndItsLossStopsTheTest) {
    startWith(false);
    runFor(1);
    EXPECT_EQ(posts(), std::vector<std::wstring>{error(L"BoxConnectionNotFound")});
    // Same stand, same state: the missing board was reported in the first second and must not be
    // reported again.
    runFor(4);
    EXPECT_TRUE(posts().empty()) << "nothing more while nothing changes";
    EXPECT_FALSE(m_poll.tedsReloadRequested());

    plug(true);
    // 51 frames cover more than the five-second wait, so a re-detection falls among them wherever
    // the wait stood when the board was plugged in.
    runFor(5.1);
    EXPECT_EQ(posts(), std::vector<std::wstring>{error(L"BoxConnectionEstablished")});
    EXPECT_EQ(m_board->m_starts, 1);
    EXPECT_EQ(m_poll.m_chipReads, 1) << "the new board's chips are read";
    EXPECT_TRUE(m_poll.boxConnected());

    gKvTestPtr = KvTestPtr(new KvTest);
    // The stop is expected because a test is running when the board goes; it follows the loss
    // report in the list.
    gKvTestPtr->setRunning(true);
    plug(false);
    runFor(5.2);
    EXPECT_EQ(posts(), (std::vector<std::wstring>{error(L"BoxConnectionLost"), L"StopTest|Box disconnected"}));
    runFor(11);
    EXPECT_TRUE(posts().empty()) << "one report per loss";
}

TEST_F(FramePollTest, ABoardPresentAtStartIsReportedLostOnce) {
    startWith(true);
    runFor(1);
    EXPECT_TRUE(posts().empty());
    // A board there from the first frame has its chips read too, though no connection message is
    // posted for it.
    EXPECT_EQ(m_poll.m_chipReads, 1);
    gKvTestPtr = KvTestPtr(new KvTest);
    gKvTestPtr->setRunning(true);
    plug(false);
    runFor(4.5);
    EXPECT_TRUE(posts().empty()) << "the re-detection waits five seconds";
    runFor(1);
    EXPECT_EQ(posts(), (std::vector<std::wstring>{error(L"BoxConnectionLost"), L"StopTest|Box disconnected"}));
    runFor(10);
    EXPECT_TRUE(posts().empty());
    // From the loss on, 4.5 + 1 + 10 = 15.5 seconds pass, which holds three waits of five seconds.
    // The poll goes on looking for a board after the loss has been reported.
    EXPECT_EQ(m_manager->m_choices, 3);
}

TEST_F(FramePollTest, AReconnectedBoardGetsTheStageLoadLimitsAgain) {
    ControllerCommandSink sink;
    ZendalInstanceSeam<ControllerCommandSink>::Scoped useSink(&sink);
    startWith(false);
    runFor(1);
    // Forgets the commands sent at start-up, so the counts below belong to the reconnection alone.
    sink.clearSent();
    plug(true);
    runFor(5.1);
    // Shows that the new board was really taken up; without it, a missing command group could just
    // mean that no re-detection had happened.
    ASSERT_EQ(m_poll.m_chipReads, 1);
    std::vector<std::int32_t> codes;
    for (const ControllerCommandSink::SentCommand& command : sink.sent())
        codes.push_back(command.m_code);
    // One begin and one end: the limits go out as a single group, not once for each frame after
    // the reconnection.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), cControllerCommand_beginCommandGroup), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), cControllerCommand_endCommandGroup), 1);
}

TEST_F(FramePollTest, AWatchdogErrorIsClearedAtTheControllerOnceOnTheNextFrame) {
    ControllerCommandSink sink;
    ZendalInstanceSeam<ControllerCommandSink>::Scoped useSink(&sink);
    startWith(true, "[Communication]\nDemo=1\n");
    // Both buttons released; the watchdog line set, again once the start-up grace is over.
    const auto watchdogSample = [] {
        StreamMessage record;
        record.m_i = SampleIntake::kInputWatchdog | SampleIntake::kInputEmergencyReleased |
                     SampleIntake::kInputElevatorReleased | SampleIntake::kInputLoadCellPresent;
        SampleIntake::instance().take(MakeSample(record));
    };
    watchdogSample();
    m_clock->m_now += 6000;
    watchdogSample();
    // The error has to be pending before the frames run, or its absence afterwards would prove
    // nothing.
    ASSERT_TRUE(SampleIntake::instance().watchdogPending());
    sink.clearSent();
    // Three frames but one clear command: the first frame drops the pending mark, and the two
    // after it find nothing to do.
    runFor(0.3);
    EXPECT_FALSE(SampleIntake::instance().watchdogPending());
    const ControllerCommandSink::SentCommand clear{cControllerCommand_clearWatchdogError, 0, 0, 0};
    EXPECT_EQ(std::count(sink.sent().begin(), sink.sent().end(), clear), 1);
}

TEST_F(FramePollTest, ALastingScaleErrorIsReportedOnceAgainAfterOkNeverAfterDisable) {
    startWith(true);
    m_board->m_scaleError = true;
    const std::vector<std::wstring> once{L"ScaleErrorOccured|"};
    runFor(1);
    EXPECT_EQ(posts(), once);
    EXPECT_TRUE(m_poll.scaleErrorReported(1));
    // Acknowledging forgets that the error was reported and clears it at the board. The clear is
    // called once, not for each of the four channels. Since the fake board keeps its error, the
    // next frames report it a second time.
    m_poll.acknowledgeScaleErrors();
    EXPECT_EQ(m_board->m_errorsCleared, 1);
    runFor(1);
    EXPECT_EQ(posts(), once);
    // From here the error stays unreported although the board still has it, and the channel no
    // longer counts as reported.
    m_poll.ignoreScaleErrors();
    runFor(1);
    EXPECT_TRUE(posts().empty());
    EXPECT_FALSE(m_poll.scaleErrorReported(1));
}

TEST_F(FramePollTest, AFrameWithoutCauseReadsNoChannel) {
    startWith(true);
    m_board->m_scaleError = true;
    SetStandReadoutDue(false);
    runFor(1);
    EXPECT_TRUE(posts().empty());
    SetStandReadoutDue(true);
    // A single frame. The error was there during the ten idle frames, so its appearing now shows
    // that the flag alone held the reading back.
    runFor(0.1);
    EXPECT_EQ(posts(), std::vector<std::wstring>{L"ScaleErrorOccured|"});
}

// The outside program that listens on the position pipe: one connection a line.
class PositionListener {
public:
    PositionListener() {
        using Vantrel::Platform::MessageSocket;
        m_listening = m_server.listen(MessageSocket::pipePath(TqhLog::kPipeName)) ==
                      Vantrel::Platform::MessageSocketResult::kOk;
    }
    // The next line as text, or "" when none came in time.
    std::wstring nextLine() {
        using Vantrel::Platform::MessageSocketResult;
        // A fresh connection for each call, because the sender opens one for each line. Accepting
        // and receiving each wait up to kPatienceMs, so a call can take twice that before it gives
        // up.
        Vantrel::Platform::MessageSocket connection;
        std::string message;
        if (m_server.accept(connection, kPatienceMs) != MessageSocketResult::kOk ||
            connection.receive(message, kPatienceMs) != MessageSocketResult::kOk)
            return {};
        // The length is given because the reply contains zero bytes: without it the string would
        // end after "OK".
        connection.send(std::string("OK\0\0", 4), kPatienceMs);
        // The text is UTF-16, and its last two bytes, the terminator, are cut off before decoding.
        return Vantrel::Text::FromUtf16LeBytes(message.substr(0, message.size() - 2));
    }
    bool m_listening = false;

private:
    static constexpr int kPatienceMs = 5000;
    Vantrel::Platform::MessageSocket m_server;
};

TEST_F(FramePollTest, ThePositionsGoToTheirPipeOnEveryFrameIdleOrNot) {
    PositionListener listener;
    // The pipe has to be open before the first frame, or the sender would have nobody to connect
    // to.
    ASSERT_TRUE(listener.m_listening);
    PositionSender sender;
    ZendalInstanceSeam<PositionSender>::Scoped useSender(&sender);
    startWith(true, "[Communication]\nSendPositions=1\n");
    // No readout is due, which shows that the positions do not wait for one.
    SetStandReadoutDue(false);
    constexpr int kIdleFrames = 4;
    // All four frames end before the first line is read, so the lines must outlast the frames that
    // made them. Each frame gives an x line and then a y line, eight in all.
    runFor(kIdleFrames / 10.0);
    for (int frame = 0; frame < kIdleFrames; ++frame) {
        ASSERT_EQ(listener.nextLine().substr(0, 2), L"x=") << frame;
        EXPECT_EQ(listener.nextLine().substr(0, 2), L"y=") << frame;
    }
}

TEST_F(FramePollTest, TheExtensometerStateRegeneratesTheToolbarsOnEachChange) {
    startWith(true);
    m_board->m_extensometer = true;
    // Three frames in each state but one message for each change, so the poll compares with the
    // last state it saw.
    runFor(0.3);
    m_board->m_extensometer = false;
    runFor(0.3);
    EXPECT_EQ(posts(), (std::vector<std::wstring>{L"RegenToolbars|", L"RegenToolbars|"}));
}

TEST_F(FramePollTest, DeferredActionsRunOneAFrame) {
    startWith(true);
    std::vector<int> ran;
    for (int action = 0; action < 3; ++action)
        DeferredTestActions::append([&ran, action] { ran.push_back(action); });
    for (std::size_t frame = 1; frame <= 3; ++frame) {
        m_poll.run();
        EXPECT_EQ(ran.size(), frame);
    }
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
}

// What the frame writes into the channel records, by the balance settings.
struct ReadoutCase {
    const char* name;
    const char* ini;
    // Whether the balance's 2.5 is expected as the value of channel 2.
    bool balanceInChannel2;
};

// Found by googletest through the type's namespace; a failing case is then shown by its name
// instead of its raw bytes.
void PrintTo(const ReadoutCase& readout, std::ostream* out) {
    *out << readout.name;
}

class ReadoutTest : public FramePollTest, public testing::WithParamInterface<ReadoutCase> {
protected:
    void TearDown() override {
        // Both settings are forgotten here as well as at the start of the test, so the ini of one
        // case cannot reach the next case or another fixture.
        ForgetMassChannelSetting();
        ForgetTtlExtensometerSetting();
        FramePollTest::TearDown();
    }
    std::wstring field(std::int32_t channel, const wchar_t* key) {
        return m_channels.channelAt(channel)->atKey(ZendalDataGuid(key))->toWideString();
    }
};

TEST_P(ReadoutTest, TheFramePublishesEachCountAndTheBalanceTakesItsRecord) {
    const ReadoutCase& readout = GetParam();
    ForgetMassChannelSetting();
    ForgetTtlExtensometerSetting();
    startWith(true, std::string("[Communication]\nDemo=1\n") + readout.ini);
    // Set before the only frame this test runs.
    m_board->setMassReading(2.5F);
    m_poll.run();
    for (std::int32_t channel = 0; channel < 4; ++channel)
        EXPECT_EQ(field(channel, L"ChannelCurrentCount"), std::to_wstring(1000 * (channel + 1))) << channel;
    const double value = m_channels.channelAt(2)->atKey(ZendalDataGuid(L"ChannelValue"))->toDouble();
    // 2.5 is exact in both float and double, so comparing with == is sound here.
    EXPECT_EQ(value == 2.5, readout.balanceInChannel2) << value;
}

const ReadoutCase kReadouts[] = {
    {"NoBalance", "", false},
    {"TheMassChannel", "[MassChannel]\nEnabled=1\n", true},
    {"TheTtlExtensometer", "[Hardware]\nTTLExtEnable=1\n", true},
};

INSTANTIATE_TEST_SUITE_P(Balance, ReadoutTest, testing::ValuesIn(kReadouts),
                         [](const testing::TestParamInfo<ReadoutCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(FramePollTest, AChannelWithoutItsCountFieldEndsTheFrameThere) {
    startWith(true, "[Communication]\nDemo=1\n");
    // The lookup for channel 1 now yields an empty pointer, and using it throws. The marker text
    // in channel 2 would be overwritten if the frame went on.
    m_channels.channelAt(1)->removeKey(ZendalDataGuid(L"ChannelCurrentCount"));
    m_channels.channelAt(2)->atKey(ZendalDataGuid(L"ChannelCurrentCount"))->fromWideString(L"untouched");
    try {
        m_poll.run();
        ADD_FAILURE() << "the frame went on";
    } catch (const BaseException& error) {
        EXPECT_STREQ(error.message(), "operator->() NULL PTR");
    }
    // Channel 0 was written before the throw and keeps its count: the channels are taken in rising
    // order and nothing is rolled back.
    EXPECT_EQ(m_channels.channelAt(0)->atKey(ZendalDataGuid(L"ChannelCurrentCount"))->toWideString(),
              L"1000");
    EXPECT_EQ(m_channels.channelAt(2)->atKey(ZendalDataGuid(L"ChannelCurrentCount"))->toWideString(),
              L"untouched");
}

// The demonstration chip file: the load cell's two pages, three blocks the poll skips, then the
// extensometer's page naming "EXT"; cut to `size` bytes. -1: no file.
std::string DemoChipFile(int size) {
    std::string bytes(300, '\0');
    const TedsTwoPages cell = DemoLoadCellPages();
    std::copy(cell.begin(), cell.end(), bytes.begin());
    // The extensometer's page starts at byte 256 and its name at byte 6 of that page.
    bytes[256 + 6] = 'E';
    bytes[256 + 7] = 'X';
    bytes[256 + 8] = 'T';
    // Callers must leave out the -1 cases themselves: cast to an unsigned size it becomes huge,
    // and substr would return all 300 bytes.
    return bytes.substr(0, static_cast<std::size_t>(size));
}

// An overload file with three overloads, cut to `size` bytes.
std::string OverloadFile(int size) {
    std::string bytes(64, '\0');
    // The count sits in byte 3; the other bytes stay zero.
    bytes[3] = 3;
    return bytes.substr(0, static_cast<std::size_t>(size));
}

struct ChipFileCase {
    const char* name;
    int chipFileSize;
    int overloadFileSize;
    bool cellRead;
    // A null pointer means that the built-in image is in use; the test then only checks that the
    // name is not "Unknown".
    const wchar_t* extensometer;
    int overloads;
};

void PrintTo(const ChipFileCase& files, std::ostream* out) {
    *out << files.name;
}

// The sizes sit around the block limits. The cell needs 64 bytes, so 63 gives nothing and 65 is
// enough. The extensometer's page covers bytes 256 to 287, which takes 288 bytes, so 287 is one
// short. With 31 or 63 bytes the overloads stay at 0 although their file is whole, so that file
// counts only once a cell has been read.
const ChipFileCase kChipFiles[] = {
    {"NoFileTakesTheBuiltInImage", -1, 64, true, nullptr, 3},
    {"ThirtyOneBytesDecodeNothing", 31, 64, false, L"Unknown", 0},
    {"SixtyThreeBytesDecodeNothing", 63, 64, false, L"Unknown", 0},
    {"SixtyFiveBytesGiveTheCellOnly", 65, 64, true, L"Unknown", 3},
    {"AWholeFileGivesBoth", 300, 64, true, L"EXT", 3},
    {"TheExtensometerPageMustBeWhole", 287, 64, true, L"Unknown", 3},
    {"AShortOverloadFileKeepsTheCount", 300, 63, true, L"EXT", 0},
    {"NoOverloadFileKeepsTheCount", 300, -1, true, L"EXT", 0},
};

class ChipFileTest : public FramePollTest, public testing::WithParamInterface<ChipFileCase> {
protected:
    void TearDown() override {
        // The decoded chips outlive the poll, so they are cleared for whatever test follows.
        ResetTedsChips();
        FramePollTest::TearDown();
    }
};

TEST_P(ChipFileTest, TheDemonstrationFilesAreDecodedBlockByWholeBlock) {
    const ChipFileCase& files = GetParam();
    // Starting from nothing makes "Unknown" and 0 mean that this frame decoded nothing, not that
    // an earlier case left them.
    ResetTedsChips();
    if (files.chipFileSize >= 0)
        writeDataFile("Settings/demostage_teds.bin", DemoChipFile(files.chipFileSize));
    if (files.overloadFileSize >= 0)
        writeDataFile("Settings/overload.bin", OverloadFile(files.overloadFileSize));
    startWith(false, "[Communication]\nDemo=1\n");
    m_poll.run();
    EXPECT_FALSE(m_poll.tedsReloadRequested());
    EXPECT_EQ(LoadCellTedsModel() != 0, files.cellRead);
    if (files.chipFileSize >= 0 && files.cellRead) {
        // The serial the poll decoded into place 0 is kept first; then the same pages are decoded
        // into place 2 by hand. Equal serials show that the file was used rather than the built-in
        // image.
        const std::uint32_t serial = BasicTeds(0).serialNumber;
        DecodeBasicTeds(DemoLoadCellPages(), 2);
        EXPECT_EQ(serial, BasicTeds(2).serialNumber) << "the file's pages";
    }
    if (files.extensometer)
        EXPECT_EQ(ExtensometerModelName(0), files.extensometer);
    else
        EXPECT_NE(ExtensometerModelName(0), L"Unknown") << "the built-in image's page";
    EXPECT_EQ(OverloadCount(), files.overloads);
}

INSTANTIATE_TEST_SUITE_P(Files, ChipFileTest, testing::ValuesIn(kChipFiles),
                         [](const testing::TestParamInfo<ChipFileCase>& info) { return std::string(info.param.name); });

// The four chip lines of the demonstration stage's extensometer page, with and without the TTL
// extensometer.
struct ChipLinesCase {
    const char* name;
    const char* hardware;
    // An empty last entry stands for the manufacturer line, which the test works out when it runs.
    std::vector<std::wstring> lines;
};

void PrintTo(const ChipLinesCase& chip, std::ostream* out) {
    *out << chip.name;
}

class ChipLinesTest : public FramePollTest, public testing::WithParamInterface<ChipLinesCase> {
protected:
    void TearDown() override {
        ResetTedsChips();
        ForgetTtlExtensometerSetting();
        FramePollTest::TearDown();
    }
};

TEST_P(ChipLinesTest, TheDebugLogNamesTheExtensometerAsTheAccessorsDo) {
    const ChipLinesCase& chip = GetParam();
    DebugLogCapture log;
    if (!log.reachesWriter())
        GTEST_SKIP() << "the debug-log writer of this process is bound to another runtime folder; "
                        "run this test on its own (ctest does)";
    ResetTedsChips();
    ForgetTtlExtensometerSetting();
    std::string file = DemoChipFile(300);
    const float gaugeLength = 25.0F;
    // The length fills bytes 257 to 260, just after the first byte of the extensometer's page and
    // clear of the name at 262. It is copied as raw bytes because that offset is not aligned for a
    // float.
    std::memcpy(&file[257], &gaugeLength, sizeof gaugeLength);
    writeDataFile("Settings/demostage_teds.bin", file);
    // The case's lines have no section of their own and must follow the [Hardware] heading.
    startWith(false, std::string("[Communication]\nDemo=1\n[Hardware]\n") + chip.hardware);
    m_poll.run();
    std::vector<std::wstring> lines;
    std::wstring text = log.takeText();
    // Cuts off one line at a time; text after the last line break is left out. Only lines that
    // begin with one of the two prefixes are kept, in the order they were logged.
    for (std::size_t end = text.find(L'\n'); end != std::wstring::npos; end = text.find(L'\n')) {
        const std::wstring line = text.substr(0, end);
        text.erase(0, end + 1);
        if (line.rfind(L"extensometer", 0) == 0 || line.rfind(L"actualExtensometer", 0) == 0)
            lines.push_back(line);
    }
    // A copy, because the parameter is constant and the last line may have to be filled in.
    std::vector<std::wstring> expected = chip.lines;
    if (expected.back().empty()) {
        DecodeBasicTeds(DemoLoadCellPages(), 2);
        // The expected number is the low byte of the manufacturer decoded from the demonstration
        // load cell's pages.
        expected.back() = L"extensometerManufacturerId " + std::to_wstring(BasicTeds(2).manufacturer & 0xFF);
    }
    EXPECT_EQ(lines, expected);
}

// Both cases set a length of 12.5 while the chip says 25. With the TTL extensometer off, the
// chip's 25 is logged and the actual length stays 0, so the setting has no effect. With it on,
// 12.5 replaces both lengths, and the name and manufacturer no longer come from the chip.
const ChipLinesCase kChipLines[] = {
    {"TheChipsOwnPage",
     "TTLExtEnable=0\nTTLExtLength=12.5\n",
     {L"extensometerTedsNominalLength 25.000000", L"actualExtensometerLength 0.000000",
      L"extensometerModelString EXT", L""}},
    {"TheTtlExtensometer",
     "TTLExtEnable=1\nTTLExtLength=12.5\n",
     {L"extensometerTedsNominalLength 12.500000", L"actualExtensometerLength 12.500000",
      L"extensometerModelString TTL Extensometer", L"extensometerManufacturerId 0"}},
};

INSTANTIATE_TEST_SUITE_P(Chips, ChipLinesTest, testing::ValuesIn(kChipLines),
                         [](const testing::TestParamInfo<ChipLinesCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

// The emulated stand over a queue of the test's own.
class QueueStand : public HardwareEmulated {
public:
    explicit QueueStand(SampleQueue& queue) : HardwareEmulated(queue) {}
};

TEST_F(FramePollTest, ARunWithoutABoardIsNotStoppedByTheLimitCheckThroughRedetections) {
    // Turns the demonstration setting off, so the missing board is looked for again and again
    // during the run.
    writeDataFile("Settings/Vantrel.ini", "[Communication]\nDemo=0\n");
    SampleQueue queue("FramePollTestSamples", 0);
    // A plain manager in place of PluggingManager, so its own re-detection runs. The queue is
    // declared first and therefore outlives the stand that was given a reference to it.
    HardwareManager manager{SmartCountedPtr<Hardware>(new QueueStand(queue))};
    m_useManager.emplace(&manager);
    TestEngineAccess intake;
    const ZendalInstanceSeam<TestEngineAccess>::Scoped useIntake(&intake);
    gKvTestPtr = KvTestPtr(new KvTest);
    gKvTestPtr->setRunning(true);
    // startWith is not used here, so the mark is set by hand.
    m_mark = postMark();
    // Three re-detections, a sample with both limit inputs inactive every frame.
    for (int frame = 0; frame < 160; ++frame) {
        StreamMessagePtr sample = MakeSample();
        sample->m_i = 0x2F00;
        // A failed append ends the test at once, since the frame would otherwise run without the
        // sample it is meant to judge.
        ASSERT_TRUE(queue.append(sample));
        // 160 frames of 100 ms make 16 seconds, enough for waits ending at about 5, 10 and 15.
        m_clock->m_now += 100;
        m_poll.run();
        // Comes after the frame, so the check works on the inputs that the frame has just taken
        // in.
        PostStopOnLimitSwitch();
    }
    // The missing board is the only report: no stop was posted, although a test was running
    // throughout.
    EXPECT_EQ(posts(), std::vector<std::wstring>{error(L"BoxConnectionNotFound")});
    // The input word still matches the samples after the last re-detection, so the stand kept
    // delivering them and the limit check was not judging an empty word.
    EXPECT_EQ(manager.ioWord(), 0x2F00);
}
