/*
 * Starts the demonstration stage as a process of its own and tests it through its two pipes:
 * samples come in over a stream pipe that the fixture listens on, and commands go out over the
 * stage's command pipe, one connection each. Most tests follow the same path: startStage launches
 * the program and accepts its stream, command changes its state, and samplesUntil reads on until a
 * sample shows the change. The effect of a command is thus judged by the samples, not by a reply.
 * Other tests cover process life: a second instance, ending by signal, and the death of the
 * parent.
 */
#include "CommandTransaction.h"
#include "ControllerCommand.h"
#include "MessageSocket.h"
#include "MonotonicClock.h"
#include "ProcessTestSupport.h"
#include "StreamMessage.h"
#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

using Vantrel::Platform::MessageSocket;
using Vantrel::Platform::MessageSocketResult;
using Vantrel::Platform::MonotonicMilliseconds;

namespace {

using ProcessTest::kPatience;
using ProcessTest::ReadFile;
using ProcessTest::WaitForHandler;

// An unset variable gives an empty string, which the tests assert against; building a std::string
// from the null pointer would be undefined.
std::string ProgramPath(const char* variable) {
    const char* path = std::getenv(variable);
    return path ? path : "";
}

class DemoStageProcessTest : public ProcessTestSupport {
protected:
    // The order matters: the settings file and the working folder must be there before a test
    // starts the stage, and the stream pipe must be listening before the stage connects to it.
    // Noise is set to 0 so that samples can be compared with exact values.
    void SetUp() override {
        TempDataFolder::SetUp();
        m_stage = ProgramPath("Q7DEMOSTAGE");
        ASSERT_FALSE(m_stage.empty()) << "Q7DEMOSTAGE names the program under test";
        writeDataFile("Settings/DemoStage.ini", "[ControllerEmulator]\nPercentNoise=0\n");
        std::filesystem::create_directories(folder());
        ASSERT_EQ(m_stream.listen(MessageSocket::pipePath("KvStreamMessagePipe")), MessageSocketResult::kOk);
    }

    std::string folder() const { return dataDir() + "/stage"; }

    // Runs the program with the stage folder as its working folder, so each test names just the
    // program and its error file.
    pid_t start(const std::string& program, const std::string& errorFile) {
        return ProcessTestSupport::start(program, folder(), errorFile);
    }

    // Starts the stage and takes its stream connection; its command pipe is served by then.
    pid_t startStage() {
        // Taken before the process exists, so no time stamp of the stage can be earlier.
        m_startTick = MonotonicMilliseconds();
        const pid_t pid = start(m_stage, folder() + "/stage-errors.txt");
        EXPECT_GT(pid, 0);
        EXPECT_EQ(m_stream.accept(m_connection, kPatience), MessageSocketResult::kOk);
        return pid;
    }

    // One message holds one sample. A time-out, a closed pipe or a wrong size is recorded as a
    // failure and a default sample is returned, so the caller goes on; loops that check HasFailure
    // then stop.
    StreamMessage nextSample() {
        std::string message;
        const MessageSocketResult received = m_connection.receive(message, kPatience);
        EXPECT_EQ(received, MessageSocketResult::kOk) << MessageSocketResultText(received);
        EXPECT_EQ(message.size(), StreamMessage::kByteSize);
        const auto sample = StreamMessage::fromBytes(
            std::span(reinterpret_cast<const std::uint8_t*>(message.data()), message.size()));
        return sample.value_or(StreamMessage{});
    }

    // Samples until one satisfies `wanted` (that one included), at most `limit` of them.
    std::vector<StreamMessage> samplesUntil(const std::function<bool(const StreamMessage&)>& wanted,
                                            std::size_t limit = 100000) {
        std::vector<StreamMessage> samples;
        // The failure check keeps a silent stage from costing a full kPatience for each sample up
        // to the limit. If a failure was recorded earlier the result is empty, so callers assert
        // on that before they use back().
        while (samples.size() < limit && !::testing::Test::HasFailure()) {
            samples.push_back(nextSample());
            if (wanted(samples.back()))
                break;
        }
        return samples;
    }

