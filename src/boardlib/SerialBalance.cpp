/*
 * Polls a balance over a serial line from its own thread and hands the mass to the sample stream.
 * start launches threadMain, which calls poll for as long as m_running holds, the board allows it
 * and a balance port is set; poll sends the request, reads answers through readAnswer and takes
 * the number with ReadMass. m_portLock is held for one write or read at a time, so openPort can
 * change the line between them. Waits go through the shared clock, so a flag that others wait on
 * must be set before notify is called.
 */
#include "SerialBalance.h"

#include "BoardClock.h"
#include "BoardLog.h"
#include "LogFormat.h"
#include "SampleStream.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <future>
#include <string_view>

namespace Vantrel::Board {

using Vantrel::Platform::SerialLine;

namespace {

constexpr std::uint8_t kRequest[] = {'S', 'I', '\r', '\n'};
constexpr std::size_t kNumberSearch = 20;
// How a balance's time-outs look to the port: 20 ms between bytes, 10 ms per byte plus 100 ms in all.
constexpr SerialLine::Timeouts kTimeouts{20, 10, 100};

bool IsReading(const std::vector<std::uint8_t>& answer) {
    const std::string_view text(reinterpret_cast<const char*>(answer.data()), answer.size());
    return text.starts_with("S S ") || text.starts_with("S D ");
}

// The number as "%f" reads it from the first digit or '-' among the first 20 characters (none: from the
// start); false when nothing there reads as a finite number.
bool ReadMass(const std::vector<std::uint8_t>& answer, float& mass) {
    const char* const begin = reinterpret_cast<const char*>(answer.data());
    const char* const end = begin + answer.size();
    const char* at = begin;
    // In "S S     12.34 g" the search stops at the '1', index 8, and the conversion then reads
    // 12.34 and ends at the space.
    for (const char* look = begin; look < end && look < begin + kNumberSearch; ++look) {
        if (std::isdigit(static_cast<unsigned char>(*look)) || *look == '-') {
            at = look;
            break;
        }
    }
    // std::from_chars skips no white space and takes no '+', so both are stepped over by hand.
    // This matters only when the search found nothing and reading begins at the start.
    while (at < end && std::isspace(static_cast<unsigned char>(*at)))
        ++at;
    if (at < end && *at == '+')
        ++at;
    float value = 0.0f;
    const auto [stop, error] = std::from_chars(at, end, value);
    // from_chars also accepts words such as "inf" and "nan", hence the finite check. On failure
    // mass is left untouched, so the caller keeps its preset value.
    if (error != std::errc() || stop == at || !std::isfinite(value))
        return false;
    mass = value;
    return true;
}

} // namespace

SerialBalance::SerialBalance(BoardClock& clock, BoardLog& log, SampleStream& stream,
                             std::function<bool()> polls)
    : m_clock(clock), m_log(log), m_stream(stream), m_polls(std::move(polls)), m_namer(DevicePath) {}

SerialBalance::~SerialBalance() {
    // A std::thread destroyed while still joinable ends the program, so the thread is told to stop
    // and then joined.
    stop();
    join();
}

std::string SerialBalance::DevicePath(std::int32_t port) {
    // Widened before the subtraction so that even the smallest 32-bit port number cannot overflow.
    return "/dev/ttyS" + std::to_string(static_cast<std::int64_t>(port) - 1);
}

void SerialBalance::setPortNamer(PortNamer namer) {
    const std::lock_guard<std::mutex> hold(m_portLock);
    m_namer = std::move(namer);
}

int SerialBalance::openPort(std::int32_t port) {
    const std::lock_guard<std::mutex> hold(m_portLock);
    m_line.close();
    m_connected = false;
    // Stored before the attempt, so port() gives the requested number even when opening fails.
    m_port = port;
    if (port == 0) {
        m_log.write("No comm ports found\n");
        return 5;
    }
    m_log.write("Trying to open com " + std::to_string(port) + "\n");
    int error = 0;
    // A negative number never reaches the namer; its empty path is what selects the
    // ERROR_INVALID_NAME message when the open fails.
    const std::string path = port > 0 ? m_namer(port) : std::string();
    switch (m_line.open(path, kBaud, kTimeouts, error)) {
    case SerialLine::OpenResult::kOpened:
        break;
    case SerialLine::OpenResult::kOpenFailed:
        m_log.write(std::string("RS232 CreateFile failed with Error") + std::strerror(error) + "\n");
        m_log.write("g_rs232_connected now " + std::to_string(m_connected ? 1 : 0) + "\n");
        if (error == ENAMETOOLONG || path.empty())
            m_log.write("RS232 CreateFile failed with ERROR_INVALID_NAME\n");
        else if (error == ENOENT)
            m_log.write("RS232 CreateFile failed with ERROR_FILE_NOT_FOUND\n");
        else
            m_log.write("RS232 CreateFile failed with error " + std::to_string(error) + ".\n");
        return 1;
    case SerialLine::OpenResult::kReadSettingsFailed:
        m_log.write("GetCommState failed with error " + std::to_string(error) + ".\n");
        return 2;
    case SerialLine::OpenResult::kSetSettingsFailed:
        m_log.write("SetCommState failed with error " + std::to_string(error) + ".\n");
        return 3;
    case SerialLine::OpenResult::kSetTimeoutsFailed:
        m_log.write("SetCommTimeouts failed with error " + std::to_string(error) + ".\n");
        return 4;
    }
    m_log.write("Open successful\n");
    m_connected = true;
    return 10;
}

// ---- the thread ----------------------------------------------------------------------------------------

void SerialBalance::start(std::uint32_t now) {
    const std::lock_guard<std::mutex> hold(m_threadLock);
    if (m_running)
        return;
    join(); // a thread told to stop must be gone before the next one starts
    m_startTime = now + kStartDelayMs;
    m_startSet = true;
    m_running = true;
    // Must be cleared before the thread exists, or a following join would take the previous
    // thread's exit for this one's.
    m_exited = false;
    // The thread has taken part in the clock and logged its start before opening goes on.
    std::promise<void> started;
    std::future<void> ready = started.get_future();
    // The thread holds the promise by reference to this stack frame, so start must not return
    // before the wait below is over.
    m_thread = std::thread([this, &started] { threadMain(started); });
    ready.wait();
}

void SerialBalance::stop() {
    m_running = false;
    m_clock.notify();
}

void SerialBalance::join() {
    if (!m_thread.joinable())
        return;
    // A thread cannot join itself; detaching lets it run out and leaves m_thread free for the next
    // start.
    if (m_thread.get_id() == std::this_thread::get_id()) {
        m_thread.detach();
        return;
    }
    // The wait on the clock is limited to kStartDelayMs, but the join after it is not: a thread
    // that has not exited by then still holds the caller here.
    m_clock.waitUntil(m_clock.milliseconds() + kStartDelayMs, [this] { return m_exited.load(); });
    m_thread.join();
}

void SerialBalance::threadMain(std::promise<void>& started) {
    m_clock.attachThread();
    m_log.write("VntAxis_MassThreadFunc\n");
    started.set_value();
    while (m_running) {
        if (m_polls() && m_port.load() != kNoBalance)
            poll();
        // The pause starts after the poll has finished, so a poll of 60 ms makes a cycle of about
        // 100 ms. A stop cuts the pause short.
        m_clock.waitUntil(m_clock.milliseconds() + kPollPeriodMs, [this] { return !m_running.load(); });
    }
    m_exited = true;
    m_clock.detachThread();
    m_clock.notify();
}

// ---- polling -------------------------------------------------------------------------------------------

std::vector<std::uint8_t> SerialBalance::readAnswer() {
    std::vector<std::uint8_t> answer;
    {
        const std::lock_guard<std::mutex> hold(m_portLock);
        answer = m_line.read(kAnswerBytes);
    }
    // Whoever waits on the clock for what the balance said looks again.
    m_clock.notify();
    return answer;
}

float SerialBalance::poll() {
    // Before start, or during its delay, nothing is sent, and neither the stored mass nor the
    // stream is changed.
    if (!m_startSet || !BoardClock::reached(m_clock.milliseconds(), m_startTime.load()))
        return 0.0f;
    // A caller that arrives during another poll gets the last stored mass, so two requests never
    // overlap on the line.
    if (m_busy.exchange(true))
        return m_mass.load();
    // This value is also what gets published when the port is closed, the balance is silent or the
    // number cannot be read, so an old mass does not linger in the records.
    float result = kNoReading;
    if (m_connected) {
        {
            const std::lock_guard<std::mutex> hold(m_portLock);
            m_line.write(kRequest, sizeof kRequest);
        }
        std::vector<std::uint8_t> answer = readAnswer();
        // Wrong answers are read past for as long as they come, but never past a stop.
        while (!answer.empty() && !IsReading(answer) && m_running) {
            std::string lines = "Box responded but incorrectly\n";
            for (std::size_t at = 0; at < answer.size(); ++at)
                lines += std::to_string(at) + ":" + FormatHex(answer[at], 2) + " -- " +
                         static_cast<char>(answer[at]) + "\n";
            m_log.write(lines);
            // No new request is sent here; the loop only takes the next answer, and an empty one
            // ends it.
            answer = readAnswer();
        }
        // A wrong answer still held when a stop ends the loop matches neither branch, so the
        // result stays kNoReading.
        if (answer.empty())
            m_log.write("The Box did not respond to SI\r\n\n");
        else if (IsReading(answer))
            ReadMass(answer, result);
    }
    m_mass = result;
    m_stream.setBalanceMass(result);
    m_busy = false;
    return result;
}

} // namespace Vantrel::Board
