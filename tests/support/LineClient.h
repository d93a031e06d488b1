#pragma once

// A client of a line command server as another program would be: one line out, one line back.

#include "MessageSocket.h"
#include "MonotonicClock.h"

#include <functional>
#include <string>
#include <thread>

class LineClient {
public:
    // Generous: a loaded machine with sanitizers is slow; nothing here measures speed.
    static constexpr int kPatience = 10000;

    bool connect(const std::string& path) {
        m_socket.setKind(Vantrel::Platform::MessageSocket::Kind::kStream);
        return m_socket.connect(path, kPatience) == Vantrel::Platform::MessageSocketResult::kOk;
    }
    bool sendRaw(const std::string& bytes) {
        return m_socket.send(bytes, kPatience) == Vantrel::Platform::MessageSocketResult::kOk;
    }
    // The next reply line without its line feed; "<closed>" or "<timed out>" when none came.
    std::string readLine(int timeoutMs = kPatience) {
        for (;;) {
            const std::size_t end = m_pending.find('\n');
            if (end != std::string::npos) {
                std::string line = m_pending.substr(0, end);
                m_pending.erase(0, end + 1);
                return line;
            }
            std::string chunk;
            const auto got = m_socket.receive(chunk, timeoutMs);
            if (got == Vantrel::Platform::MessageSocketResult::kTimedOut)
                return "<timed out>";
            if (got != Vantrel::Platform::MessageSocketResult::kOk)
                return "<closed>";
            m_pending += chunk;
        }
    }
    std::string ask(const std::string& command) {
        return sendRaw(command + "\n") ? readLine() : "<not sent>";
    }
    void hangUp() { m_socket.close(); }

    // Yields until the condition holds (another thread's doing); false after the patience.
    static bool eventually(const std::function<bool()>& done) {
        const std::uint32_t start = Vantrel::Platform::MonotonicMilliseconds();
        while (Vantrel::Platform::ElapsedTicks(start, Vantrel::Platform::MonotonicMilliseconds()) <
               static_cast<std::uint32_t>(kPatience)) {
            if (done())
                return true;
            std::this_thread::yield();
        }
        return done();
    }

private:
    Vantrel::Platform::MessageSocket m_socket;
    std::string m_pending;
};
