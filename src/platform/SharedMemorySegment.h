#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Vantrel::Platform {

// A block of memory shared by name between the processes of this user: a file "<runtime folder>/shm/
// <name>", mapped. The runtime folder is this user's alone (mode 0700), so no other user can make a
// segment first; processes that use different runtime folders (tests) stay apart just as their pipes
// and locks do. Segments are made mode 0600. One that is not a plain file of this user's alone is never
// opened; a creator replaces it with a fresh one.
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
    // The same by a path from filePath(), for callers that look often and keep the path.
    bool openExistingAt(const std::string& path, std::size_t size);
    void close();

    bool isOpen() const { return m_data != nullptr; }
    void* data() const { return m_data; }
    std::size_t size() const { return m_size; }

    // Removes the name (mappings stay valid until closed); true when it existed.
    static bool remove(const std::string& name);
    // The folder of the segments, created when missing; empty when the runtime folder is unsafe.
    static std::string folder();
    // The file of a segment; empty when the name holds '/' or the runtime folder is unsafe.
    static std::string filePath(const std::string& name);
    // Counts the segments this process has created or opened for creating: a reader of segments that
    // another thread of the process may make asks this before it looks at the folder again.
    static std::uint64_t creationCount();

private:
    bool open(const std::string& path, std::size_t size, bool create);

    void* m_data = nullptr;
    std::size_t m_size = 0;
};

} // namespace Vantrel::Platform
