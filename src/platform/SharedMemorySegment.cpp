/*
 * Maps files in the runtime folder's "shm" subfolder as memory shared between processes. The
 * public open calls all end in the private open(), which checks the file's owner and mode, brings
 * it to size when creating, and maps it. After that only the mapping is held, not the descriptor.
 * close() drops the mapping but leaves the file, which goes away only through remove() or when a
 * creator replaces it.
 */
#include "SharedMemorySegment.h"

#include "RuntimeFolder.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vantrel::Platform {

namespace {

// The name becomes a single entry of the segment folder, so a separator or a dot entry, which
// would lead elsewhere, is refused.
bool IsSafeSegmentName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != ".." &&
           name.size() < 200;
}

// A plain file of this user that nobody else may open.
bool IsOwnFile(int fd, struct stat& info) {
    // Mode 0600 passes and 0640 does not, since any group or other bit counts. `info` is filled
    // here and later gives open() the file size.
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & 0077) == 0;
}

} // namespace

SharedMemorySegment::~SharedMemorySegment() {
    close();
}

std::string SharedMemorySegment::folder() {
    try {
        return RuntimeSubfolder("shm");
    } catch (const std::exception&) {
        return {};
    }
}

std::string SharedMemorySegment::filePath(const std::string& name) {
    if (!IsSafeSegmentName(name))
        return {};
    const std::string segments = folder();
    return segments.empty() ? std::string() : segments + "/" + name;
}

namespace {

std::atomic<std::uint64_t> gCreations{0};

} // namespace

std::uint64_t SharedMemorySegment::creationCount() {
    return gCreations.load(std::memory_order_acquire);
}

bool SharedMemorySegment::createOrOpen(const std::string& name, std::size_t size) {
    const bool opened = open(filePath(name), size, true);
    // Counted only after the segment is mapped, so a thread that sees the new count can already
    // find the file.
    if (opened)
        gCreations.fetch_add(1, std::memory_order_release);
    return opened;
}

bool SharedMemorySegment::openExisting(const std::string& name, std::size_t size) {
    return open(filePath(name), size, false);
}

bool SharedMemorySegment::openExistingAt(const std::string& path, std::size_t size) {
    return open(path, size, false);
}

bool SharedMemorySegment::open(const std::string& path, std::size_t size, bool create) {
    // Any earlier mapping goes first, so a failed open leaves the object closed and not on the old
    // segment.
    close();
    if (path.empty() || size == 0)
        return false;
    const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (create ? O_CREAT : 0);
    int fd = ::open(path.c_str(), flags, 0600);
    struct stat info {};
    bool own = fd >= 0 && IsOwnFile(fd, info);
    if (!own && create && (fd >= 0 || errno == ELOOP || errno == EACCES)) {
        // Not ours alone (another owner, open to others, a link or a device): never used, replaced.
        if (fd >= 0)
            ::close(fd);
        ::unlink(path.c_str());
        // O_EXCL makes this open fail if another process has put something at the path since the
        // unlink.
        fd = ::open(path.c_str(), flags | O_EXCL, 0600);
        own = fd >= 0 && IsOwnFile(fd, info);
    }
    if (!own) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    // A larger file is accepted as it is and only its first `size` bytes are mapped.
    bool sized = static_cast<std::size_t>(info.st_size) >= size;
    // A segment that another opener has just created may not have its size yet; growing it to ours
    // keeps what it holds.
    if (!sized && create)
        sized = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    if (!sized) {
        ::close(fd);
        return false;
    }
    // The mapping stays valid without the descriptor, which is closed whether or not mmap
    // succeeded.
    void* view = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    if (view == MAP_FAILED)
        return false;
    m_data = view;
    m_size = size;
    return true;
}

void SharedMemorySegment::close() {
    if (m_data)
        ::munmap(m_data, m_size);
    m_data = nullptr;
    m_size = 0;
}

bool SharedMemorySegment::remove(const std::string& name) {
    const std::string path = filePath(name);
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

} // namespace Vantrel::Platform
