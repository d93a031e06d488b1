/*
 * Hands text from a posting thread to blocked listeners through one shared slot. A listener
 * remembers the post count, sleeps on the condition variable until it differs, and copies the text
 * under the same lock.
 */
#include "VntConnectMailbox.h"

#include "ZendalInstanceSeam.h"

#include <chrono>

VntConnectMailbox& VntConnectMailbox::instance() {
    if (VntConnectMailbox* fake = ZendalInstanceSeam<VntConnectMailbox>::override())
        return *fake;
    static VntConnectMailbox mailbox;
    return mailbox;
}

void VntConnectMailbox::waitForMessage(std::wstring& reply) {
    waitForMessageUnless(reply, {});
}

bool VntConnectMailbox::waitForMessageUnless(std::wstring& reply, const std::function<bool()>& givesUp) {
    std::unique_lock<std::mutex> lock(m_mutex);
    const std::uint64_t seen = m_postCount;
    const auto posted = [this, seen] { return m_postCount != seen; };
    ++m_waiters;
    if (!givesUp) {
        m_posted.wait(lock, posted);
    } else {
        // givesUp runs with m_mutex held, so it must not call this mailbox, or the thread locks
        // itself out; a slow one also holds up post().
        while (!m_posted.wait_for(lock, std::chrono::milliseconds(kGiveUpCheckMs), posted)) {
            if (!givesUp())
                continue;
            --m_waiters;
            return false;
        }
    }
    --m_waiters;
    // If two posts land before the waiter gets the lock, it takes the newer text.
    reply = m_text;
    return true;
}

void VntConnectMailbox::post(const std::wstring& text) {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_text = text;
        ++m_postCount;
    }
    m_posted.notify_all();
}

bool VntConnectMailbox::postScript(const std::wstring& message) {
    const std::wstring prefix = kScriptPrefix;
    if (message.compare(0, prefix.size(), prefix) != 0)
        return false;
    // "script:ok" posts "ok"; "script:" alone posts an empty text and still wakes the listeners.
    post(message.substr(prefix.size()));
    return true;
}

bool VntConnectMailbox::isWaiting() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_waiters > 0;
}

std::wstring VntConnectMailbox::text() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_text;
}
