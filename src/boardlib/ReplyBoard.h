#pragma once

#include "Datagram.h"

#include <array>
#include <cstdint>
#include <mutex>

namespace Vantrel::Board {

// The pending-reply flags and the replies that answer them, one slot per datagram type, guarded.
//
// The board's replies carry only their type, so a reply is matched to a request by type alone, and the
// board makes that safe:
// - one request per type at a time (claim .. finish);
// - a reply that comes while no request of its type waits is dropped (late, a twin, or unasked);
// - after an answered request the type takes its next request only once the reader has dispatched
//   another datagram or found the line quiet, so a twin sent right behind the reply cannot answer it;
// - after a request that reached the chip and went unanswered the type is stale: its next request waits
//   until a resynchronisation that started after that request succeeded (the board answers in order, so
//   a late reply lies before the echoed 0x80 bytes) or until the late reply has been seen and dropped.
class ReplyBoard {
public:
    struct Reply {
        std::uint8_t length = 0;
        std::array<std::uint8_t, kDatagramMaxPayload> payload{};
    };
    enum class Claim { kClaimed, kBusy, kNeedsFence };
    enum class State { kWaiting, kAnswered, kCancelled };

    // Request side.
    Claim tryClaim(std::uint8_t type);
    // Sets the pending flag of a claimed type; called under "DGLock" just before the datagram is queued.
    void arm(std::uint8_t type);
    State state(std::uint8_t type) const;
    // Ends the claim. `written`: the datagram reached the chip. Copies the reply when it came.
    State finish(std::uint8_t type, bool written, Reply* reply);
    bool pending(std::uint8_t type) const;

    // Reader side. deliver() answers the waiting request of the type; false when none waited.
    // noteDispatched() counts each datagram once its handling is over (never before: a request let
    // through by the count must not meet the datagram that is still being handled).
    bool deliver(std::uint8_t type, const std::uint8_t* payload, std::uint8_t length);
    void noteDispatched();
    void noteQuietPass();
    // Numbers a resynchronisation as it starts (under "DGLock"); a success fences off every request
    // armed before that number was taken.
    std::uint64_t noteResyncStarted();
    void noteResyncSucceeded(std::uint64_t started);

    // Every waiting request ends as cancelled.
    void cancelAll();
    // A fresh start-up synchronisation: nothing sent before it can still answer.
    void reset();

private:
    struct Slot {
        bool claimed = false;
        bool pending = false;
        bool answered = false;
        bool cancelled = false;
        std::uint64_t armedAt = 0;
        bool stale = false;
        std::uint64_t staleSince = 0;
        bool cooling = false;
        std::uint64_t coolDispatched = 0;
        std::uint64_t coolQuiet = 0;
        Reply reply;
    };
    void startCooling(Slot& slot);

    mutable std::mutex m_lock;
    std::array<Slot, 256> m_slots{};
    std::uint64_t m_dispatched = 0;
    std::uint64_t m_quietPasses = 0;
    std::uint64_t m_resyncStarts = 0;
    std::uint64_t m_lastGoodResync = 0;
};

} // namespace Vantrel::Board
