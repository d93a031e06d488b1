/*
 * Checks a mailbox that hands a posted text to threads blocked in waitForMessage. A listen takes
 * only a post made while it waits, so the tests start a Listener, wait until the box reports it
 * and then post. The last test drops that order and runs several listeners and posters against one
 * box to look for mixed texts and missed wake-ups.
 */
#include "VntConnectMailbox.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A LISTEN on its own thread; the reply comes through the future.
class Listener {
public:
    explicit Listener(VntConnectMailbox& mailbox)
        : m_thread([this, &mailbox] {
              std::wstring reply;
              mailbox.waitForMessage(reply);
              m_reply.set_value(reply);
          }) {}
    // The join ends only when waitForMessage has returned, so the box has to outlive the Listener
    // and get a post while it listens.
    ~Listener() { m_thread.join(); }

    // Call it once for each Listener: a promise gives out its future a single time and throws on a
    // second request.
    std::future<std::wstring> reply() { return m_reply.get_future(); }

private:
    // Has to stay ahead of m_thread: members are constructed in this order, and the thread uses
    // the promise as soon as it runs.
    std::promise<std::wstring> m_reply;
    std::thread m_thread;
};

// Until the box has a waiting LISTEN (bounded, so a broken box fails instead of hanging).
bool WaitUntilListening(const VntConnectMailbox& mailbox) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!mailbox.isWaiting()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

} // namespace

TEST(VntConnectMailbox, AListenOnAnotherThreadGetsThePost) {
    VntConnectMailbox mailbox;
    EXPECT_FALSE(mailbox.isWaiting());
    Listener listener(mailbox);
    std::future<std::wstring> reply = listener.reply();
    // Posting before the listen waits would leave the listener blocked, as it does not take a text
    // that is already in the box.
    ASSERT_TRUE(WaitUntilListening(mailbox));
    mailbox.post(L"RESULT 12.5 N");
    ASSERT_EQ(reply.wait_for(500ms), std::future_status::ready);
    EXPECT_EQ(reply.get(), L"RESULT 12.5 N");
    EXPECT_FALSE(mailbox.isWaiting());
}

TEST(VntConnectMailbox, AnUnreadPostIsReplacedAndALaterListenWaitsForTheNextOne) {
    VntConnectMailbox mailbox;
    mailbox.post(L"first");
    mailbox.post(L"second");
    EXPECT_EQ(mailbox.text(), L"second");

    Listener listener(mailbox);
    std::future<std::wstring> reply = listener.reply();
    ASSERT_TRUE(WaitUntilListening(mailbox));
    // The stored "second" is still readable through text(), yet it does not answer the new listen.
    EXPECT_EQ(reply.wait_for(0ms), std::future_status::timeout);
    mailbox.post(L"third");
    ASSERT_EQ(reply.wait_for(500ms), std::future_status::ready);
    EXPECT_EQ(reply.get(), L"third");
}

TEST(VntConnectMailbox, OnlyAScriptPrefixAtTheStartPosts) {
    VntConnectMailbox mailbox;
    EXPECT_TRUE(mailbox.postScript(L"script:MOVE 10"));
    EXPECT_EQ(mailbox.text(), L"MOVE 10");
    EXPECT_FALSE(mailbox.postScript(L"say script:MOVE 20"));
    EXPECT_FALSE(mailbox.postScript(L"scrip"));
    EXPECT_FALSE(mailbox.postScript(L"Script:MOVE 30"));
    EXPECT_EQ(mailbox.text(), L"MOVE 10");
    // The bare prefix is a valid post of an empty text, so it replaces "MOVE 10", which the three
    // refused calls had left alone.
    EXPECT_TRUE(mailbox.postScript(L"script:"));
    EXPECT_EQ(mailbox.text(), L"");

    // While this object lives, instance() gives the local box.
    ZendalInstanceSeam<VntConnectMailbox>::Scoped use(&mailbox);
    EXPECT_EQ(&VntConnectMailbox::instance(), &mailbox);
}

TEST(VntConnectMailbox, ManyPostsAndListensNeverTearATextOrLoseAWakeUp) {
    // The listeners make 4 * 200 = 800 listens in all. A post that finds nobody waiting answers
    // none, so the posters cannot send a fixed 800 and go on until all listens are done or the
    // limit is reached.
    constexpr int kListeners = 4;
    constexpr int kListensEach = 200;
    constexpr int kPosters = 2;
    constexpr long kPostLimit = 2'000'000;
    VntConnectMailbox mailbox;
    std::atomic<int> listensDone{0};
    std::atomic<int> tornReplies{0};
    std::atomic<long> posts{0};

    std::vector<std::thread> listeners;
    for (int i = 0; i < kListeners; ++i) {
        listeners.emplace_back([&] {
            for (int listen = 0; listen < kListensEach; ++listen) {
                std::wstring reply;
                mailbox.waitForMessage(reply);
                // Every text is "<n>:<n>": a torn copy would have two different halves.
                const std::size_t colon = reply.find(L':');
                if (colon == std::wstring::npos || reply.substr(0, colon) != reply.substr(colon + 1))
                    ++tornReplies;
                ++listensDone;
            }
        });
    }
    std::vector<std::thread> posters;
    for (int i = 0; i < kPosters; ++i) {
        posters.emplace_back([&] {
            while (listensDone.load() < kListeners * kListensEach && posts.load() < kPostLimit) {
                // The padding makes the text too long for a string's internal buffer, so a copy
                // has to go through heap memory.
                const std::wstring number =
                    std::to_wstring(posts.fetch_add(1)) + L"-padding-to-need-the-heap";
                mailbox.post(number + L":" + number);
            }
        });
    }
    for (std::thread& thread : posters)
        thread.join();
    // Read before the rescue loop below, which would bring the count to 800 in any case.
    const bool allAnswered = listensDone.load() == kListeners * kListensEach;
    // Should the limit have stopped the posters early, the listeners still get their posts, so the test
    // fails rather than hangs.
    while (listensDone.load() < kListeners * kListensEach)
        mailbox.post(L"0:0");
    for (std::thread& thread : listeners)
        thread.join();
    EXPECT_TRUE(allAnswered);
    EXPECT_EQ(tornReplies.load(), 0);
    EXPECT_FALSE(mailbox.isWaiting());
}
