#pragma once

// The test engine started as the main program starts it, without a screen: the hardware manager with the
// emulated stand (whose stream pipe server takes the stage's samples) or with the stand it chooses (a
// board the library opens), the command sender, the step and result catalogues and the current-test
// answers. Each frame polls the stand and ticks the current test,
// as the main loop does. The harness sees what went by: every command the engine sent, every command
// that reached the stage's pipe, and every sample drained into the engine.

#include "ApplicationMessagePoster.h"
#include "ControllerCommand.h"
#include "ControllerCommandSender.h"
#include "CurrentTestQueries.h"
#include "HardwareCommandSink.h"
#include "HardwareManager.h"
#include "MessageSocket.h"
#include "NimbralOSXPMain.h"
#include "OSMainAccess.h"
#include "StreamMessage.h"
#include "ZendalInstanceSeam.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Sits in front of the stage's command pipe: each command a client sends here is recorded and handed on
// to the stage in its own transaction, and the client's connection is closed only after the stage took
// it, so the sender's delivery still means the stage has the command.
class CommandTap {
public:
    static constexpr const char* kPipeName = "HarnessCommandPipe";

    CommandTap();
    ~CommandTap();
    CommandTap(const CommandTap&) = delete;
    CommandTap& operator=(const CommandTap&) = delete;

    const std::string& path() const { return m_path; }
    // What reached the stage, in the order it arrived; and each handing-on that failed, as text.
    std::vector<ControllerCommand> received() const;
    std::vector<std::string> failures() const;

private:
    void serve();
    void handOn(Vantrel::Platform::MessageSocket& client);

    const std::string m_path;
    const std::string m_stagePath;
    Vantrel::Platform::MessageSocket m_listener;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_lock;
    std::vector<ControllerCommand> m_received;
    std::vector<std::string> m_failures;
    std::thread m_thread;
};

// The stand settings' and the engine's commands, recorded on their way to the sender.
class SentCommandLog : public HardwareCommandSink {
public:
    void send(std::int32_t code, float data1, float data2 = 0, float data3 = 0) override;
    const std::vector<ControllerCommand>& commands() const { return m_commands; }

private:
    std::vector<ControllerCommand> m_commands;
};

// The product's current-test answers, with every drained sample kept as it came from the stage.
class SampleLog : public CurrentTestQueries {
public:
    void HandleHardwareErrorDuringTest(const StreamMessagePtr& sample) override;
    const std::vector<StreamMessage>& samples() const { return m_samples; }

private:
    std::vector<StreamMessage> m_samples;
};

// Messages to the operator, kept as "id|text".
class OperatorMessageLog : public ApplicationMessagePoster {
public:
    void postMessage(const ZendalDataGuid& id, int, const std::wstring& text1, const std::wstring&,
                     const std::wstring&, const std::wstring&, const std::wstring&) override;
    std::vector<std::wstring> messages;
};

class HeadlessStand {
public:
    struct Options {
        // The manager chooses the stand as the program does (a board that opens), in place of the
        // emulated stand.
        bool chosenStand = false;
        // The clock of the frames' time-outs, and the wait between two frames (the main loop's wait for
        // an event); by default the monotonic clock and a yield.
        std::function<std::uint32_t()> ticks;
        std::function<void()> betweenFrames;
    };
    // Installs everything but starts nothing; the runtime and data folders must be in place.
    HeadlessStand();
    explicit HeadlessStand(Options options);
    ~HeadlessStand();
    HeadlessStand(const HeadlessStand&) = delete;
    HeadlessStand& operator=(const HeadlessStand&) = delete;

    // The stand hardware's start-up (the controller's set-up commands go to the stage, which must be
    // listening by then).
    void startHardware();
    // One turn of the main loop: the stand's poll, then the current test's tick.
    void frame();
    // Frames until `done` holds after one; false when it still does not after `timeoutMs`.
    bool framesUntil(const std::function<bool()>& done, int timeoutMs);

    const std::vector<ControllerCommand>& sent() const { return m_sent.commands(); }
    std::vector<ControllerCommand> received() const { return m_tap.received(); }
    std::vector<std::string> tapFailures() const { return m_tap.failures(); }
    const std::vector<StreamMessage>& samples() const { return m_samples.samples(); }
    const std::vector<std::wstring>& messages() const { return m_messages.messages; }

private:
    // The main object: the clock, GUIDs and files the engine reaches through it.
    OSMainAccess::Scoped m_useOSMain{SmartCountedPtr<NimbralOSMain>(new NimbralOSXPMain())};
    CommandTap m_tap;
    ControllerCommandSender m_sender;
    ZendalInstanceSeam<ControllerCommandSender>::Scoped m_useSender{&m_sender};
    SentCommandLog m_sent;
    ZendalInstanceSeam<ControllerCommandSink>::Scoped m_useSink{&m_sent};
    OperatorMessageLog m_messages;
    ZendalInstanceSeam<ApplicationMessagePoster>::Scoped m_useMessages{&m_messages};
    SampleLog m_samples;
    Options m_options;
    std::unique_ptr<HardwareManager> m_manager;
    std::optional<ZendalInstanceSeam<HardwareManager>::Scoped> m_useManager;
};
