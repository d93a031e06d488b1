#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

// The one-slot message box where an outside client of the command server meets a running test: the
// client's LISTEN waits here, without a time limit, until the next post (a tell step's "script:" text
// or a client's TELL), and gets that post's text as its reply. A post while nobody listens only replaces
// the text; a LISTEN that starts afterwards waits for the post after it.
//
// LISTEN runs on the command server's thread, posts on the user-interface thread or the server's. The
// text and the flag are kept under one lock, and a waiter wakes on the post count changing rather than
// on the flag alone, so a post is never half copied and a second LISTEN cannot swallow the first one's
// wake-up.
class VntConnectMailbox {
public:
    static constexpr const wchar_t* kScriptPrefix = L"script:";

    VntConnectMailbox() = default;
    VntConnectMailbox(const VntConnectMailbox&) = delete;
    VntConnectMailbox& operator=(const VntConnectMailbox&) = delete;

    // The one box, made on first use (a test may put a double in its place, ZendalInstanceSeam).
    static VntConnectMailbox& instance();

    // Marks a LISTEN waiting, blocks until the next post and copies its text into the reply.
    void waitForMessage(std::wstring& reply);
    // The same, but gives up (false, the reply untouched) once `givesUp` answers true; it is asked
    // about every kGiveUpCheckMs while no post comes.
    static constexpr int kGiveUpCheckMs = 100;
    bool waitForMessageUnless(std::wstring& reply, const std::function<bool()>& givesUp);
    // Stores the text and wakes every waiting LISTEN.
    void post(const std::wstring& text);
    // The tell step's rule: a message beginning with "script:" posts the text after those seven
    // characters and answers true; any other message posts nothing.
    bool postScript(const std::wstring& message);

    // True while a LISTEN waits.
    bool isWaiting() const;
    // The last posted text.
    std::wstring text() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_posted;
    std::wstring m_text;
    std::uint64_t m_postCount = 0;
    int m_waiters = 0;
};
