/*
 * Runs the engine on the caller's thread, with one extra thread to relay commands. A command
 * passes through SentCommandLog::send, then the sender, whose path is the tap's pipe;
 * CommandTap::serve accepts it there and handOn passes it to the stage's own pipe. Samples and
 * operator messages are logged on their way through. The tap's two lists are shared between
 * threads and guarded by its mutex, while the other logs have no lock. The constructor installs
 * pointers to its own members in global places, which the destructor must clear before those
 * members die.
 */
#include "HeadlessStand.h"

#include "CoefficientTestContext.h"
#include "CurrentTestQuery.h"
#include "EvaluateCoefficientValue.h"
#include "HardwareEmulated.h"
#include "KvTest.h"
#include "LoadCellCatalogue.h"
#include "MonotonicClock.h"
#include "NimbralOSDataServices.h"
#include "PeakValleySuperCoefficient.h"
#include "StandChannelPoll.h"
#include "StandHardwareStartup.h"
#include "StepMakers.h"
#include "TestEngineAccess.h"

#include <span>

using Vantrel::Platform::MessageSocket;
using Vantrel::Platform::MessageSocketResult;

namespace {

// Generous: nothing here measures speed, and a loaded machine with sanitizers is slow.
constexpr int kTransactionMs = 10000;
// Bounds each accept, so an idle relay thread looks at m_stopping about every 50 ms and the
// destructor's join is short.
constexpr int kAcceptCheckMs = 50;

} // namespace

// ---- CommandTap

CommandTap::CommandTap()
    : m_path(MessageSocket::pipePath(kPipeName)), m_stagePath(MessageSocket::pipePath(ControllerCommandSender::kPipeName)) {
    // On failure no thread is started, so the list needs no lock here, and the destructor finds
    // nothing to join.
    if (m_listener.listen(m_path) != MessageSocketResult::kOk) {
        m_failures.push_back("could not listen at " + m_path);
        return;
    }
    m_thread = std::thread([this] { serve(); });
}

// A transaction already in hand is finished first, so the join can last as long as its socket
// waits.
CommandTap::~CommandTap() {
    m_stopping = true;
    if (m_thread.joinable())
        m_thread.join();
}

std::vector<ControllerCommand> CommandTap::received() const {
    // Returns a copy made under the lock, because the relay thread may append while the caller
    // reads.
    std::lock_guard<std::mutex> hold(m_lock);
    return m_received;
}

std::vector<std::string> CommandTap::failures() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_failures;
}

void CommandTap::serve() {
    while (!m_stopping) {
        MessageSocket client;
        const MessageSocketResult accepted = m_listener.accept(client, kAcceptCheckMs);
        if (accepted == MessageSocketResult::kOk)
            handOn(client);
        else if (accepted != MessageSocketResult::kTimedOut) {
            std::lock_guard<std::mutex> hold(m_lock);
            m_failures.push_back(std::string("accept: ") + MessageSocketResultText(accepted));
        }
    }
}

void CommandTap::handOn(MessageSocket& client) {
    std::string message;
    const MessageSocketResult got = client.receive(message, kTransactionMs);
    // Decoding serves the record and the check only; the stage is sent the original bytes.
    const auto command = ControllerCommand::fromBytes(
        std::span(reinterpret_cast<const std::uint8_t*>(message.data()), message.size()));
    if (got != MessageSocketResult::kOk || !command) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_failures.push_back(std::string("a client sent no command: ") + MessageSocketResultText(got));
        return;
    }
    MessageSocket stage;
    MessageSocketResult handed = stage.connect(m_stagePath, kTransactionMs);
    if (handed == MessageSocketResult::kOk)
        handed = stage.send(message, kTransactionMs);
    std::string reply;
    if (handed == MessageSocketResult::kOk)
        handed = stage.receive(reply, kTransactionMs);
    // Taken after all socket waits, so a slow stage never blocks received() or failures().
    std::lock_guard<std::mutex> hold(m_lock);
    // The stage's close is its receipt.
    if (handed == MessageSocketResult::kClosed)
        m_received.push_back(*command);
    else
        m_failures.push_back("command " + std::to_string(command->m_code) +
                             " not handed on: " + MessageSocketResultText(handed));
}

// ---- The logs

void SentCommandLog::send(std::int32_t code, float data1, float data2, float data3) {
    // Recorded before it is passed on, so a command counts as sent even if it never reaches the
    // stage.
    m_commands.push_back(ControllerCommand::make(code, data1, data2, data3));
    HardwareCommandSink::send(code, data1, data2, data3);
}

void SampleLog::HandleHardwareErrorDuringTest(const StreamMessagePtr& sample) {
    m_samples.push_back(*sample);
    CurrentTestQueries::HandleHardwareErrorDuringTest(sample);
}

void OperatorMessageLog::postMessage(const ZendalDataGuid& id, int, const std::wstring& text1, const std::wstring&,
                                     const std::wstring&, const std::wstring&, const std::wstring&) {
    messages.push_back(id.text() + L"|" + text1);
}

// ---- HeadlessStand

HeadlessStand::HeadlessStand() : HeadlessStand(Options{}) {}

// m_tap is declared before m_sender, so its path exists when the sender is built.
HeadlessStand::HeadlessStand(Options options) : m_sender(m_tap.path(), kTransactionMs), m_options(std::move(options)) {
    if (!m_options.ticks)
        m_options.ticks = [] { return Vantrel::Platform::MonotonicMilliseconds(); };
    if (!m_options.betweenFrames)
        m_options.betweenFrames = [] { std::this_thread::yield(); };
    // The data services, catalogues and answers the product installs before its main loop.
    InstallDataServices();
    InstallCurveAnalysisMakers();
    InstallStepMakers();
    InstallCoefficientValueLookup();
    LoadCellCatalogue::install();
    CoefficientTestContext::install(&m_samples);
    TestEngineAccess::install(&m_samples);
    CurrentTestQuery::install(&m_samples);
    m_manager = m_options.chosenStand ? std::make_unique<HardwareManager>()
                                      : std::make_unique<HardwareManager>(SmartCountedPtr<Hardware>(new HardwareEmulated()));
    // The seam is optional because the manager exists only now, after the member initialisers have
    // run.
    m_useManager.emplace(m_manager.get());
}

HeadlessStand::~HeadlessStand() {
    gKvTestPtr.reset();
    CoefficientTestContext::install(nullptr);
    TestEngineAccess::install(nullptr);
    CurrentTestQuery::install(nullptr);
    StopStandHardware();
    // The seam is released before the manager it points to is destroyed.
    m_useManager.reset();
    m_manager.reset();
}

void HeadlessStand::startHardware() {
    StartStandHardware();
}

void HeadlessStand::frame() {
    PollStandChannels();
    if (gKvTestPtr)
        gKvTestPtr->performRunAction();
}

// The condition is asked only after a frame, so a timeout of 0 returns false without running one.
// The time is checked between frames, so a slow frame can overrun it. A negative timeout turns
// into a huge unsigned one: -1 becomes 4294967295 ms.
bool HeadlessStand::framesUntil(const std::function<bool()>& done, int timeoutMs) {
    const std::uint32_t start = m_options.ticks();
    while (Vantrel::Platform::ElapsedTicks(start, m_options.ticks()) < static_cast<std::uint32_t>(timeoutMs)) {
        frame();
        if (done())
            return true;
        // A frame of the main loop; the stand streams meanwhile.
        m_options.betweenFrames();
    }
    return false;
}
