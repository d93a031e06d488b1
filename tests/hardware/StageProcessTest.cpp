// The stand hardware against the demonstration stage started as a process: the stage streams into the
// emulated stand and takes the sender's commands; the main program beside it keeps the channel counts
// of the samples it drained.

#include "ControllerCommandCodes.h"
#include "ControllerCommandSender.h"
#include "HardwareTestSupport.h"
#include "ProcessTestSupport.h"
#include "StreamPipeServer.h"
#include "XteaFileCipher.h"
#include "ZendiTextConversion.h"

#include <gtest/gtest.h>

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace {

using ProcessTest::kPatience;
using ProcessTest::ReadFile;

// An unset variable gives a null pointer, from which a string must not be built, so it becomes an
// empty string. Callers treat empty as missing, which means a variable set to nothing counts as
// unset too.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Creates missing parent folders and replaces an existing file. Binary mode keeps line ends as
// given, and the temporary stream closes at the end of the statement, so the file is written out
// before a process is started.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The data and runtime folders are the test binary's own for its whole run: the process's stream pipe
// server, once started, serves the runtime folder of its start.
class StageProcessTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running. The settings file and the stage
    // folder are made now so that they exist before a test starts the stage.
    void SetUp() override {
        m_stage = Environment("Q7DEMOSTAGE");
        ASSERT_FALSE(m_stage.empty()) << "Q7DEMOSTAGE names the stage";
        m_dataDir = Environment("VANTREL_DATA_DIR");
        WriteFile(m_dataDir + "/Settings/DemoStage.ini", "[ControllerEmulator]\nPercentNoise=0\n");
        std::filesystem::create_directories(m_dataDir + "/stage");
    }
    // Also runs after an assertion has ended a test early, so a started process does not live on
    // into the next test. Waiting after the kill collects its exit.
    void TearDown() override {
        for (pid_t pid : m_started) {
            ::kill(pid, SIGKILL);
            ProcessTest::WaitForExit(pid, kPatience);
        }
    }
    pid_t start(const std::string& program, const std::string& name,
                const std::vector<std::string>& environment = {}) {
        const pid_t pid =
            ProcessTest::Start(program, m_dataDir + "/stage", m_dataDir + "/" + name + "-errors.txt", environment);
        EXPECT_GT(pid, 0);
        // Only a real process id may be recorded, because TearDown passes the entries to kill,
        // where 0 or -1 would signal a whole group of processes.
        if (pid > 0)
            m_started.push_back(pid);
        return pid;
    }
    // Drains until `wanted` holds for a drained sample (a minute at most); the samples drained meanwhile.
    std::vector<StreamMessage> drainUntil(const std::function<bool(const StreamMessage&)>& wanted) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatience);
        // Samples received before the call are not looked at again, but the result still starts at
        // the first sample in m_received. With 10 received before and the match at index 12, it
        // holds 13 samples: back() is the match and size() is the index just after it.
        std::size_t looked = m_engine.m_received.size();
        while (std::chrono::steady_clock::now() < deadline) {
            // Reading the channel is what drains the queue into m_engine; one read may add several
            // samples or none.
            m_manager.readChannel(0);
            for (; looked < m_engine.m_received.size(); ++looked) {
                if (wanted(m_engine.m_received[looked]))
                    return {m_engine.m_received.begin(), m_engine.m_received.begin() + looked + 1};
            }
            std::this_thread::yield();
        }
        // Past the deadline the test is marked as failed but goes on with what was received, since
        // a function that returns a value cannot use a fatal assertion.
        ADD_FAILURE() << "the stage did not send the wanted sample";
        return m_engine.m_received;
    }

    std::string m_stage;
    std::string m_dataDir;
    std::vector<pid_t> m_started;
    // The order of these members matters. The log and engine seams are in place before m_manager
    // creates the emulated hardware, and on destruction each seam is taken down before the object
    // it points at.
    RecordingHardwareLog m_log;
    ZendalInstanceSeam<HardwareLog>::Scoped m_useLog{&m_log};
    RecordingEngine m_engine;
    ZendalInstanceSeam<TestEngineAccess>::Scoped m_useEngine{&m_engine};
    HardwareManager m_manager{SmartCountedPtr<Hardware>(new HardwareEmulated())};
    ZendalInstanceSeam<HardwareManager>::Scoped m_useManager{&m_manager};
};

