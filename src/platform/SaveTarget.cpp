#include "SaveTarget.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vantrel::Platform {

namespace {

// The kernel's own limit on links followed while a path is opened.
constexpr int kMaxLinks = 40;

// Moves `path` to what the link there names (a relative name counts from the link's folder); 0, or the
// error number when the link cannot be read.
int FollowLink(std::string& path) {
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
    if (length < 0)
        return errno;
    if (length == 0 || static_cast<std::size_t>(length) >= sizeof target)
        return ENAMETOOLONG;
    const std::string named(target, static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    path = named[0] == '/' || slash == std::string::npos ? named : path.substr(0, slash + 1) + named;
    return 0;
}

} // namespace

SaveTarget ResolveSaveTarget(const std::string& path) {
    std::string current = path;
    for (int followed = 0; followed <= kMaxLinks; ++followed) {
        struct stat info {};
        // Nothing there (or nothing to see): a new file, which the temporary file's creation judges.
        if (::lstat(current.c_str(), &info) != 0)
            return {current, 0};
        if (S_ISLNK(info.st_mode)) {
            if (const int error = FollowLink(current); error != 0)
                return {current, error};
            continue;
        }
        if (S_ISDIR(info.st_mode))
            return {current, EISDIR};
        if ((info.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, current.c_str(), W_OK, AT_EACCESS) != 0)
            return {current, EACCES};
        return {current, 0};
    }
    return {path, ELOOP};
}

} // namespace Vantrel::Platform
