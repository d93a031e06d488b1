#pragma once

#include "VirtualClock.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A balance at the far end of a pseudo-terminal pair: the library opens `portPath()` as its serial port,
// and each "SI\r\n" that arrives here is answered with what the script gives for that request ("" for
// no answer). A flooding balance answers a wrong text again and again, without being asked.
class SimulatedBalance {
public:
    using Script = std::function<std::string(int request)>;

    explicit SimulatedBalance(VirtualClock& clock);
    ~SimulatedBalance();
    SimulatedBalance(const SimulatedBalance&) = delete;
    SimulatedBalance& operator=(const SimulatedBalance&) = delete;

    bool ready() const { return m_master >= 0; }
    const std::string& portPath() const { return m_slavePath; }
    void setScript(Script script);
    // From the first request on, `text` is sent for ever.
    void flood(const std::string& text);

    int requests() const { return m_requests.load(); }
    // The virtual tick of each request.
    std::vector<std::uint32_t> requestTicks() const;

private:
    void run();
    bool send(const std::string& text);

    VirtualClock& m_clock;
    int m_master = -1;
    int m_slaveHold = -1; // keeps the line up while the library has it closed
    int m_stop[2] = {-1, -1};
    std::string m_slavePath;
    mutable std::mutex m_lock;
    Script m_script;
    std::string m_flood;
    std::string m_received;
    std::vector<std::uint32_t> m_ticks;
    std::atomic<int> m_requests{0};
    std::thread m_thread;
};
