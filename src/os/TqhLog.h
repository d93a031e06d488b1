#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

// A line-buffered sender of trace text to the pipe "PzrLogPip" (at <runtime folder>/pipe/PzrLogPip):
// each line end (the single unit 10) sends the text before it as one message of UTF-16LE units with
// a terminating zero unit, over a connection of its own that waits up to 1000 ms for the listener,
// takes a reply of up to 4 bytes and closes. The sending happens on a worker thread behind a bounded
// queue, so an append never waits; a line that finds no listener, or no room in the queue, is lost and
// nothing is reported.
class TqhLog {
public:
    static constexpr const char* kPipeName = "PzrLogPip";
    // UTF-16 units a line may hold; what a line gathers beyond this is dropped.
    static constexpr std::size_t kLineCapacity = 8191;
    // Lines waiting for the worker; when full the oldest goes, so the newest positions get through.
    static constexpr std::size_t kQueueCapacity = 256;
    static constexpr int kPipeWaitMs = 1000;

    TqhLog();
    TqhLog(const TqhLog&) = delete;
    TqhLog& operator=(const TqhLog&) = delete;
    // Lines still queued are dropped; a send in progress ends within its time-outs.
    virtual ~TqhLog();

    // Text after the last line end stays pending for the next append.
    TqhLog& append(const std::wstring& text);
    // The number as "%f" ("C" locale).
    TqhLog& appendNumber(double value);

private:
    void queueLine();
    void sendLines();

    std::string m_pipePath;
    std::wstring m_pending;
    std::size_t m_pendingUnits = 0;

    std::mutex m_queueLock;
    std::condition_variable m_queueChanged;
    std::deque<std::string> m_queue;
    bool m_stopping = false;
    std::thread m_worker;
};
