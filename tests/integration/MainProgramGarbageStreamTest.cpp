// Garbage on the stream pipe, in the whole program against the stage process: a client of the program's
// stream pipe sends records of random bytes, whose status and input words raise and drop every alarm of the
// sample intake from one record to the next, while the program stands idle on its tests view.

#include "ControllerCommandCodes.h"
#include "FormTestView.h"
#include "MainProgramFixture.h"
#include "MessageSocket.h"
#include "PopupMessageBox.h"
#include "StreamPipeServer.h"
#include "ZendiTextManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Vantrel::Platform::MessageSocket;
using Vantrel::Platform::MessageSocketResult;

// Sends `records` records of random bytes on its own connection to the program's stream pipe, as fast as
// the pipe takes them, and closes it.
class GarbageStream {
public:
    GarbageStream(const std::string& pipe, int records)
        : m_thread([this, pipe, records] { send(pipe, records); }) {}
    ~GarbageStream() { m_thread.join(); }
    bool finished() const { return m_finished.load(); }
    int sent() const { return m_sent.load(); }

private:
    void send(const std::string& pipe, int records) {
        MessageSocket connection;
        if (connection.connect(pipe, 10000) == MessageSocketResult::kOk) {
            std::mt19937 random(145);
            std::string record(StreamMessage::kByteSize, '\0');
            for (int count = 0; count < records; ++count) {
                for (char& byte : record)
                    byte = static_cast<char>(random());
                if (connection.send(record, 10000) != MessageSocketResult::kOk)
                    break;
                m_sent.fetch_add(1);
            }
        }
        m_finished = true;
    }
    std::atomic<bool> m_finished{false};
    std::atomic<int> m_sent{0};
    std::thread m_thread;
};

// The open message boxes by their alarm: a controller error's box names its error number after the same
// phrase, so those count as one.
std::map<std::wstring, int> OpenBoxesByAlarm() {
    const std::wstring controllerError =
        ZendiTextManager::instance().phraseText(ZendalDataGuid(L"StopTestWithErrorMsg"));
    std::map<std::wstring, int> counts;
    const PopupWindowList& popups = TarvishProduct::instance().popups();
    for (std::size_t index = 0; index < popups.size(); ++index)
        if (const PopupMessageBox* const box = PopupMessageBox::shownBy(*popups.at(index)))
            ++counts[box->text().starts_with(controllerError) ? controllerError : box->text()];
    return counts;
}

// What the flood leaves, turn by turn of the main loop: each turn ends after its messages, paint and
// animation (where the stand's poll takes the queued samples to the intake).
class FloodWatch {
public:
    // Sent once the program stands on its tests view.
    void start(std::unique_ptr<GarbageStream> garbage) {
        m_streamsEndedBefore = StreamPipeServer::processStreamsEnded();
        m_garbage = std::move(garbage);
    }

    void endOfTurn() {
        if (!m_garbage || done())
            return;
        ++m_turn;
        TarvishProduct& product = TarvishProduct::instance();
        for (const auto& [alarm, count] : OpenBoxesByAlarm())
            m_mostOpen[alarm] = std::max(m_mostOpen[alarm], count);
        m_mostQueued = std::max(m_mostQueued, product.messages().size());
        const bool queueEmpty = product.messages().empty();
        if (m_floodEndTurn < 0) {
            // Once the server saw the client's end, every record is queued: this turn's poll took them.
            if (m_garbage->finished() && StreamPipeServer::processStreamsEnded() > m_streamsEndedBefore)
                m_floodEndTurn = m_turn;
        } else if (m_turnsToEmptyQueue < 0) {
            if (queueEmpty)
                m_turnsToEmptyQueue = m_turn - m_floodEndTurn;
            else if (m_turn - m_floodEndTurn >= kMostTurnsToEmpty)
                m_gaveUp = true;
            m_popupsAtQuiet = product.popups().size();
        } else {
            ++m_quietTurns;
            m_busyQuietTurns += queueEmpty ? 0 : 1;
            m_popupChanges += product.popups().size() != m_popupsAtQuiet ? 1 : 0;
            m_popupsAtQuiet = product.popups().size();
        }
    }
    bool done() const { return m_gaveUp || m_quietTurns >= kQuietTurns; }
    int turns() const { return m_turn; }

