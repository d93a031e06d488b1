#pragma once

// The relay between the main program's runtime folder and the stage's: the two programs run apart, each
// serving its own pipes, and the relay passes everything on and records the commands.

#include "ControllerCommand.h"
#include "MessageSocket.h"
#include "StreamMessage.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

// Passes the command pipe from the program's runtime folder to the stage's, one command a connection
// (kept until the stage took it), and the stage's sample stream back, one connection each way.
class PipeRelay {
public:
    using MessageSocket = Vantrel::Platform::MessageSocket;
    using MessageSocketResult = Vantrel::Platform::MessageSocketResult;
    static constexpr int kTransactionMs = 10000;
    static constexpr int kCheckMs = 50;

    PipeRelay(const std::string& programFolder, const std::string& stageFolder)
        : m_commandsIn(programFolder + "/pipe/KvCommandPipe"), m_commandsOut(stageFolder + "/pipe/KvCommandPipe"),
          m_samplesIn(stageFolder + "/pipe/KvStreamMessagePipe"),
          m_samplesOut(programFolder + "/pipe/KvStreamMessagePipe") {
        if (m_commandListener.listen(m_commandsIn) != MessageSocketResult::kOk ||
            m_sampleListener.listen(m_samplesIn) != MessageSocketResult::kOk) {
            fail("the relay cannot listen");
            return;
        }
        m_commandThread = std::thread([this] { relayCommands(); });
        m_sampleThread = std::thread([this] { relaySamples(); });
    }
    ~PipeRelay() {
        m_stopping = true;
        if (m_commandThread.joinable())
            m_commandThread.join();
        if (m_sampleThread.joinable())
            m_sampleThread.join();
    }
    std::vector<ControllerCommand> commands() const {
        const std::lock_guard<std::mutex> hold(m_lock);
        return m_commands;
    }
    // From now on every sample handed on carries these input line bits as well, as when the stage raises
    // them (its Watchdog button, its emergency stop).
    void raiseInputBits(std::int32_t bits) { m_inputBits.fetch_or(bits); }
    // The same from the moment the stage is handed the first command with the code: the samples of the
    // move that command starts already carry them.
    void raiseInputBitsOnCommand(std::int32_t code, std::int32_t bits) {
        m_raisingBits.store(bits);
        m_raisingCode.store(code);
    }
    std::vector<std::string> failures() const {
        const std::lock_guard<std::mutex> hold(m_lock);
        return m_failures;
    }

private:
    void fail(const std::string& why) {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_failures.push_back(why);
    }
    void relayCommands() {
        while (!m_stopping) {
            MessageSocket client;
            if (m_commandListener.accept(client, kCheckMs) != MessageSocketResult::kOk)
                continue;
            std::string message;
            if (client.receive(message, kTransactionMs) != MessageSocketResult::kOk)
                continue;
            const auto command = ControllerCommand::fromBytes(
                std::span(reinterpret_cast<const std::uint8_t*>(message.data()), message.size()));
            MessageSocket stage;
            MessageSocketResult handed = stage.connect(m_commandsOut, kTransactionMs);
            if (handed == MessageSocketResult::kOk)
                handed = stage.send(message, kTransactionMs);
            std::string reply;
            if (handed == MessageSocketResult::kOk)
                handed = stage.receive(reply, kTransactionMs);
            // The stage's close is its receipt.
            if (handed != MessageSocketResult::kClosed || !command) {
                fail(std::string("a command was not handed on: ") + MessageSocketResultText(handed));
                continue;
            }
            if (command->m_code == m_raisingCode.load())
                raiseInputBits(m_raisingBits.load());
            const std::lock_guard<std::mutex> hold(m_lock);
            m_commands.push_back(*command);
        }
    }
    void relaySamples() {
        MessageSocket stage;
        MessageSocket program;
        while (!m_stopping) {
            if (!stage.isOpen() && m_sampleListener.accept(stage, kCheckMs) != MessageSocketResult::kOk)
                continue;
            if (!program.isOpen() && program.connect(m_samplesOut, kTransactionMs) != MessageSocketResult::kOk) {
                // The program's stream server is not up yet: the samples of meanwhile are dropped.
                std::string dropped;
                stage.receive(dropped, kCheckMs);
                continue;
            }
            const MessageSocket* const ends[] = {&stage, &program};
            std::vector<bool> readable;
            if (MessageSocket::waitReadable(ends, kCheckMs, readable) != MessageSocketResult::kOk)
                continue;
            std::string message;
            if (readable[0] && stage.receive(message, 0) == MessageSocketResult::kOk) {
                program.send(withRaisedInputBits(std::move(message)), kTransactionMs);
            } else if (readable[0]) {
                // The stage's end is passed on, as the program would see it without the relay.
                stage.close();
                program.close();
                continue;
            }
            if (readable[1] && program.receive(message, 0) == MessageSocketResult::kOk)
                stage.send(message, kTransactionMs);
            else if (readable[1])
                program.close();
        }
    }

    // The samples of the message with the raised input bits in their input word.
    std::string withRaisedInputBits(std::string message) const {
        const std::int32_t bits = m_inputBits.load();
        if (bits == 0)
            return message;
        for (std::size_t at = 0; at + StreamMessage::kByteSize <= message.size(); at += StreamMessage::kByteSize) {
            const auto sample = StreamMessage::fromBytes(
                std::span(reinterpret_cast<const std::uint8_t*>(message.data()) + at, StreamMessage::kByteSize));
            if (!sample || sample->m_mv != StreamMessage::kRecordKind)
                continue;
            StreamMessage raised = *sample;
            raised.m_i |= bits;
            const StreamMessage::Bytes bytes = raised.toBytes();
            message.replace(at, bytes.size(), reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
        return message;
    }

    const std::string m_commandsIn;
    const std::string m_commandsOut;
    const std::string m_samplesIn;
    const std::string m_samplesOut;
    MessageSocket m_commandListener;
    MessageSocket m_sampleListener;
    std::atomic<bool> m_stopping{false};
    std::atomic<std::int32_t> m_inputBits{0};
    std::atomic<std::int32_t> m_raisingCode{-1};
    std::atomic<std::int32_t> m_raisingBits{0};
    mutable std::mutex m_lock;
    std::vector<ControllerCommand> m_commands;
    std::vector<std::string> m_failures;
    std::thread m_commandThread;
    std::thread m_sampleThread;
};
