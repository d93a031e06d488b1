/*
 * Reads a file through a single descriptor, so the type and size checks apply to the very file
 * that is read. ReadWholeFile opens and closes it and drops partial data on failure; ReadOpenFile
 * does the checks and the reading, and returns errno before the close can change it.
 */
#include "ReadWholeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vantrel::Platform {

namespace {

int ReadOpenFile(int descriptor, std::string& bytes, std::size_t limit) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return errno;
    if (!S_ISREG(status.st_mode))
        return S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    const auto size = static_cast<std::size_t>(status.st_size);
    if (size > limit)
        return EFBIG;
    bytes.reserve(size);
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count == 0)
            break;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // The file may have grown since fstat, so the limit is tested again for each block. With a
        // limit of 100 and 90 bytes held, a block of 11 gives EFBIG; bytes never exceeds the
        // limit, so the subtraction can't wrap.
        if (static_cast<std::size_t>(count) > limit - bytes.size())
            return EFBIG;
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    return bytes.size() < size ? EIO : 0;
}

} // namespace

int ReadWholeFile(const std::string& path, std::string& bytes, std::size_t limit) {
    bytes.clear();
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    const int error = ReadOpenFile(descriptor, bytes, limit);
    ::close(descriptor);
    if (error != 0)
        bytes.clear();
    return error;
}

} // namespace Vantrel::Platform
