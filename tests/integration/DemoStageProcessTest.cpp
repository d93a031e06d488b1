#include "ControllerCommand.h"
#include "MessageSocket.h"
#include "MonotonicClock.h"
#include "StreamMessage.h"
#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using Vantrel::Platform::MessageSocket;
using Vantrel::Platform::MessageSocketResult;
using Vantrel::Platform::MonotonicMilliseconds;

namespace {

// Generous: sanitizer builds on a loaded machine start slowly. Nothing here measures speed.
constexpr int kPatience = 60000;

std::string ProgramPath(const char* variable) {
    const char* path = std::getenv(variable);
    return path ? path : "";
}

// The child's environment: ours (the test's private data and runtime folders included), headless.
std::vector<std::string> ChildEnvironment() {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (text.rfind("DISPLAY=", 0) == 0 || text.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
            text.rfind("SDL_VIDEODRIVER=", 0) == 0)
            continue;
        environment.push_back(text);
    }
    environment.push_back("SDL_VIDEODRIVER=offscreen");
    return environment;
}

// Starts the program in `folder` with stderr to `errorFile`; 0 when it could not be started.
pid_t Start(const std::string& program, const std::string& folder, const std::string& errorFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<std::string> environment = ChildEnvironment();
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string name = program;
    char* argv[] = {name.data(), nullptr};
    pid_t pid = 0;
    const int failed = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : 0;
}

// The exit code, 128 + signal when killed, or nothing when it is still running after the time-out.
std::optional<int> WaitForExit(pid_t pid, int timeoutMs) {
    const int handle = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (handle >= 0) {
        pollfd exited{handle, POLLIN, 0};
        const int ready = ::poll(&exited, 1, timeoutMs);
        ::close(handle);
        if (ready <= 0)
            return std::nullopt;
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return std::nullopt;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return 128 + WTERMSIG(status);
}

// True once the process has its handler for the signal in place (SDL turns SIGTERM into a quit).
bool WaitForHandler(pid_t pid, int signal, int timeoutMs) {
    const std::uint32_t start = MonotonicMilliseconds();
    while (Vantrel::Platform::ElapsedTicks(start, MonotonicMilliseconds()) <
           static_cast<std::uint32_t>(timeoutMs)) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("SigCgt:", 0) != 0)
                continue;
            const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
            if ((caught >> (signal - 1)) & 1)
                return true;
        }
        ::usleep(10000);
    }
    return false;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Bytes(const ControllerCommand& command) {
    const ControllerCommand::Bytes bytes = command.toBytes();
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

class DemoStageProcessTest : public TempDataFolder {
protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        m_stage = ProgramPath("Q7DEMOSTAGE");
        ASSERT_FALSE(m_stage.empty()) << "Q7DEMOSTAGE names the program under test";
        writeDataFile("Settings/DemoStage.ini", "[ControllerEmulator]\nPercentNoise=0\n");
        std::filesystem::create_directories(folder());
        ASSERT_EQ(m_stream.listen(MessageSocket::pipePath("KvStreamMessagePipe")), MessageSocketResult::kOk);
    }

    void TearDown() override {
        for (pid_t pid : m_started) {
            ::kill(pid, SIGKILL);
            WaitForExit(pid, kPatience);
        }
        TempDataFolder::TearDown();
    }

    std::string folder() const { return dataDir() + "/stage"; }

    pid_t start(const std::string& program, const std::string& errorFile) {
        const pid_t pid = Start(program, folder(), errorFile);
        if (pid > 0)
            m_started.push_back(pid);
        return pid;
    }

    std::optional<int> waitForExit(pid_t pid) {
        const std::optional<int> code = WaitForExit(pid, kPatience);
        if (code)
            std::erase(m_started, pid);
        return code;
    }

    // Starts the stage and takes its stream connection; its command pipe is served by then.
    pid_t startStage() {
        m_startTick = MonotonicMilliseconds();
        const pid_t pid = start(m_stage, folder() + "/stage-errors.txt");
        EXPECT_GT(pid, 0);
        EXPECT_EQ(m_stream.accept(m_connection, kPatience), MessageSocketResult::kOk);
        return pid;
    }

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
        while (samples.size() < limit && !::testing::Test::HasFailure()) {
            samples.push_back(nextSample());
            if (wanted(samples.back()))
                break;
        }
        return samples;
    }

    void command(const ControllerCommand& command) {
        if (!m_commands.isOpen()) {
            ASSERT_EQ(m_commands.connect(MessageSocket::pipePath("KvCommandPipe"), kPatience),
                      MessageSocketResult::kOk);
        }
        ASSERT_EQ(m_commands.send(Bytes(command), kPatience), MessageSocketResult::kOk);
    }

    // Order and rate of a run of samples: time stamps never go back, and never come faster than the
    // schedule allows (this holds however loaded the machine is). A late first sample may be followed by
    // one that catches up, hence one period of slack.
    static void expectInOrderAtMostEvery(const std::vector<StreamMessage>& samples, double periodMs) {
        ASSERT_FALSE(samples.empty());
        for (std::size_t index = 1; index < samples.size(); ++index)
            ASSERT_GE(samples[index].m_ts, samples[index - 1].m_ts) << "sample " << index;
        const double span = samples.back().m_ts - samples.front().m_ts;
        EXPECT_GT(span, (samples.size() - 2) * periodMs - 1);
    }

    std::string m_stage;
    std::vector<pid_t> m_started;
    std::uint32_t m_startTick{0};
    MessageSocket m_stream;
    MessageSocket m_connection;
    MessageSocket m_commands;
};

