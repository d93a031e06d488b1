#pragma once

#include "ControllerCommand.h"

#include <cstdint>
#include <string>

// Delivers controller commands: to the demonstration stage's command pipe "KvCommandPipe" while the
// stand is emulated (or not chosen yet), to the board when one is present. On the pipe each command is
// one transaction: connect, write the 28 bytes, and wait for the stage to close the connection, which
// it does once the command is queued; that close is the delivery, so commands sent one after another
// stay in order. A command that was not delivered (no stage listening, no close in time, a board that
// is absent or does not answer) answers false and is logged, once until a command goes again. GUI
// thread only.
class ControllerCommandSender {
public:
    static constexpr const char* kPipeName = "KvCommandPipe";
    static constexpr int kPipeTimeoutMs = 1000;

    // `pipePath` empty: the pipe in the runtime folder as it is at each send.
    explicit ControllerCommandSender(std::string pipePath = {}, int pipeTimeoutMs = kPipeTimeoutMs);
    virtual ~ControllerCommandSender();
    ControllerCommandSender(const ControllerCommandSender&) = delete;
    ControllerCommandSender& operator=(const ControllerCommandSender&) = delete;

    // The path the hardware manager chooses; true when the command was delivered.
    virtual bool deliver(const ControllerCommand& command);

    // The process's sender (a test double first, ZendalInstanceSeam).
    static ControllerCommandSender& current();

private:
    // Empty when delivered, else why not.
    std::string sendToPipe(const ControllerCommand& command);
    std::string sendToBoard(const ControllerCommand& command);
    bool noteOutcome(const ControllerCommand& command, const std::string& failure);

    const std::string m_pipePath;
    const int m_pipeTimeoutMs;
    bool m_failureLogged{false};
};

// Builds the record {2, step, 0, code, data1, data2, data3} and delivers it; every caller passes step 0
// and none needs the answer.
bool SendControllerCommand(std::int32_t step, std::int32_t code, float data1 = 0, float data2 = 0,
                           float data3 = 0);
bool DeliverControllerCommand(const ControllerCommand& command);
// Command 1004 with all arguments 0.
void SendStopNow();
