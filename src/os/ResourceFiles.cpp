/*
 * Finds the resource folder by trying places in a fixed order and builds file paths beneath it.
 */
#include "ResourceFiles.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string ProgramFolderNarrow() {
    char buffer[PATH_MAX] = {};
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return {};
    // readlink writes no terminating zero, so the returned length bounds the string.
    const std::string self(buffer, static_cast<std::size_t>(length));
    const auto slash = self.rfind('/');
    return slash == std::string::npos ? std::string() : self.substr(0, slash);
}

} // namespace

std::string ResourceFolder() {
    // An empty variable counts as unset; any other value is returned without checking that the
    // folder exists.
    if (const char* own = std::getenv("VANTREL_RESOURCE_DIR"); own && *own)
        return own;
    const std::string beside = ProgramFolderNarrow() + "/resources";
    if (IsFolder(beside))
        return beside;
    return VANTREL_SOURCE_RESOURCE_DIR;
}

std::string ResourceFilePath(const std::string& relative) {
    return ResourceFolder() + "/" + relative;
}
