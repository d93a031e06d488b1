/*
 * Plays a serial balance on the master side of a pseudo-terminal, with one thread that waits for
 * requests, records their ticks and sends the answers. Tests set the script or the flood text from
 * their own thread, so both are kept under `m_lock`, together with the received bytes and ticks.
 * The lock is released before anything is written to the line, so a blocked write does not hold up
 * the tests.
 */
#include "SimulatedBalance.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

SimulatedBalance::SimulatedBalance(VirtualClock& clock) : m_clock(clock) {
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128] = {};
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0 ||
        ::ptsname_r(m_master, name, sizeof name) != 0 || ::pipe2(m_stop, O_CLOEXEC) != 0) {
        if (m_master >= 0)
            ::close(m_master);
        // -1 is what `ready()` reports as failure; no thread has been started, so the destructor
        // only has descriptors to close.
        m_master = -1;
        return;
    }
    m_slavePath = name;
    m_slaveHold = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    // Started last, since the thread uses the descriptors set up above.
    m_thread = std::thread([this] { run(); });
}

SimulatedBalance::~SimulatedBalance() {
    if (m_thread.joinable()) {
        const char stop = 1;
        // The thread polls without a timeout, so this byte is what wakes it; joining before the
        // close below keeps it from using closed descriptors.
        [[maybe_unused]] const ssize_t wrote = ::write(m_stop[1], &stop, 1);
        m_thread.join();
    }
    for (const int fd : {m_master, m_slaveHold, m_stop[0], m_stop[1]}) {
        if (fd >= 0)
            ::close(fd);
    }
}

void SimulatedBalance::setScript(Script script) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_script = std::move(script);
}

void SimulatedBalance::flood(const std::string& text) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_flood = text;
}

std::vector<std::uint32_t> SimulatedBalance::requestTicks() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_ticks;
}

// Repeats until the whole text is out, because a write may take only part of it.
bool SimulatedBalance::send(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(m_master, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

void SimulatedBalance::run() {
    bool flooding = false;
    for (;;) {
        pollfd watch[2] = {{m_stop[0], POLLIN, 0},
                           {m_master, static_cast<short>(POLLIN | (flooding ? POLLOUT : 0)), 0}};
        if (::poll(watch, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (watch[0].revents)
            return;
        if (flooding && (watch[1].revents & POLLOUT)) {
            std::string text;
            {
                const std::lock_guard<std::mutex> hold(m_lock);
                text = m_flood;
            }
            send(text);
        }
        if (!(watch[1].revents & POLLIN))
            continue;
        char bytes[256];
        const ssize_t got = ::read(m_master, bytes, sizeof bytes);
        if (got <= 0)
            continue;
        std::vector<std::string> answers;
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            m_received.append(bytes, static_cast<std::size_t>(got));
            // Bytes collect across reads, so "S" followed later by "I\r\n" still counts as one
            // request; whatever stood before a request is erased with it.
            for (std::size_t at = m_received.find("SI\r\n"); at != std::string::npos;
                 at = m_received.find("SI\r\n")) {
                m_received.erase(0, at + 4);
                m_ticks.push_back(m_clock.milliseconds());
                // `fetch_add` gives the old value, so the script sees the first request as 0.
                const int request = m_requests.fetch_add(1);
                // A flood text takes precedence over the script. The script runs with `m_lock`
                // held and so must not call back into `setScript`, `flood` or `requestTicks`.
                if (!m_flood.empty())
                    flooding = true;
                else if (m_script)
                    answers.push_back(m_script(request));
            }
        }
        for (const std::string& answer : answers)
            send(answer);
    }
}
