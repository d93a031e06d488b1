#include "SharedMemorySegment.h"

#include "RuntimeFolder.h"

#include <cstdint>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vantrel::Platform {

namespace {

std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string Hex(std::uint64_t value) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    return text;
}

bool IsSafeName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.size() < 200;
}

} // namespace

SharedMemorySegment::~SharedMemorySegment() {
    close();
}

std::string SharedMemorySegment::systemName(const std::string& name) {
    if (!IsSafeName(name))
        return {};
    std::string folder;
    try {
        folder = RuntimeFolder();
    } catch (const std::exception&) {
        return {};
    }
    return "/vantrel-" + std::to_string(::getuid()) + "-" + Hex(Fnv1a(folder)) + "-" + name;
}

bool SharedMemorySegment::createOrOpen(const std::string& name, std::size_t size) {
    return open(systemName(name), size, true);
}

bool SharedMemorySegment::openExisting(const std::string& name, std::size_t size) {
    return open(systemName(name), size, false);
}

bool SharedMemorySegment::openExistingAt(const std::string& systemPath, std::size_t size) {
    return open(systemPath, size, false);
}

bool SharedMemorySegment::open(const std::string& systemPath, std::size_t size, bool create) {
    close();
    if (systemPath.empty() || size == 0)
        return false;
    const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0);
    const int fd = ::shm_open(systemPath.c_str(), flags, 0600);
    if (fd < 0)
        return false;
    struct stat info {};
    const bool trusted = ::fstat(fd, &info) == 0 && info.st_uid == ::getuid() && (info.st_mode & 0077) == 0;
    const auto have = trusted ? static_cast<std::size_t>(info.st_size) : 0;
    bool sized = trusted && have >= size;
    // A segment that another opener has just created may not have its size yet; growing it to ours
    // keeps what it holds.
    if (trusted && !sized && create)
        sized = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    if (!sized) {
        ::close(fd);
        return false;
    }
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
    const std::string systemPath = systemName(name);
    return !systemPath.empty() && ::shm_unlink(systemPath.c_str()) == 0;
}

} // namespace Vantrel::Platform