    // One transaction per command, as the main program sends them; the stage's close ends each.
    void command(const ControllerCommand& command) {
        // kClosed is the success here: the stage closes the connection once it has taken the
        // command. A failed assertion leaves just this helper, not the test that called it.
        ASSERT_EQ(CommandTransaction::Send(MessageSocket::pipePath("KvCommandPipe"), command),
                  MessageSocketResult::kClosed);
    }

    // Order and rate of a run of samples: time stamps never go back, and never come faster than the
    // schedule allows (this holds however loaded the machine is). A late first sample may be followed by
    // one that catches up, hence one period of slack.
    static void expectInOrderAtMostEvery(const std::vector<StreamMessage>& samples, double periodMs) {
        ASSERT_FALSE(samples.empty());
        for (std::size_t index = 1; index < samples.size(); ++index)
            ASSERT_GE(samples[index].m_ts, samples[index - 1].m_ts) << "sample " << index;
        const double span = samples.back().m_ts - samples.front().m_ts;
        // With 20 samples at 50 ms the span must exceed 18 * 50 - 1 = 899 ms; with 2000 samples at
        // 1 ms, 1997 ms. There is no upper bound, as a loaded machine may be slower.
        EXPECT_GT(span, (samples.size() - 2) * periodMs - 1);
    }

    std::string m_stage;
    // Our clock just before the latest startStage, the lower bound for the stage's time stamps.
    std::uint32_t m_startTick{0};
    MessageSocket m_stream;
    MessageSocket m_connection;
};

// Checks a sample of a stage that has not moved. m_ts, m_tn and m_sn are left to the caller, as
// they differ between the phases of a test.
void ExpectRestingSample(const StreamMessage& sample) {
    EXPECT_EQ(sample.m_mv, 2);
    EXPECT_FLOAT_EQ(sample.m_wl, 0);
    EXPECT_FLOAT_EQ(sample.m_l, 0);
    EXPECT_FLOAT_EQ(sample.m_wd, 0);
    EXPECT_FLOAT_EQ(sample.m_d, 0);
    EXPECT_FLOAT_EQ(sample.m_v, 0);
    // The four lines add up to 0x0F00, and the load cell's bit 0x2000 makes it 0x2F00.
    EXPECT_EQ(sample.m_i, 0x2F00) << "the lines 0x100 to 0x800 and the load cell present";
    EXPECT_FLOAT_EQ(sample.m_e1, 0);
    EXPECT_FLOAT_EQ(sample.m_e2, 0);
    EXPECT_EQ(sample.m_s, 0);
    EXPECT_EQ(sample.m_cc, 0);
    EXPECT_FLOAT_EQ(sample.m_fd, 0);
    EXPECT_EQ(sample.m_ex, 0);
}

// The threads of a running process, from its status file; -1 when it cannot be read.
int ThreadCount(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Threads:", 0) == 0)
            return std::stoi(line.substr(8));
    return -1;
}

} // namespace

TEST_F(DemoStageProcessTest, StreamsExactSamplesInOrderAtTwentyAndAThousandPerSecond) {
    startStage();
    std::vector<StreamMessage> samples;
    for (int count = 0; count < 20; ++count) {
        samples.push_back(nextSample());
        // The time stamp is the stage's tick count, the same monotonic clock as ours.
        EXPECT_GE(static_cast<std::uint32_t>(samples.back().m_ts), m_startTick);
        // Our clock is read after the sample arrived, so it can't be behind the stamp.
        EXPECT_LE(static_cast<std::uint32_t>(samples.back().m_ts), MonotonicMilliseconds());
    }
    for (const StreamMessage& sample : samples) {
        ExpectRestingSample(sample);
        EXPECT_EQ(sample.m_tn, 0);
        EXPECT_EQ(sample.m_sn, 0);
    }
    expectInOrderAtMostEvery(samples, 50);

    command(ControllerCommand::make(1010, 1000));
    command(ControllerCommand::make(1023, 42));
    command(ControllerCommand::make(1024, 6));
    // The rate command went first, so a sample that shows both 42 and 6 comes after the change of
    // rate as well. The samples up to that one are dropped, since they may still be at the old
    // rate.
    samplesUntil([](const StreamMessage& s) { return s.m_tn == 42 && s.m_sn == 6; });
    samples.clear();
    for (int count = 0; count < 2000 && !HasFailure(); ++count)
        samples.push_back(nextSample());
    ASSERT_EQ(samples.size(), 2000u);
    for (const StreamMessage& sample : samples) {
        ExpectRestingSample(sample);
        EXPECT_EQ(sample.m_tn, 42);
        EXPECT_EQ(sample.m_sn, 6);
        // One bad sample is enough; without this the same fault could be reported up to 2000
        // times.
        if (HasFailure())
            break;
    }
    expectInOrderAtMostEvery(samples, 1);
}

