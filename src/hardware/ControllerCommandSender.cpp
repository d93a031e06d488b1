/*
 * Takes a command from the free functions to the current sender, which picks the pipe or the board
 * and turns the result into true or false. Both routes answer with an empty text for success or a
 * reason for failure, and one common step does the logging. The calls block until the outcome is
 * known. Connecting, writing and waiting for the close each get the full pipe timeout, so one
 * command can take about three times that long.
 */
#include "ControllerCommandSender.h"

#include "ControllerCommandCodes.h"
#include "HardwareLog.h"
#include "HardwareManager.h"
#include "MessageSocket.h"
#include "MonotonicClock.h"
#include "VntAxis.h"
#include "ZendalInstanceSeam.h"

#include <string_view>

using Vantrel::Platform::ElapsedTicks;
using Vantrel::Platform::MessageSocket;
using Vantrel::Platform::MessageSocketResult;
using Vantrel::Platform::MessageSocketResultText;
using Vantrel::Platform::MonotonicMilliseconds;

ControllerCommandSender::ControllerCommandSender(std::string pipePath, int pipeTimeoutMs)
    : m_pipePath(std::move(pipePath)), m_pipeTimeoutMs(pipeTimeoutMs) {}

ControllerCommandSender::~ControllerCommandSender() = default;

ControllerCommandSender& ControllerCommandSender::current() {
    // The override is asked on each call, so a test double can be put in or removed after the real
    // sender exists.
    if (ControllerCommandSender* const fake = ZendalInstanceSeam<ControllerCommandSender>::override())
        return *fake;
    static ControllerCommandSender* const sender = new ControllerCommandSender();
    return *sender;
}

bool ControllerCommandSender::deliver(const ControllerCommand& command) {
    HardwareManager& manager = HardwareManager::instance();
    // Emulation is checked before presence, so an emulated stand uses the pipe without asking
    // whether a board is there.
    if (manager.isEmulated())
        return noteOutcome(command, sendToPipe(command));
    if (!manager.isPresent())
        return noteOutcome(command, "the board is not present");
    return noteOutcome(command, sendToBoard(command));
}

std::string ControllerCommandSender::sendToPipe(const ControllerCommand& command) {
    const std::string path = m_pipePath.empty() ? MessageSocket::pipePath(kPipeName) : m_pipePath;
    MessageSocket pipe;
    const MessageSocketResult connected = pipe.connect(path, m_pipeTimeoutMs);
    if (connected == MessageSocketResult::kNoListener)
        return std::string("no stage listens on ") + kPipeName;
    if (connected != MessageSocketResult::kOk)
        return std::string("the connection to ") + kPipeName + " failed: " + MessageSocketResultText(connected);
    const ControllerCommand::Bytes bytes = command.toBytes();
    const MessageSocketResult sent =
        pipe.send(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), m_pipeTimeoutMs);
    if (sent != MessageSocketResult::kOk)
        return std::string("writing to ") + kPipeName + " failed: " + MessageSocketResultText(sent);
    // The stage closes the connection once it has queued the command; anything it writes is not read.
    const std::uint32_t start = MonotonicMilliseconds();
    // Replies do not restart the wait: each pass gets what is left of the one timeout. With 1000
    // ms allowed, 300 ms waited leaves 700. The comparison comes before the subtraction so that
    // 1200 ms waited gives 0 and not a negative timeout.
    for (;;) {
        const std::uint32_t waited = ElapsedTicks(start, MonotonicMilliseconds());
        const int left = waited >= static_cast<std::uint32_t>(m_pipeTimeoutMs)
                             ? 0
                             : m_pipeTimeoutMs - static_cast<int>(waited);
        std::string reply;
        const MessageSocketResult received = pipe.receive(reply, left);
        if (received == MessageSocketResult::kClosed)
            return {};
        if (received == MessageSocketResult::kTimedOut)
            return "the stage did not take it within " + std::to_string(m_pipeTimeoutMs) + " ms";
        // A reply of ordinary or excessive size is dropped and the loop goes on, since the close
        // alone counts as delivery.
        if (received != MessageSocketResult::kOk && received != MessageSocketResult::kTooLarge)
            return std::string("reading ") + kPipeName + " failed: " + MessageSocketResultText(received);
    }
}

std::string ControllerCommandSender::sendToBoard(const ControllerCommand& command) {
    // The library reads the record byte by byte in its little-endian layout.
    const ControllerCommand::Bytes bytes = command.toBytes();
    if (VntAxis_CNCSendKVCommand(reinterpret_cast<const ControllerCommand*>(bytes.data())))
        return {};
    return "the board did not take it";
}

// Pipe and board share the one flag. Of three failures in a row the first is logged; a success
// then clears the flag, and the next failure is logged again.
bool ControllerCommandSender::noteOutcome(const ControllerCommand& command, const std::string& failure) {
    if (failure.empty()) {
        m_failureLogged = false;
        return true;
    }
    if (!m_failureLogged)
        HardwareLog::write("Controller command " + std::to_string(command.m_code) + " not delivered: " +
                           failure + "; later failures are not logged until a command goes again\n");
    m_failureLogged = true;
    return false;
}

bool SendControllerCommand(std::int32_t step, std::int32_t code, float data1, float data2, float data3) {
    ControllerCommand command = ControllerCommand::make(code, data1, data2, data3);
    // Building the command leaves the step at 0, so the caller's step is put in afterwards.
    command.m_step = step;
    return DeliverControllerCommand(command);
}

bool DeliverControllerCommand(const ControllerCommand& command) {
    return ControllerCommandSender::current().deliver(command);
}

// The answer is dropped here. A caller that must know whether the stop was delivered has to use
// SendControllerCommand itself.
void SendStopNow() {
    SendControllerCommand(0, cControllerCommand_stopNow);
}