void ExpectRestingSample(const StreamMessage& sample) {
    EXPECT_EQ(sample.m_mv, 2);
    EXPECT_FLOAT_EQ(sample.m_wl, 0);
    EXPECT_FLOAT_EQ(sample.m_l, 0);
    EXPECT_FLOAT_EQ(sample.m_wd, 0);
    EXPECT_FLOAT_EQ(sample.m_d, 0);
    EXPECT_FLOAT_EQ(sample.m_v, 0);
    EXPECT_EQ(sample.m_i, 0xF00);
    EXPECT_FLOAT_EQ(sample.m_e1, 0);
    EXPECT_FLOAT_EQ(sample.m_e2, 0);
    EXPECT_EQ(sample.m_s, 0);
    EXPECT_EQ(sample.m_cc, 0);
    EXPECT_FLOAT_EQ(sample.m_fd, 0);
    EXPECT_EQ(sample.m_ex, 0);
}

} // namespace

TEST_F(DemoStageProcessTest, StreamsExactSamplesInOrderAtTwentyAndAThousandPerSecond) {
    startStage();
    std::vector<StreamMessage> samples;
    for (int count = 0; count < 20; ++count) {
        samples.push_back(nextSample());
        // The time stamp is the stage's tick count, the same monotonic clock as ours.
        EXPECT_GE(static_cast<std::uint32_t>(samples.back().m_ts), m_startTick);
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
    samplesUntil([](const StreamMessage& s) { return s.m_tn == 42 && s.m_sn == 6; });
    samples.clear();
    for (int count = 0; count < 2000 && !HasFailure(); ++count)
        samples.push_back(nextSample());
    ASSERT_EQ(samples.size(), 2000u);
    for (const StreamMessage& sample : samples) {
        ExpectRestingSample(sample);
        EXPECT_EQ(sample.m_tn, 42);
        EXPECT_EQ(sample.m_sn, 6);
        if (HasFailure())
            break;
    }
    expectInOrderAtMostEvery(samples, 1);
}

TEST_F(DemoStageProcessTest, StopNowBringsTheVelocityToZero) {
    startStage();
    nextSample();
    command(ControllerCommand::make(1005, 0, 120));
    const std::vector<StreamMessage> moving =
        samplesUntil([](const StreamMessage& s) { return s.m_wd > 0.5f; });
    ASSERT_FALSE(moving.empty());
    EXPECT_FLOAT_EQ(moving.back().m_v, 120);
    EXPECT_FLOAT_EQ(moving.back().m_d, moving.back().m_wd);

    command(ControllerCommand::make(1004));
    const std::vector<StreamMessage> stopping =
        samplesUntil([](const StreamMessage& s) { return s.m_v == 0; });
    ASSERT_FALSE(stopping.empty());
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
    const pid_t second = start(m_stage, errors);
    ASSERT_GT(second, 0);
    EXPECT_EQ(waitForExit(second), std::optional<int>(1));
    EXPECT_NE(ReadFile(errors).find("The Demo Stage is already running."), std::string::npos)
        << ReadFile(errors);
    nextSample(); // the first one streams on
    EXPECT_EQ(m_stream.accept(m_connection, 0), MessageSocketResult::kTimedOut)
        << "the second never streamed";

    // The lock goes with the process, however it ends.
    ::kill(first, SIGKILL);
    EXPECT_EQ(waitForExit(first), std::optional<int>(128 + SIGKILL));
    const pid_t third = startStage();
    nextSample();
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