TEST_F(DemoStageProcessTest, CommandsSentOneTransactionEachRunInTheOrderSent) {
    startStage();
    nextSample();
    // Each transaction ends at the stage's close, well before the client's reply time-out.
    for (int testNumber = 1; testNumber <= 100 && !HasFailure(); ++testNumber)
        command(ControllerCommand::make(1023, static_cast<float>(testNumber)));
    const std::vector<StreamMessage> samples = samplesUntil([](const StreamMessage& s) { return s.m_tn == 100; });
    // A sample may skip numbers when several commands fall between two samples, so the test asks
    // that m_tn never goes down, not that it rises by one.
    for (std::size_t index = 1; index < samples.size(); ++index)
        ASSERT_GE(samples[index].m_tn, samples[index - 1].m_tn) << "sample " << index;
    for (int count = 0; count < 5; ++count)
        EXPECT_EQ(nextSample().m_tn, 100);
}

TEST_F(DemoStageProcessTest, ThousandsOfIdleConnectionsNeitherBringTheStageDownNorKeepACommandOut) {
    const pid_t pid = startStage();
    nextSample();
    const int threads = ThreadCount(pid);
    ASSERT_GT(threads, 0);
    // The vector keeps all 5000 connections open, without a byte sent, until the test ends. The
    // command below must get through while they are there.
    std::vector<MessageSocket> idle(5000);
    for (MessageSocket& connection : idle)
        ASSERT_EQ(connection.connect(MessageSocket::pipePath("KvCommandPipe"), kPatience), MessageSocketResult::kOk);
    EXPECT_EQ(ThreadCount(pid), threads) << "no thread per connection";
    command(ControllerCommand::make(1005, 0, 120));
    const std::vector<StreamMessage> moving = samplesUntil([](const StreamMessage& s) { return s.m_v == 120; });
    ASSERT_FALSE(moving.empty());
    EXPECT_FLOAT_EQ(moving.back().m_v, 120);
    EXPECT_EQ(ThreadCount(pid), threads);
}

TEST_F(DemoStageProcessTest, StopNowBringsTheVelocityToZero) {
    startStage();
    nextSample();
    command(ControllerCommand::make(1005, 0, 120));
    // Waits for a real distance, not just a velocity, so that the stop below acts on a stage that
    // has moved.
    const std::vector<StreamMessage> moving =
        samplesUntil([](const StreamMessage& s) { return s.m_wd > 0.5f; });
    ASSERT_FALSE(moving.empty());
    EXPECT_FLOAT_EQ(moving.back().m_v, 120);
    EXPECT_FLOAT_EQ(moving.back().m_d, moving.back().m_wd);

    command(ControllerCommand::make(1004));
    const std::vector<StreamMessage> stopping =
        samplesUntil([](const StreamMessage& s) { return s.m_v == 0; });
    ASSERT_FALSE(stopping.empty());
    // The position in the first sample at zero velocity; the ten samples after it must repeat it,
    // which shows that the stage holds its place and doesn't creep on.
    const float stoppedAt = stopping.back().m_wd;
    for (int count = 0; count < 10; ++count) {
        const StreamMessage sample = nextSample();
        EXPECT_FLOAT_EQ(sample.m_v, 0);
        EXPECT_FLOAT_EQ(sample.m_wd, stoppedAt) << "the stage stands still";
    }
}

