#pragma once

#include "SerialLine.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>

namespace Vantrel::Board {

class BoardClock;
class BoardLog;
class SampleStream;

// A laboratory balance on a serial port, polled on a thread of its own every 40 ms with "SI\r\n"; the last
// mass read goes into every stream record. The thread starts and stops with the reader; the port stays
// open until the next opening of the board names a balance port.
class SerialBalance {
public:
    static constexpr std::int32_t kNoBalance = 103;
    static constexpr float kNoReading = -99.999f;
    static constexpr std::uint32_t kStartDelayMs = 5000;
    static constexpr std::uint32_t kPollPeriodMs = 40;
    static constexpr std::uint32_t kBaud = 9600;
    static constexpr std::size_t kAnswerBytes = 59;

    // `polls`: whether the opened board lets the balance be polled (a datagram board).
    SerialBalance(BoardClock& clock, BoardLog& log, SampleStream& stream, std::function<bool()> polls);
    ~SerialBalance();
    SerialBalance(const SerialBalance&) = delete;
    SerialBalance& operator=(const SerialBalance&) = delete;

    // Port number n is the serial device "/dev/ttyS<n-1>" (COM1 is /dev/ttyS0); tests name a device of
    // their own.
    static std::string DevicePath(std::int32_t port);
    using PortNamer = std::function<std::string(std::int32_t port)>;
    void setPortNamer(PortNamer namer);

    // Closes a port left open, stores the number and opens it: 10 success, 1 the port could not be
    // opened, 2 reading its settings failed, 3 setting them failed, 4 setting the time-outs failed, 5 port
    // number 0 (OpenBalancePort).
    int openPort(std::int32_t port);
    std::int32_t port() const { return m_port.load(); }

    // Starts the thread when it is not running; the first poll comes `kStartDelayMs` after `now`.
    void start(std::uint32_t now);
    // Ends the thread at its next look at the flag (also amid answers that keep coming wrong).
    void stop();
    bool running() const { return m_running.load(); }
    bool threadAlive() const { return !m_exited.load(); }

    // One poll (PollBalance): the mass, also stored in the stream.
    float poll();

private:
    void threadMain(std::promise<void>& started);
    // Reads one answer; empty when the balance said nothing.
    std::vector<std::uint8_t> readAnswer();
    void join();

    BoardClock& m_clock;
    BoardLog& m_log;
    SampleStream& m_stream;
    std::function<bool()> m_polls;

    std::mutex m_portLock; // the port and its namer
    Vantrel::Platform::SerialLine m_line;
    PortNamer m_namer;

    std::atomic<std::int32_t> m_port{kNoBalance};
    std::atomic<bool> m_connected{false};
    std::atomic<float> m_mass{0.0f};
    std::atomic<std::uint32_t> m_startTime{0xFFFFFFFFu};
    std::atomic<bool> m_startSet{false};
    std::atomic<bool> m_busy{false};

    std::mutex m_threadLock; // starting and joining
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_exited{true};
};

} // namespace Vantrel::Board
