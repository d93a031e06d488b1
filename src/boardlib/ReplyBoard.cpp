/*
 * Pairs replies with requests by datagram type, using one slot per type and one mutex. A requester
 * goes through tryClaim, arm and finish, and may look with state in between, while the reader
 * fills the slot through deliver. The stale and cooling marks outlive the claim: the next tryClaim
 * weighs them against the shared counts of dispatches, quiet passes and resynchronisations, so a
 * type stays shut if the reader stops keeping those counts.
 */
#include "ReplyBoard.h"

#include <algorithm>

namespace Vantrel::Board {

// Called while the datagram is being dispatched, before noteDispatched counts it: cooling lasts until
// one more datagram has been dispatched after this one.
void ReplyBoard::startCooling(Slot& slot) {
    slot.cooling = true;
    // With m_dispatched at 7 while the reply is handled, this stores 8. The reply's own count then
    // makes 8, which tryClaim still refuses, and the next datagram makes 9.
    slot.coolDispatched = m_dispatched + 1;
    slot.coolQuiet = m_quietPasses;
}

ReplyBoard::Claim ReplyBoard::tryClaim(std::uint8_t type) {
    const std::lock_guard<std::mutex> hold(m_lock);
    Slot& slot = m_slots[type];
    if (slot.claimed)
        return Claim::kBusy;
    if (slot.stale) {
        // Equal is not enough: a request armed when m_resyncStarts was 3 is fenced only by start
        // number 4 or later. The slot is left unclaimed, so the caller can resynchronise and try
        // again.
        if (m_lastGoodResync <= slot.staleSince)
            return Claim::kNeedsFence;
        slot.stale = false;
    }
    if (slot.cooling) {
        if (m_dispatched <= slot.coolDispatched && m_quietPasses == slot.coolQuiet)
            return Claim::kBusy;
        slot.cooling = false;
    }
    slot.claimed = true;
    slot.pending = false;
    slot.answered = false;
    slot.cancelled = false;
    return Claim::kClaimed;
}

void ReplyBoard::arm(std::uint8_t type) {
    const std::lock_guard<std::mutex> hold(m_lock);
    Slot& slot = m_slots[type];
    slot.pending = true;
    slot.armedAt = m_resyncStarts;
}

ReplyBoard::State ReplyBoard::state(std::uint8_t type) const {
    const std::lock_guard<std::mutex> hold(m_lock);
    const Slot& slot = m_slots[type];
    return slot.answered ? State::kAnswered : slot.cancelled ? State::kCancelled : State::kWaiting;
}

ReplyBoard::State ReplyBoard::finish(std::uint8_t type, bool written, Reply* reply) {
    const std::lock_guard<std::mutex> hold(m_lock);
    Slot& slot = m_slots[type];
    const State result = slot.answered    ? State::kAnswered
                         : slot.cancelled ? State::kCancelled
                                          : State::kWaiting;
    if (result == State::kAnswered && reply)
        *reply = slot.reply;
    // A request that was never written cannot draw a late reply, so it leaves no mark; a cancelled
    // one that was written does.
    if (result != State::kAnswered && written) {
        slot.stale = true;
        slot.staleSince = slot.armedAt;
    }
    slot.claimed = false;
    slot.pending = false;
    return result;
}

bool ReplyBoard::pending(std::uint8_t type) const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_slots[type].pending;
}

bool ReplyBoard::deliver(std::uint8_t type, const std::uint8_t* payload, std::uint8_t length) {
    const std::lock_guard<std::mutex> hold(m_lock);
    Slot& slot = m_slots[type];
    if (slot.pending) {
        // With pending cleared, a second reply of the type falls through to the cooling branch and
        // cannot overwrite the stored one.
        slot.pending = false;
        slot.answered = true;
        slot.reply.length = length;
        std::copy_n(payload, length, slot.reply.payload.begin());
        startCooling(slot);
        return true;
    }
    // The late reply of a stale type has now been seen; a twin right behind it is kept off by cooling.
    if (slot.stale) {
        slot.stale = false;
        startCooling(slot);
    } else if (slot.cooling) {
        startCooling(slot);
    }
    return false;
}

void ReplyBoard::noteDispatched() {
    const std::lock_guard<std::mutex> hold(m_lock);
    ++m_dispatched;
}

void ReplyBoard::noteQuietPass() {
    const std::lock_guard<std::mutex> hold(m_lock);
    ++m_quietPasses;
}

std::uint64_t ReplyBoard::noteResyncStarted() {
    const std::lock_guard<std::mutex> hold(m_lock);
    return ++m_resyncStarts;
}

void ReplyBoard::noteResyncSucceeded(std::uint64_t started) {
    const std::lock_guard<std::mutex> hold(m_lock);
    // The maximum keeps a late report of an older success from moving the fence back.
    m_lastGoodResync = std::max(m_lastGoodResync, started);
}

void ReplyBoard::cancelAll() {
    const std::lock_guard<std::mutex> hold(m_lock);
    for (Slot& slot : m_slots) {
        if (!slot.pending)
            continue;
        slot.pending = false;
        slot.cancelled = true;
    }
}

void ReplyBoard::reset() {
    // The counts run on, so the armedAt of a request still to be finished stays comparable with
    // later resynchronisation numbers.
    const std::lock_guard<std::mutex> hold(m_lock);
    for (Slot& slot : m_slots) {
        if (slot.pending) {
            slot.pending = false;
            slot.cancelled = true;
        }
        slot.stale = false;
        slot.cooling = false;
    }
}

} // namespace Vantrel::Board
