#pragma once

#include <cstddef>
#include <limits>
#include <string>

namespace Vantrel::Platform {

// The whole of a regular file, read to its end into `bytes` (empty after a failure): 0, or the error
// number of what failed. Besides the open's and the read's own: EISDIR for a folder, EINVAL for anything
// else that is not a regular file, EFBIG for a file of more than `limit` bytes, EIO for one that shrank
// while it was read (a shorter copy would pass for the whole file).
int ReadWholeFile(const std::string& path, std::string& bytes,
                  std::size_t limit = std::numeric_limits<std::size_t>::max());

} // namespace Vantrel::Platform
