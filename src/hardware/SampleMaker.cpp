#include "SampleMaker.h"

#include <atomic>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <new>
#include <thread>

namespace {

constexpr std::size_t kSlotBytes = sizeof(CountedSampleBlock);
static_assert(kSlotBytes == StreamMessage::kByteSize + 4, "the record and its count in one 68-byte block");
constexpr std::size_t kSlotsPerChunk = (std::size_t{1} << 20) / kSlotBytes;
constexpr std::size_t kChunkBytes = kSlotsPerChunk * kSlotBytes;

// A free slot holds the address of the next free one. Slots are only 4-aligned, so it is copied in and
// out rather than stored as a pointer member.
using FreeSlot = std::byte;

FreeSlot* NextFree(const FreeSlot* slot) {
    FreeSlot* next = nullptr;
    std::memcpy(&next, slot, sizeof(next));
    return next;
}

void SetNextFree(FreeSlot* slot, FreeSlot* next) {
    std::memcpy(slot, &next, sizeof(next));
}

// Held for a few instructions at a time, by the GUI thread that takes and gives samples by the hundred
// each tick and the link thread that makes them: a system mutex would cost more than the work it guards.
// A thread that finds it held spins a little, then lets the holder run.
class PoolLock {
public:
    void lock() noexcept {
        int spins = 0;
        while (m_held.exchange(true, std::memory_order_acquire))
            while (m_held.load(std::memory_order_relaxed))
                if (++spins > kSpins)
                    std::this_thread::yield();
    }
    void unlock() noexcept { m_held.store(false, std::memory_order_release); }

private:
    static constexpr int kSpins = 64;
    std::atomic<bool> m_held{false};
};

struct Chunk {
    std::byte* slots = nullptr;
    FreeSlot* freeSlots = nullptr;
    std::size_t bumped = 0;
    std::size_t live = 0;
    // In the list of chunks with room, other than the current one.
    Chunk* prevWithRoom = nullptr;
    Chunk* nextWithRoom = nullptr;
    bool listed = false;

    bool hasRoom() const { return freeSlots || bumped < kSlotsPerChunk; }
    bool holds(const void* slot) const {
        return reinterpret_cast<std::uintptr_t>(slot) - reinterpret_cast<std::uintptr_t>(slots) < kChunkBytes;
    }
};

class SamplePool {
public:
    void* take() {
        const std::lock_guard<PoolLock> hold(m_lock);
        if (!m_current || !m_current->hasRoom())
            m_current = chunkWithRoom();
        Chunk& chunk = *m_current;
        void* slot = nullptr;
        if (chunk.freeSlots) {
            slot = chunk.freeSlots;
            chunk.freeSlots = NextFree(chunk.freeSlots);
        } else {
            slot = chunk.slots + chunk.bumped++ * kSlotBytes;
        }
        ++chunk.live;
        ++m_live;
        return slot;
    }

    void give(void* slot) noexcept {
        const std::lock_guard<PoolLock> hold(m_lock);
        // Most samples die young, in the chunk still being filled: no search for it.
        if (m_current && m_current->holds(slot)) {
            release(*m_current, slot);
            return;
        }
        giveToOtherChunk(slot);
    }

    SamplePoolStats stats() {
        const std::lock_guard<PoolLock> hold(m_lock);
        return {m_live, m_chunks.size(), m_chunks.size() * kChunkBytes};
    }

private:
    void release(Chunk& chunk, void* slot) noexcept {
        auto* const freed = static_cast<FreeSlot*>(slot);
        SetNextFree(freed, chunk.freeSlots);
        chunk.freeSlots = freed;
        --chunk.live;
        --m_live;
    }

    // Out of line, so that the common give stays short.
    [[gnu::noinline]] void giveToOtherChunk(void* slot) noexcept {
        const auto found = std::prev(m_chunks.upper_bound(reinterpret_cast<std::uintptr_t>(slot)));
        Chunk* const chunk = found->second;
        release(*chunk, slot);
        if (chunk == m_current)
            return;
        if (chunk->live == 0) {
            unlist(chunk);
            m_chunks.erase(found);
            ::operator delete(chunk->slots);
            delete chunk;
        } else if (!chunk->listed) {
            list(chunk);
        }
    }

    Chunk* chunkWithRoom() {
        if (Chunk* const listed = m_withRoom) {
            unlist(listed);
            return listed;
        }
        auto* const chunk = new Chunk;
        try {
            chunk->slots = static_cast<std::byte*>(::operator new(kChunkBytes));
            m_chunks.emplace(reinterpret_cast<std::uintptr_t>(chunk->slots), chunk);
        } catch (...) {
            ::operator delete(chunk->slots);
            delete chunk;
            throw;
        }
        return chunk;
    }

    void list(Chunk* chunk) {
        chunk->listed = true;
        chunk->prevWithRoom = nullptr;
        chunk->nextWithRoom = m_withRoom;
        if (m_withRoom)
            m_withRoom->prevWithRoom = chunk;
        m_withRoom = chunk;
    }

    void unlist(Chunk* chunk) {
        if (!chunk->listed)
            return;
        if (chunk->prevWithRoom)
            chunk->prevWithRoom->nextWithRoom = chunk->nextWithRoom;
        else
            m_withRoom = chunk->nextWithRoom;
        if (chunk->nextWithRoom)
            chunk->nextWithRoom->prevWithRoom = chunk->prevWithRoom;
        chunk->listed = false;
    }

    PoolLock m_lock;
    // By the address of their slots, to find a freed slot's chunk.
    std::map<std::uintptr_t, Chunk*> m_chunks;
    Chunk* m_current = nullptr;
    Chunk* m_withRoom = nullptr;
    std::size_t m_live = 0;
};

// Never destroyed: samples may outlive every static object.
SamplePool& Pool() {
    static SamplePool* const pool = new SamplePool;
    return *pool;
}

} // namespace

StreamMessagePtr MakeSample(const StreamMessage& record) {
    void* const slot = Pool().take();
    return StreamMessagePtr::adopt(::new (slot) CountedSampleBlock{{1}, record});
}

void FreeCountedSample(CountedSampleBlock* block) noexcept {
    block->~CountedSampleBlock();
    Pool().give(block);
}

SamplePoolStats SamplePoolNow() {
    return Pool().stats();
}
