#include "SampleMaker.h"

#include <map>
#include <mutex>
#include <new>

namespace {

// The record with its counts: one block, freed back to its chunk with the last reference.
class PooledSampleBlock final : public SmartCountedControlBlock {
public:
    explicit PooledSampleBlock(const StreamMessage& record) : m_record(record) {}
    // The record is plain data: nothing to destroy before the block goes.
    void destroyObject() noexcept override {}
    StreamMessage* record() { return &m_record; }

    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

private:
    StreamMessage m_record;
};

constexpr std::size_t kSlotBytes = sizeof(PooledSampleBlock);
static_assert(kSlotBytes == 80, "the record and its counts in one 80-byte block");
constexpr std::size_t kSlotsPerChunk = (std::size_t{1} << 20) / kSlotBytes;
constexpr std::size_t kChunkBytes = kSlotsPerChunk * kSlotBytes;

struct FreeSlot {
    FreeSlot* next;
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
};

class SamplePool {
public:
    void* take() {
        const std::lock_guard<std::mutex> hold(m_lock);
        if (!m_current || !m_current->hasRoom())
            m_current = chunkWithRoom();
        Chunk& chunk = *m_current;
        void* slot = nullptr;
        if (chunk.freeSlots) {
            slot = chunk.freeSlots;
            chunk.freeSlots = chunk.freeSlots->next;
        } else {
            slot = chunk.slots + chunk.bumped++ * kSlotBytes;
        }
        ++chunk.live;
        ++m_live;
        return slot;
    }

    void give(void* slot) noexcept {
        const std::lock_guard<std::mutex> hold(m_lock);
        auto found = m_chunks.upper_bound(reinterpret_cast<std::uintptr_t>(slot));
        --found;
        Chunk* const chunk = found->second;
        auto* const freed = static_cast<FreeSlot*>(slot);
        freed->next = chunk->freeSlots;
        chunk->freeSlots = freed;
        --chunk->live;
        --m_live;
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

    SamplePoolStats stats() {
        const std::lock_guard<std::mutex> hold(m_lock);
        return {m_live, m_chunks.size(), m_chunks.size() * kChunkBytes};
    }

private:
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

    std::mutex m_lock;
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

void* PooledSampleBlock::operator new(std::size_t size) {
    if (size != kSlotBytes)
        return ::operator new(size);
    return Pool().take();
}

void PooledSampleBlock::operator delete(void* block, std::size_t size) noexcept {
    if (size != kSlotBytes) {
        ::operator delete(block);
        return;
    }
    Pool().give(block);
}

} // namespace

StreamMessagePtr MakeSample(const StreamMessage& record) {
    auto* const block = new PooledSampleBlock(record);
    StreamMessagePtr sample;
    sample.adoptShared(block->record(), block);
    return sample;
}

SamplePoolStats SamplePoolNow() {
    return Pool().stats();
}
