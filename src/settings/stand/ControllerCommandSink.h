#pragma once

#include <cstddef>
#include <cstdint>
#include <source_location>
#include <vector>

// Where the stand settings hand controller commands (code 1000-1061 and three float arguments; the
// step is always 0). The stand hardware installs its sender here at start-up. Until then no controller
// is reachable, and the built-in sink only keeps the latest commands, which is also how tests read what
// was sent. GUI thread only.
class ControllerCommandSink {
public:
    struct SentCommand {
        std::int32_t m_code = 0;
        float m_data1 = 0;
        float m_data2 = 0;
        float m_data3 = 0;
        bool operator==(const SentCommand&) const = default;
    };

    static constexpr std::size_t kKeptCommands = 256;

    ControllerCommandSink() = default;
    ControllerCommandSink(const ControllerCommandSink&) = delete;
    ControllerCommandSink& operator=(const ControllerCommandSink&) = delete;
    virtual ~ControllerCommandSink();

    virtual void send(std::int32_t code, float data1, float data2 = 0, float data3 = 0);

    // The kept commands, oldest first.
    const std::vector<SentCommand>& sent() const { return m_sent; }
    void clearSent() { m_sent.clear(); }

    // A double as a command argument: values beyond the float range hold at its largest value.
    static float commandFloat(double value);

    // The installed sink (a test double first, ZendalInstanceSeam), else the built-in one.
    static ControllerCommandSink& current();
    // Null puts the built-in sink back.
    static void install(ControllerCommandSink* sink,
                        std::source_location where = std::source_location::current());

private:
    std::vector<SentCommand> m_sent;
};

// The command through the current sink.
void SendToController(std::int32_t code, float data1 = 0, float data2 = 0, float data3 = 0);