    // Given up after these, the queue not emptied.
    static constexpr int kMostTurnsToEmpty = 400;
    static constexpr int kQuietTurns = 100;

    std::unique_ptr<GarbageStream> m_garbage;
    // The most boxes of one alarm open at once, by alarm.
    std::map<std::wstring, int> m_mostOpen;
    std::size_t m_mostQueued = 0;
    // Turns from the one whose poll took the last garbage record to the one that ends with the application
    // queue empty; -1 when it did not empty.
    int m_turnsToEmptyQueue = -1;
    // Over the quiet turns after that: those that ended with a message queued, and with popups opened or
    // closed.
    int m_busyQuietTurns = 0;
    int m_popupChanges = 0;

private:
    std::uint64_t m_streamsEndedBefore = 0;
    int m_turn = 0;
    int m_floodEndTurn = -1;
    bool m_gaveUp = false;
    int m_quietTurns = 0;
    std::size_t m_popupsAtQuiet = 0;
};

class MainProgramGarbageStreamTest : public MainProgramFixture {
protected:
    // 10 s of the stage's stream at its fastest rate (1000 samples a second), sent as fast as the pipe
    // takes them.
    static constexpr int kGarbageRecords = 10000;
    // Each alarm's box and stop message waits a turn in the queue: a few turns each empty it.
    static constexpr int kTurnsToEmpty = 40;
};

} // namespace

// The program stands on its tests view while a client sends the garbage; the operator closes no box.
TEST_F(MainProgramGarbageStreamTest, AFloodOfGarbageOpensOneBoxAnAlarmAndLeavesTheQueueEmpty) {
    FloodWatch watch;
    const std::vector<ScriptedApplication::Step> steps{
        [&] {
            if (ScriptedApplication::currentState() != L"StandardDesktop" ||
                !dynamic_cast<FormTestView*>(CentrePage()) || !StartUpMessagesPutAway())
                return false;
            watch.start(
                std::make_unique<GarbageStream>(runtimeDir() + "/pipe/KvStreamMessagePipe", kGarbageRecords));
            return true;
        },
        [&] {
            if (!watch.done())
                return false;
            TarvishProduct::instance().osMain()->closeMainWindow();
            return true;
        },
    };
    OperatorScript* script = nullptr;
    ScriptedApplication* application = nullptr;
    installScreens({}, steps, OperatorScript::kNoTest, &script, &application);
    script->m_eachTurn = [&watch] { watch.endOfTurn(); };
    runProgram();
    ASSERT_TRUE(application);
    ASSERT_EQ(application->stepsDone(), steps.size())
        << ProcessTest::ReadFile(dataDir() + "/stage-errors.txt");
    ASSERT_TRUE(watch.m_garbage);
    EXPECT_EQ(watch.m_garbage->sent(), kGarbageRecords);
    EXPECT_FALSE(watch.m_mostOpen.empty()) << "the garbage raised alarms";
    for (const auto& [alarm, most] : watch.m_mostOpen)
        EXPECT_LE(most, 1) << Vantrel::Text::ToUtf8(alarm);
    const std::string queued = std::to_string(watch.m_mostQueued) + " messages were queued at most";
    ASSERT_GE(watch.m_turnsToEmptyQueue, 0) << queued;
    EXPECT_LE(watch.m_turnsToEmptyQueue, kTurnsToEmpty) << queued;
    EXPECT_EQ(watch.m_busyQuietTurns, 0) << "turns after the flood that ended with messages queued";
    EXPECT_EQ(watch.m_popupChanges, 0) << "turns after the flood that opened or closed popups";
    // A turn's poll drains the samples queued since the last: one controller reset answers a batch.
    const std::vector<ControllerCommand> commands = m_relay->commands();
    const auto resets = std::count_if(commands.begin(), commands.end(), [](const ControllerCommand& command) {
        return command.m_code == cControllerCommand_reset;
    });
    EXPECT_LE(resets, watch.turns());
    expectNoExceptionLogged();
}