TEST_F(StageProcessTest, TheStageStreamsEverySampleOnceInOrderAndFollowsTheSentCommands) {
    HardwareEmulated second;
    // The server is started at most once in a process, so a second emulated stand must not bring
    // up another on the same pipe.
    EXPECT_FALSE(StreamPipeServer::startOnce()) << "the first emulated stand started the one server";
    const pid_t stage = start(m_stage, "stage");
    // The first sample shows that the stage is up and streaming before any command is sent to it.
    drainUntil([](const StreamMessage&) { return true; });

    ASSERT_TRUE(SendControllerCommand(0, cControllerCommand_setStreamingRate, 1000.0f));
    ASSERT_TRUE(SendControllerCommand(0, cControllerCommand_setTestNo, 42.0f));
    // The test number serves as a marker: it is sent after the rate, so a sample carrying 42 comes
    // from after both commands. The size is the index just behind that sample, where the fast
    // stretch begins.
    const std::size_t before = drainUntil([](const StreamMessage& s) { return s.m_tn == 42; }).size();
    // The condition ignores the sample it is given and watches the total, so this simply drains
    // until 3000 more have come.
    drainUntil([&](const StreamMessage&) { return m_engine.m_received.size() >= before + 3000; });
    const std::vector<StreamMessage> fast(m_engine.m_received.begin() + static_cast<std::ptrdiff_t>(before),
                                          m_engine.m_received.end());
    ASSERT_GE(fast.size(), 3000u);
    for (std::size_t index = 1; index < m_engine.m_received.size(); ++index) {
        const StreamMessage& previous = m_engine.m_received[index - 1];
        const StreamMessage& sample = m_engine.m_received[index];
        // Compared as unsigned, so the order still holds once the time passes the signed 32-bit
        // limit. Equal times are allowed, but the next check refuses two identical records in a
        // row.
        ASSERT_GE(static_cast<std::uint32_t>(sample.m_ts), static_cast<std::uint32_t>(previous.m_ts)) << index;
        ASSERT_NE(sample, previous) << "sample " << index << " came twice";
    }
    // At most one sample a millisecond: none was queued twice.
    const std::uint32_t span = static_cast<std::uint32_t>(fast.back().m_ts - fast.front().m_ts);
    // Samples one millisecond apart number one more than their span: 3000 of them cover 2999 ms.
    // The limit allows one further sample, here 3001.
    EXPECT_LE(fast.size(), span + 2u);
    EXPECT_EQ(m_log.count("dropped"), 0u) << "no sample was lost on the way in";

    ASSERT_TRUE(SendControllerCommand(0, cControllerCommand_moveAtVelocity, 0.0f, 120.0f));
    // The last element is the sample that met the condition, so the velocity is checked on a
    // sample in which the stage has already moved.
    const StreamMessage moving = drainUntil([](const StreamMessage& s) { return s.m_wd > 0.5f; }).back();
    EXPECT_FLOAT_EQ(moving.m_v, 120.0f);
    EXPECT_GT(m_manager.position(), 0.5);
    SendStopNow();
    drainUntil([](const StreamMessage& s) { return s.m_v == 0; });
    // Taken after the first sample with zero velocity, so the slowing down is left out and the 20
    // or more samples that follow must all show standstill.
    const std::size_t stoppedAt = m_engine.m_received.size();
    drainUntil([&](const StreamMessage&) { return m_engine.m_received.size() >= stoppedAt + 20; });
    for (std::size_t index = stoppedAt; index < m_engine.m_received.size(); ++index)
        EXPECT_FLOAT_EQ(m_engine.m_received[index].m_v, 0.0f) << "the stage stands still";
    EXPECT_EQ(m_log.count("not delivered"), 0u);

    // A stage that quit takes no command, and says so once.
    ASSERT_EQ(::kill(stage, SIGKILL), 0);
    // The process must be gone before the next command, or it might still take it.
    ProcessTest::WaitForExit(stage, kPatience);
    EXPECT_FALSE(SendControllerCommand(0, cControllerCommand_heartbeat));
    EXPECT_FALSE(SendControllerCommand(0, cControllerCommand_heartbeat));
    // Two commands were refused but one entry was logged. The count was checked to be zero before
    // the kill, so this entry belongs to them.
    EXPECT_EQ(m_log.count("not delivered"), 1u);
    EXPECT_EQ(m_log.count("could not serve"), 0u) << "no second server tried the pipe";
}

