#pragma once

#include <cstddef>
#include <string>

namespace Vantrel::Platform {

// A block of memory shared by name between the processes of this user (shm_open + mmap). The system
// name is "/vantrel-<uid>-<hash of the runtime folder>-<name>", so two users never meet, and processes
// that use different runtime folders (tests) stay apart just as their pipes and locks do. Segments are
// made mode 0600; a segment owned by someone else or open to others is refused.
class SharedMemorySegment {
public:
    SharedMemorySegment() = default;
    ~SharedMemorySegment();
    SharedMemorySegment(const SharedMemorySegment&) = delete;
    SharedMemorySegment& operator=(const SharedMemorySegment&) = delete;

    // Creates the segment with `size` bytes (zero-filled) or opens it when it exists and is at least
    // that large; maps `size` bytes for reading and writing.
    bool createOrOpen(const std::string& name, std::size_t size);
    // Opens only a segment that exists already and holds at least `size` bytes; creates nothing.
    bool openExisting(const std::string& name, std::size_t size);
    // The same by a system name from systemName(), for callers that look often and keep the name.
    bool openExistingAt(const std::string& systemName, std::size_t size);
    void close();

    bool isOpen() const { return m_data != nullptr; }
    void* data() const { return m_data; }
    std::size_t size() const { return m_size; }

    // Removes the name (mappings stay valid until closed); true when it existed.
    static bool remove(const std::string& name);
    // The system name of a segment; empty when the name holds '/' or the runtime folder is unsafe.
    static std::string systemName(const std::string& name);

private:
    bool open(const std::string& systemPath, std::size_t size, bool create);

    void* m_data = nullptr;
    std::size_t m_size = 0;
};

} // namespace Vantrel::Platform
