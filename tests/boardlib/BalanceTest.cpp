/*
 * Runs the link's balance polling against a simulated balance and checks which mass arrives in the
 * streamed records. `openWith` initialises the link with the recorder's callback and then starts
 * the board's stream; the polled reading travels in each record's `balanceMass`, where `lastMass`
 * picks it up. Time is virtual and moves while a test waits in `runUntil` or `run`. The port namer
 * has to be in place before the link is opened, since it decides which device a port number leads
 * to.
 */
#include "BoardLinkFixture.h"
#include "SimulatedBalance.h"
#include "StreamRecorder.h"
#include "VntAxis.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Vantrel::Board;

// The balance on a pseudo-terminal, the board streaming, virtual time. The records' mass is what the
// last poll read.
class BalanceTest : public BoardLinkFixture {
protected:
    // The base goes first because it creates `m_link`, which the port namer below is set on.
    void SetUp() override {
        BoardLinkFixture::SetUp();
        ASSERT_TRUE(m_balance.ready()) << "no pseudo-terminal";
        // The recorder is one shared instance, so records of an earlier test would otherwise
        // answer `lastMass`.
        StreamRecorder::instance().clear();
        m_link->balance().setPortNamer([this](std::int32_t port) {
            return port == kPort ? m_balance.portPath() : SerialBalance::DevicePath(port);
        });
    }
    // The two times bracket `init`, which may itself use up virtual time. The stream starts only
    // after a successful open.
    bool openWith(std::int32_t port) {
        AxisInitParams params{&StreamRecorder::Callback, port};
        m_openedAt = m_clock.milliseconds();
        if (!m_link->init(&params))
            return false;
        m_openReturnedAt = m_clock.milliseconds();
        m_board.setStreaming(true, m_clock.milliseconds());
        return true;
    }
    // Gives 0 both for no records and for a recorded mass of 0, so a test expecting 0 must check
    // separately that records came.
    float lastMass() const {
        const std::vector<AxisStreamRecord> records = StreamRecorder::instance().records();
        return records.empty() ? 0.0f : records.back().balanceMass;
    }
    // Runs until a record carries `mass`.
    bool runUntilMass(float mass, std::uint32_t ms = 8000) {
        // The comparison is exact, so `mass` must be the very float the reading yields.
        return runUntil(ms, [&] { return lastMass() == mass; });
    }

    static constexpr std::int32_t kPort = 3;
    SimulatedBalance m_balance{m_clock};
    std::uint32_t m_openedAt = 0;
    std::uint32_t m_openReturnedAt = 0;
};

TEST_F(BalanceTest, ReadingsReachTheRecords) {
    struct Answer {
        const char* text;
        float mass;
    };
    // Neighbouring masses differ, so a wait cannot be met by the previous answer's reading. The
    // unit does not scale the number: `+7 kg` is expected as 7.0.
    const std::vector<Answer> answers = {
        {"S S     12.345 g\r\n", 12.345f},
        {"S D   -0.02 g\r\n", -0.02f},
        {"S S  +7 kg\r\n", 7.0f},
        {"S S   ----- \r\n", SerialBalance::kNoReading}, // nothing readable
    };
    // The script outlives this body on the balance's thread: it holds its own copies.
    auto answering = std::make_shared<std::atomic<std::size_t>>(0);
    m_balance.setScript([answers, answering](int) { return std::string(answers[answering->load()].text); });
    ASSERT_TRUE(openWith(kPort));
    EXPECT_TRUE(m_log.inOrder("Trying to open com 3\n", "Open successful\n"));
    for (std::size_t index = 0; index < answers.size(); ++index) {
        SCOPED_TRACE(answers[index].text);
        *answering = index;
        EXPECT_TRUE(runUntilMass(answers[index].mass)) << lastMass();
    }
    const std::vector<std::uint32_t> ticks = m_balance.requestTicks();
    ASSERT_FALSE(ticks.empty());
    // The lower bound counts from before `init` and the upper one from after it, so time spent
    // inside `init` cannot fail either check.
    EXPECT_GE(ticks.front() - m_openedAt, SerialBalance::kStartDelayMs) << "no poll before 5000 ms";
    EXPECT_LE(ticks.front() - m_openReturnedAt,
              SerialBalance::kStartDelayMs + 2 * SerialBalance::kPollPeriodMs);
    EXPECT_FALSE(m_log.contains("incorrectly"));
    EXPECT_TRUE(m_log.contains("VntAxis_MassThreadFunc\n"));
}

