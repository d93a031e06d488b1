/*
 * Picks the user's runtime folder from the environment or the user id, then creates and checks it
 * before handing out its path. RuntimeSubfolder goes through RuntimeFolder, so the parent is
 * checked before the child. Nothing is cached: each call repeats the choice and the checks.
 */
#include "RuntimeFolder.h"

#include <algorithm>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace Vantrel::Platform {

bool MakeFolders(const std::string& path, unsigned mode) {
    if (path.empty())
        return false;
    // For "/a/b/c" the loop makes "/a" and "/a/b"; starting at 1 skips the leading slash. Results
    // of mkdir are ignored because it also fails for a folder that exists, and the stat at the end
    // decides.
    for (std::size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
        ::mkdir(path.substr(0, at).c_str(), mode);
    ::mkdir(path.c_str(), mode);
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

namespace {

std::string ChooseRuntimeFolder() {
    // A variable that is set but empty counts as unset.
    if (const char* own = std::getenv("VANTREL_RUNTIME_DIR"); own && *own)
        return own;
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg)
        return std::string(xdg) + "/vantrel";
    return "/tmp/vantrel-" + std::to_string(::getuid());
}

void MakePrivate(const std::string& path) {
    if (!MakeFolders(path, 0700))
        throw std::runtime_error("cannot create runtime folder " + path);
    struct stat info {};
    // lstat reports a symbolic link as a link, not as the folder behind it, so a link fails the
    // folder test.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        throw std::runtime_error("runtime folder " + path + " is not a folder of this user");
    // A folder with group or other bits, such as 0755, is tightened to 0700; the throw comes when
    // that fails.
    if ((info.st_mode & 0077) != 0 && ::chmod(path.c_str(), 0700) != 0)
        throw std::runtime_error("runtime folder " + path + " is open to other users");
}

} // namespace

bool IsSafeName(const std::string& name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.';
    });
}

std::string RuntimeFolder() {
    const std::string path = ChooseRuntimeFolder();
    MakePrivate(path);
    return path;
}

std::string RuntimeSubfolder(const std::string& sub) {
    const std::string path = RuntimeFolder() + "/" + sub;
    MakePrivate(path);
    return path;
}

} // namespace Vantrel::Platform
