/*
 * Splits appended text into lines on the caller's side and sends them from a worker thread. Only
 * the queue and the stop flag are shared, both under m_queueLock; the pending line has no lock, so
 * appends must not run at the same time.
 */
#include "TqhLog.h"

#include "MessageSocket.h"
#include "WideTextFormat.h"
#include "ZendiTextConversion.h"

#include <cstdint>

using Vantrel::Platform::MessageSocket;
using Vantrel::Platform::MessageSocketResult;

// m_worker is declared last, so the path, queue and lock exist before the thread starts using
// them.
TqhLog::TqhLog() : m_pipePath(MessageSocket::pipePath(kPipeName)), m_worker([this] { sendLines(); }) {}

TqhLog::~TqhLog() {
    {
        const std::lock_guard<std::mutex> hold(m_queueLock);
        // Changed under the lock so that the worker cannot miss the notification between its test
        // and its wait.
        m_stopping = true;
        m_queue.clear();
    }
    m_queueChanged.notify_one();
    m_worker.join();
}

TqhLog& TqhLog::append(const std::wstring& text) {
    for (const wchar_t character : text) {
        if (character == L'\n') {
            queueLine();
            continue;
        }
        // Characters above 0xFFFF need a surrogate pair. With 8190 units gathered such a character
        // is dropped, while a following one-unit character still fits.
        const std::size_t units = static_cast<std::uint32_t>(character) > 0xFFFF ? 2 : 1;
        if (m_pendingUnits + units > kLineCapacity)
            continue;
        m_pending += character;
        m_pendingUnits += units;
    }
    return *this;
}

TqhLog& TqhLog::appendNumber(double value) {
    return append(FormatWideText(L"%f", value));
}

void TqhLog::queueLine() {
    std::string message = Vantrel::Text::ToUtf16LeBytes(m_pending);
    // Two zero bytes make the one terminating UTF-16 unit; an empty line is sent as just that.
    message.append(2, '\0');
    m_pending.clear();
    m_pendingUnits = 0;
    {
        const std::lock_guard<std::mutex> hold(m_queueLock);
        if (m_queue.size() >= kQueueCapacity)
            m_queue.pop_front();
        m_queue.push_back(std::move(message));
    }
    m_queueChanged.notify_one();
}

void TqhLog::sendLines() {
    for (;;) {
        std::string message;
        {
            std::unique_lock<std::mutex> hold(m_queueLock);
            m_queueChanged.wait(hold, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping)
                return;
            message = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // Without a path the lines are still taken from the queue and dropped.
        if (m_pipePath.empty())
            continue;
        MessageSocket pipe;
        if (pipe.connect(m_pipePath, kPipeWaitMs) != MessageSocketResult::kOk)
            continue;
        if (pipe.send(message, kPipeWaitMs) != MessageSocketResult::kOk)
            continue;
        std::string reply;
        pipe.receive(reply, kPipeWaitMs, 4);
    }
}