// The channel counts in the settings file the main program saved, by channel key.
std::map<std::wstring, std::int64_t> SavedChannelCounts(const std::string& path) {
    std::string bytes = ReadFile(path);
    // The file is deciphered in place first; only then do its bytes form the UTF-16 text that is
    // decoded next.
    XteaDecipherBlocks(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), FileCipherKey());
    const std::wstring text = Vantrel::Text::FromUtf16LeBytes(bytes);
    std::map<std::wstring, std::int64_t> counts;
    std::size_t at = 0;
    // The search position carries over from key to key, so the channels must stand in the file in
    // this order. At the first one not found the function returns what it has, and the caller
    // notices by the size of the map.
    for (const wchar_t* key : {L"ChanL", L"ChanD", L"ChanE1", L"ChanE2"}) {
        at = text.find(std::wstring(L"<data>") + key + L"</data>", at);
        // A search that starts at npos finds nothing and gives npos again, so the three results
        // can be tested together afterwards.
        const std::size_t count = text.find(L"<ChannelCurrentCount>", at);
        const std::size_t data = text.find(L"<data>", count);
        if (at == std::wstring::npos || count == std::wstring::npos || data == std::wstring::npos)
            return counts;
        // Skips the six characters of the opening tag; the conversion stops by itself at the
        // closing tag.
        counts[key] = std::stoll(text.substr(data + 6));
    }
    return counts;
}

TEST_F(StageProcessTest, TheMainProgramBesideTheStageSavesTheChannelCountsOfItsSamples) {
    const std::string program = Environment("Q6PLUS");
    ASSERT_FALSE(program.empty()) << "Q6PLUS names the main program";
    // A runtime folder of their own: this process serves the stream pipe of its own.
    const std::string runtime = "VANTREL_RUNTIME_DIR=" + m_dataDir + "/q6plus-run";
    const std::string frames = m_dataDir + "/frames.txt";
    WriteFile(m_dataDir + "/Settings/Vantrel.ini", "[Main]\r\nUpdateSpeed=0.1\r\n");
    // Started ahead of the stage and given the same runtime folder, so the two find each other
    // there and not in this process's folder.
    const pid_t main = start(program, "q6plus", {runtime, "VANTREL_FRAME_LOG=" + frames});
    start(m_stage, "stage", {runtime});
    // Counts line ends in the frame log. A file that does not exist yet reads as empty and counts
    // as zero frames.
    const auto framesPainted = [&frames] {
        std::ifstream lines(frames);
        return static_cast<std::size_t>(std::count(std::istreambuf_iterator<char>(lines), {}, '\n'));
    };
    const auto waitForFrames = [&](std::size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatience);
        while (framesPainted() < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Counted once more after the loop, so a frame that arrives just at the deadline still
        // counts.
        return framesPainted() >= count;
    };
    ASSERT_TRUE(waitForFrames(2)) << ReadFile(m_dataDir + "/q6plus-errors.txt");

    // The stage moves on the main program's own command path; the heartbeats keep it going.
    const std::string commandPipe = m_dataDir + "/q6plus-run/pipe/KvCommandPipe";
    ControllerCommandSender stageCommands(commandPipe);
    // For the rest of the test SendControllerCommand goes through this sender, and so to the pipe
    // in the other runtime folder.
    ZendalInstanceSeam<ControllerCommandSender>::Scoped useStageCommands(&stageCommands);
    // The pipe may not be served yet, so the command is repeated every 20 ms until it is taken. It
    // is tried at least once, and giving up at the deadline is not reported here.
    const auto sendUntilTaken = [&](std::int32_t code, float data1, float data2) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatience);
        while (!SendControllerCommand(0, code, data1, data2) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    sendUntilTaken(cControllerCommand_moveAtVelocity, 0.0f, 600.0f);
    // Ten more frames give the main program time to drain samples from the moving stage before it
    // is told to quit.
    ASSERT_TRUE(waitForFrames(framesPainted() + 10));

    // Without its handler in place the signal would end the program by default, before it could
    // save its settings.
    ASSERT_TRUE(ProcessTest::WaitForHandler(main, SIGTERM, kPatience));
    ASSERT_EQ(::kill(main, SIGTERM), 0);
    // The settings are read only after the program has exited, so the file is no longer being
    // written; exit code 0 shows it quit in an orderly way.
    EXPECT_EQ(ProcessTest::WaitForExit(main, kPatience), std::optional<int>(0));
    const std::map<std::wstring, std::int64_t> counts =
        SavedChannelCounts(m_dataDir + "/Settings/SettingsQ6Plus.xml");
    // Must be fatal, because at() below throws for a key that was not found.
    ASSERT_EQ(counts.size(), 4u) << "the channel section was saved";
    EXPECT_GT(counts.at(L"ChanD"), 0) << "the distance the stage travelled, in thousandths of a millimetre";
    EXPECT_EQ(counts.at(L"ChanE1"), 0) << "the emulated stand has two channels";
}

} // namespace
