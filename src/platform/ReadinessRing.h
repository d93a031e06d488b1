#pragma once

#include <cstdint>

namespace Vantrel::Platform {

// Tells whether a descriptor has become readable, without a system call while it has not: a multishot
// poll on a kernel completion ring (io_uring) that this process maps. The kernel posts the completion
// when the thread that armed the poll next returns from the kernel, which for that thread is before the
// system call that made the descriptor readable returns, and for any other thread within microseconds.
// Where the kernel offers no ring (an old kernel, a sandbox that forbids it) watch() answers false and
// the caller reads the descriptor itself. Not for use after fork: a child keeps no ring.
class ReadinessRing {
public:
    ReadinessRing() = default;
    ~ReadinessRing();
    ReadinessRing(const ReadinessRing&) = delete;
    ReadinessRing& operator=(const ReadinessRing&) = delete;

    // Starts watching `fd` (not owned) for input; false when no ring could be had.
    bool watch(int fd);
    bool watching() const { return m_ring >= 0; }
    // True when the descriptor may have become readable since the last call; the caller then reads it.
    // A poll that the kernel ended (its thread exited, say) is armed again from the calling thread.
    bool becameReadable();
    void stop();

private:
    bool arm();

    int m_ring = -1;
    int m_fd = -1;
    void* m_rings = nullptr;
    std::uint64_t m_ringsSize = 0;
    void* m_entries = nullptr;
    std::uint64_t m_entriesSize = 0;
    // Offsets into the mapped rings.
    std::uint32_t* m_submitTail = nullptr;
    std::uint32_t* m_submitMask = nullptr;
    std::uint32_t* m_submitArray = nullptr;
    std::uint32_t* m_completeHead = nullptr;
    std::uint32_t* m_completeTail = nullptr;
    std::uint32_t* m_completeMask = nullptr;
    void* m_completions = nullptr;
};

} // namespace Vantrel::Platform
