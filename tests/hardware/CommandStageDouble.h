/*
 * Plays the receiving end of the command pipe for tests. The constructor opens the listener and,
 * if that works, starts a thread that accepts one connection at a time and stores its message
 * under a lock, so a test can copy the list while the thread still runs. quit() joins that thread
 * before it touches the listener or the kept connections, which is why neither has a lock.
 */
#pragma once

#include "ControllerCommand.h"
#include "MessageSocket.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The stage's side of the command transaction: it takes one message per connection, keeps it, and
// closes the connection; a silent stage keeps the connection open instead.
class CommandStageDouble {
public:
    explicit CommandStageDouble(const std::string& path, bool closesConnections = true)
        : m_closes(closesConnections) {
        m_listening = m_listener.listen(path) == Vantrel::Platform::MessageSocketResult::kOk;
        if (m_listening)
            m_thread = std::thread([this] { serve(); });
    }
    ~CommandStageDouble() { quit(); }

    bool listening() const { return m_listening; }
    // Stops serving and removes the pipe.
    void quit() {
        // The thread sees this flag between waits of 20, so the join below ends soon even when no
        // sender connects.
        m_stopping = true;
        if (m_thread.joinable())
            m_thread.join();
        m_listener.close();
        m_open.clear();
    }
    std::vector<std::string> messages() {
        const std::lock_guard<std::mutex> hold(m_lock);
        return m_messages;
    }

private:
    void serve() {
        using Vantrel::Platform::MessageSocket;
        using Vantrel::Platform::MessageSocketResult;
        while (!m_stopping) {
            MessageSocket connection;
            if (m_listener.accept(connection, 20) != MessageSocketResult::kOk)
                continue;
            std::string message;
            while (!m_stopping) {
                const MessageSocketResult received = connection.receive(message, 20);
                if (received == MessageSocketResult::kTimedOut)
                    continue;
                if (received == MessageSocketResult::kOk) {
                    const std::lock_guard<std::mutex> hold(m_lock);
                    m_messages.push_back(message);
                }
                break;
            }
            // The message is already stored when a closing stage drops the connection at the end
            // of this round, so a sender that has seen the close can count on messages() holding
            // it.
            if (!m_closes)
                m_open.push_back(std::move(connection));
        }
    }

    const bool m_closes;
    bool m_listening = false;
    Vantrel::Platform::MessageSocket m_listener;
    std::vector<Vantrel::Platform::MessageSocket> m_open;
    std::atomic<bool> m_stopping{false};
    std::mutex m_lock;
    std::vector<std::string> m_messages;
    std::thread m_thread;
};