TEST_F(BalanceTest, AWrongAnswerIsLoggedByteByByteAndThePortReadAgain) {
    // Asked again rather than read again, the balance would give its reading at once.
    m_balance.setScript([](int request) { return std::string(request == 0 ? "ES\r\n" : "S S 1.5 g\r\n"); });
    ASSERT_TRUE(openWith(kPort));
    ASSERT_TRUE(runUntil(8000, [&] { return m_log.contains("The Box did not respond"); }));
    // The dump gives index, hex code and character for each byte, so E is `0:45`. The line about
    // no response must follow it, showing a second read that found nothing.
    EXPECT_TRUE(m_log.inOrder("Box responded but incorrectly\n0:45 -- E\n1:53 -- S\n2:0D -- \r\n3:0A -- \n\n",
                              "The Box did not respond to SI\r\n\n"))
        << m_log.text();
    EXPECT_TRUE(runUntilMass(1.5f));
}

TEST_F(BalanceTest, PortOneHundredAndThreeNeverPolls) {
    ASSERT_TRUE(openWith(SerialBalance::kNoBalance));
    EXPECT_TRUE(m_link->balance().running());
    run(8000);
    EXPECT_EQ(m_balance.requests(), 0);
    EXPECT_FALSE(m_log.contains("Trying to open com"));
    ASSERT_GT(StreamRecorder::instance().count(), 0u);
    EXPECT_EQ(lastMass(), 0.0f);
}

TEST_F(BalanceTest, APortThatCannotBeOpenedGivesNoReadingEveryPoll) {
    struct Case {
        std::int32_t port;
        int result;
        const char* line;
    };
    // Ports 250 and -4 share the result 1 and are told apart only by the logged line.
    const Case cases[] = {
        {0, 5, "No comm ports found\n"},
        {250, 1, "RS232 CreateFile failed with ERROR_FILE_NOT_FOUND\n"},
        {-4, 1, "RS232 CreateFile failed with ERROR_INVALID_NAME\n"},
    };
    m_link->balance().setPortNamer(
        [](std::int32_t port) { return "/nonexistent/balance" + std::to_string(port); });
    for (const Case& row : cases) {
        SCOPED_TRACE(row.port);
        m_log.clear();
        EXPECT_EQ(m_link->balance().openPort(row.port), row.result);
        EXPECT_TRUE(m_log.contains(row.line)) << m_log.text();
    }
    EXPECT_EQ(SerialBalance::DevicePath(1), "/dev/ttyS0");
    ASSERT_TRUE(openWith(250));
    EXPECT_TRUE(runUntilMass(SerialBalance::kNoReading));
}

TEST_F(BalanceTest, ClosingEndsTheThreadAmidEndlessWrongAnswers) {
    m_balance.flood("XX\r\n");
    ASSERT_TRUE(openWith(kPort));
    // Three wrong answers show that the thread is well inside its loop when the link is closed.
    ASSERT_TRUE(runUntil(8000, [&] { return m_log.count("Box responded but incorrectly\n") >= 3; }));
    EXPECT_TRUE(m_link->balance().threadAlive());
    EXPECT_TRUE(m_link->close());
    EXPECT_TRUE(runUntil(5000, [&] { return !m_link->balance().threadAlive(); }));
    // One request in all: the flood was read again and again without the balance being asked anew.
    EXPECT_EQ(m_balance.requests(), 1);
}