TEST_F(DemoStageProcessTest, ASecondInstanceSaysSoAndExitsWithOne) {
    const pid_t first = startStage();
    nextSample();
    const std::string errors = folder() + "/second-errors.txt";
    // Uses start, not startStage, because this instance must exit without ever connecting to the
    // stream.
    const pid_t second = start(m_stage, errors);
    ASSERT_GT(second, 0);
    EXPECT_EQ(waitForExit(second), std::optional<int>(1));
    EXPECT_NE(ReadFile(errors).find("The Demo Stage is already running."), std::string::npos)
        << ReadFile(errors);
    nextSample(); // the first one streams on
    // A patience of 0 is enough: the second process has already exited, so a connection it had
    // made would be waiting here.
    EXPECT_EQ(m_stream.accept(m_connection, 0), MessageSocketResult::kTimedOut)
        << "the second never streamed";

    // The lock goes with the process, however it ends.
    ::kill(first, SIGKILL);
    // Death by a signal is reported as 128 plus its number, here 128 + 9 = 137.
    EXPECT_EQ(waitForExit(first), std::optional<int>(128 + SIGKILL));
    const pid_t third = startStage();
    nextSample();
    // Before the handler is in place SIGTERM would kill the process outright, and the exit code
    // would be 143, not 0.
    ASSERT_TRUE(WaitForHandler(third, SIGTERM, kPatience));
    ::kill(third, SIGTERM);
    EXPECT_EQ(waitForExit(third), std::optional<int>(0)) << ReadFile(folder() + "/stage-errors.txt");
}

TEST_F(DemoStageProcessTest, EmptyWindowProgramRunsUntilItIsClosed) {
    const std::string misc = ProgramPath("Q7MISC");
    ASSERT_FALSE(misc.empty());
    const std::string errors = folder() + "/misc-errors.txt";
    const pid_t pid = start(misc, errors);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitForHandler(pid, SIGTERM, kPatience)) << ReadFile(errors);
    ::kill(pid, SIGTERM);
    EXPECT_EQ(waitForExit(pid), std::optional<int>(0)) << ReadFile(errors);
}

// A test process that dies, however it dies, takes the stage it started with it.
TEST_F(DemoStageProcessTest, TheStageEndsWithTheTestProcessThatStartedIt) {
    // Carries the stage's process id from the forked child, whose memory the parent can't see.
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t crashed = ::fork();
    ASSERT_GE(crashed, 0);
    if (crashed == 0) {
        const pid_t stage = ProcessTest::Start(m_stage, folder(), folder() + "/stage-errors.txt");
        // The id must be written before the child kills itself. SIGKILL leaves no chance for
        // destructors or TearDown, so nothing in the child can end the stage in an orderly way.
        [[maybe_unused]] const ssize_t written = ::write(report[1], &stage, sizeof stage);
        ::raise(SIGKILL);
    }
    ::close(report[1]);
    pid_t stage = 0;
    ASSERT_EQ(::read(report[0], &stage, sizeof stage), static_cast<ssize_t>(sizeof stage));
    ::close(report[0]);
    ASSERT_GT(stage, 0);
    ProcessTest::WaitForExit(crashed, kPatience);
    // Gone, or a zombie that nobody of ours reaps.
    const auto running = [stage] {
        // The file starts with the id, the name in brackets and the state letter. If it can't be
        // opened the reads fail, which counts as not running.
        std::ifstream status("/proc/" + std::to_string(stage) + "/stat");
        std::string pid;
        std::string name;
        std::string state;
        return static_cast<bool>(status >> pid >> name >> state) && state != "Z" && state != "X";
    };
    // The stage ends some time after its parent, so its state is polled every 10 ms for up to
    // kPatience.
    const std::uint32_t begun = MonotonicMilliseconds();
    while (running() && Vantrel::Platform::ElapsedTicks(begun, MonotonicMilliseconds()) < kPatience)
        ::usleep(10000);
    EXPECT_FALSE(running());
    if (running())
        ::kill(stage, SIGKILL);
}
