/*
 * Sets up a small io_uring, maps its memory and keeps one multishot poll for input running on a
 * descriptor. watch does the mapping and calls arm to submit the poll. becameReadable then
 * compares the completion head and tail in shared memory, consumes what is there and arms again if
 * the poll ended. stop serves the destructor and the failure paths alike, so it has to cope with a
 * half-built ring.
 */
#include "ReadinessRing.h"

#include <algorithm>
#include <cstring>
#include <linux/io_uring.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Vantrel::Platform {

namespace {

constexpr std::uint64_t kPollTag = 1;

template <class T> T* At(void* base, std::uint32_t offset) {
    return reinterpret_cast<T*>(static_cast<unsigned char*>(base) + offset);
}

} // namespace

ReadinessRing::~ReadinessRing() {
    stop();
}

bool ReadinessRing::watch(int fd) {
    stop();
    io_uring_params params{};
    const long ring = ::syscall(__NR_io_uring_setup, 4, &params);
    if (ring < 0)
        return false;
    m_ring = static_cast<int>(ring);
    m_fd = fd;
    // The index array and the completions are taken as the last parts of their rings, so offset
    // plus length gives each ring's size.
    const std::uint64_t submitSize = params.sq_off.array + params.sq_entries * sizeof(std::uint32_t);
    const std::uint64_t completeSize = params.cq_off.cqes + params.cq_entries * sizeof(io_uring_cqe);
    // Older kernels map the two rings apart; one mapping of the larger serves both where they share it.
    if (!(params.features & IORING_FEAT_SINGLE_MMAP)) {
        stop();
        return false;
    }
    m_ringsSize = std::max(submitSize, completeSize);
    m_rings = ::mmap(nullptr, m_ringsSize, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, m_ring,
                     IORING_OFF_SQ_RING);
    m_entriesSize = params.sq_entries * sizeof(io_uring_sqe);
    m_entries = ::mmap(nullptr, m_entriesSize, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, m_ring,
                       IORING_OFF_SQES);
    if (m_rings == MAP_FAILED || m_entries == MAP_FAILED) {
        stop();
        return false;
    }
    m_submitTail = At<std::uint32_t>(m_rings, params.sq_off.tail);
    m_submitMask = At<std::uint32_t>(m_rings, params.sq_off.ring_mask);
    m_submitArray = At<std::uint32_t>(m_rings, params.sq_off.array);
    m_completeHead = At<std::uint32_t>(m_rings, params.cq_off.head);
    m_completeTail = At<std::uint32_t>(m_rings, params.cq_off.tail);
    m_completeMask = At<std::uint32_t>(m_rings, params.cq_off.ring_mask);
    m_completions = At<void>(m_rings, params.cq_off.cqes);
    if (!arm()) {
        stop();
        return false;
    }
    return true;
}

bool ReadinessRing::arm() {
    // Only this side advances the submission tail, so a plain read is enough. The tail counts on
    // without being reduced, and the mask picks the slot: with 4 entries the mask is 3, and tail 5
    // uses slot 1.
    const std::uint32_t tail = *m_submitTail;
    const std::uint32_t index = tail & *m_submitMask;
    io_uring_sqe* entry = static_cast<io_uring_sqe*>(m_entries) + index;
    std::memset(entry, 0, sizeof *entry);
    entry->opcode = IORING_OP_POLL_ADD;
    entry->fd = m_fd;
    entry->poll32_events = POLLIN;
    entry->len = IORING_POLL_ADD_MULTI;
    entry->user_data = kPollTag;
    m_submitArray[index] = index;
    // The release store makes the filled entry visible before the new tail, so the kernel can't
    // pick up a half-written one. The call below then returns the number of entries it took, which
    // must be 1.
    __atomic_store_n(m_submitTail, tail + 1, __ATOMIC_RELEASE);
    return ::syscall(__NR_io_uring_enter, m_ring, 1, 0, 0, nullptr, 0) == 1;
}

bool ReadinessRing::becameReadable() {
    // Without a ring the answer is yes each time, which sends the caller to read the descriptor
    // itself.
    if (m_ring < 0)
        return true;
    const std::uint32_t head = *m_completeHead;
    // The acquire load pairs with the kernel's update of the tail, so the completions before it
    // can be read in full.
    const std::uint32_t tail = __atomic_load_n(m_completeTail, __ATOMIC_ACQUIRE);
    if (head == tail)
        return false;
    bool ended = false;
    for (std::uint32_t at = head; at != tail; ++at) {
        const io_uring_cqe& completion =
            static_cast<const io_uring_cqe*>(m_completions)[at & *m_completeMask];
        // The kernel sets this flag while the poll will post more completions; one without it is
        // the poll's last.
        if (!(completion.flags & IORING_CQE_F_MORE))
            ended = true;
    }
    // Moving the head gives the slots back to the kernel, so it must wait until their flags have
    // been read.
    __atomic_store_n(m_completeHead, tail, __ATOMIC_RELEASE);
    if (ended && !arm())
        stop(); // the caller reads the descriptor at every question from now on
    return true;
}

void ReadinessRing::stop() {
    // Null means the mapping was never tried and MAP_FAILED that it was refused; neither may be
    // unmapped.
    if (m_entries && m_entries != MAP_FAILED)
        ::munmap(m_entries, m_entriesSize);
    if (m_rings && m_rings != MAP_FAILED)
        ::munmap(m_rings, m_ringsSize);
    if (m_ring >= 0)
        ::close(m_ring);
    m_entries = nullptr;
    m_rings = nullptr;
    m_ring = -1;
}

} // namespace Vantrel::Platform
