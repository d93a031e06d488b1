#include "TemporarySibling.h"

#include <algorithm>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace Vantrel::Platform {

namespace {

constexpr const char* kSuffix = ".tmp";

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string PrefixOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return "." + (slash == std::string::npos ? path : path.substr(slash + 1)) + ".";
}

bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::string TemporarySiblingPath(const std::string& path, unsigned serial) {
    return FolderOf(path) + "/" + PrefixOf(path) + std::to_string(::getpid()) + "-" + std::to_string(serial) +
           kSuffix;
}

bool IsTemporarySiblingName(const std::string& entryName, const std::string& path) {
    const std::string prefix = PrefixOf(path);
    const std::string suffix = kSuffix;
    if (entryName.size() <= prefix.size() + suffix.size() || entryName.compare(0, prefix.size(), prefix) != 0 ||
        entryName.compare(entryName.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::string middle = entryName.substr(prefix.size(), entryName.size() - prefix.size() - suffix.size());
    const std::size_t dash = middle.find('-');
    return dash != std::string::npos && AllDigits(middle.substr(0, dash)) && AllDigits(middle.substr(dash + 1));
}

std::vector<std::string> RemoveTemporarySiblings(const std::string& path) {
    const std::string folder = FolderOf(path);
    std::vector<std::string> candidates;
    {
        const std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(folder.c_str()), ::closedir);
        if (!directory)
            return {};
        while (const dirent* entry = ::readdir(directory.get())) {
            if (IsTemporarySiblingName(entry->d_name, path))
                candidates.push_back(folder + "/" + entry->d_name);
        }
    }
    std::vector<std::string> removed;
    for (const std::string& candidate : candidates) {
        struct stat info {};
        if (::lstat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::unlink(candidate.c_str()) == 0)
            removed.push_back(candidate);
    }
    return removed;
}

} // namespace Vantrel::Platform
