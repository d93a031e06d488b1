/*
 * Builds, recognises and removes the hidden temporary files that stand beside a target until they
 * are renamed over it. Creation and recognition share the same prefix and suffix, so a change to
 * the name format must be made in both TemporarySiblingPath and IsTemporaryTail. Removal lists a
 * folder, asks a test about each regular file and unlinks those it accepts.
 */
#include "TemporarySibling.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace Vantrel::Platform {

namespace {

constexpr const char* kSuffix = ".tmp";

// "notes.txt" gives ".", "/notes.txt" gives "/", and "/data/notes.txt" gives "/data".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// "/data/notes.txt" gives ".notes.txt.", to which the process id, serial and suffix are added.
std::string PrefixOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return "." + (slash == std::string::npos ? path : path.substr(slash + 1)) + ".";
}

bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The part after the target's name: "<process id>-<serial>.tmp".
bool IsTemporaryTail(const std::string& tail) {
    const std::string suffix = kSuffix;
    // The length test comes first, so the subtraction cannot wrap and a bare ".tmp" is refused.
    if (tail.size() <= suffix.size() || tail.compare(tail.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::string middle = tail.substr(0, tail.size() - suffix.size());
    const std::size_t dash = middle.find('-');
    // "4711-3.tmp" passes. "4711-3-1.tmp" does not, because everything after the first dash must
    // be digits.
    return dash != std::string::npos && AllDigits(middle.substr(0, dash)) && AllDigits(middle.substr(dash + 1));
}

// The names in the folder, then its sub-folders; nothing when it cannot be read.
void ListFolder(const std::string& folder, std::vector<std::string>& files, std::vector<std::string>& folders) {
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(folder.c_str()), ::closedir);
    if (!directory)
        return;
    while (const dirent* entry = ::readdir(directory.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat info {};
        const std::string path = folder + "/" + name;
        // lstat reports a symbolic link as a link, so it lands in neither list and a walk cannot
        // leave the tree through one.
        if (::lstat(path.c_str(), &info) != 0)
            continue;
        if (S_ISREG(info.st_mode))
            files.push_back(name);
        else if (S_ISDIR(info.st_mode))
            folders.push_back(path);
    }
}

// Unlinks the candidate only while it is still a regular file.
bool RemoveRegularFile(const std::string& path) {
    struct stat info {};
    // The type is looked up again because the entry may have changed since the folder was listed.
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::unlink(path.c_str()) == 0;
}

} // namespace

std::string TemporarySiblingPath(const std::string& path, unsigned serial) {
    return FolderOf(path) + "/" + PrefixOf(path) + std::to_string(::getpid()) + "-" + std::to_string(serial) +
           kSuffix;
}

int CreateTemporarySibling(const std::string& path, unsigned mode, std::string& temporaryPath) {
    // Shared by all threads of the process, so two saves of the same target at once get different
    // names.
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryPath = TemporarySiblingPath(path, serial++);
        const int descriptor = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        // A name already taken, perhaps by a leftover of an earlier process with the same id,
        // moves on to the next serial. Any other error returns at once, since a new name would not
        // cure it.
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

bool IsTemporarySiblingName(const std::string& entryName, const std::string& path) {
    const std::string prefix = PrefixOf(path);
    // The strict tail check keeps targets with similar names apart: for the target "a",
    // ".a.b.1-2.tmp" has the tail "b.1-2.tmp" and is refused.
    return entryName.size() > prefix.size() && entryName.compare(0, prefix.size(), prefix) == 0 &&
           IsTemporaryTail(entryName.substr(prefix.size()));
}

bool IsAnyTemporarySiblingName(const std::string& entryName) {
    return !TemporarySiblingTarget(entryName).empty();
}

std::string TemporarySiblingTarget(const std::string& entryName) {
    // ".<name>." and the tail, with a name of at least one character.
    if (entryName.size() < 3 || entryName[0] != '.')
        return {};
    // The target's name may hold dots itself, so each one is tried. In ".notes.txt.4711-3.tmp" the
    // dot at 6 leaves "txt.4711-3.tmp", which fails; the dot at 10 leaves a valid tail, and the 9
    // characters before it give "notes.txt".
    for (std::size_t dot = entryName.find('.', 2); dot != std::string::npos; dot = entryName.find('.', dot + 1))
        if (IsTemporaryTail(entryName.substr(dot + 1)))
            return entryName.substr(1, dot - 1);
    return {};
}

std::vector<std::string> RemoveTemporarySiblings(const std::string& path) {
    // Depth 0 keeps the removal to the target's own folder, so the test can ignore the folder it
    // is given.
    return RemoveLeftoversBelow(FolderOf(path), 0, [&path](const std::string&, const std::string& name) {
        return IsTemporarySiblingName(name, path);
    });
}

std::vector<std::string> RemoveLeftoversBelow(const std::string& folder, int depth,
                                              const LeftoverTest& isLeftover) {
    std::vector<std::string> files;
    std::vector<std::string> folders;
    // The listing is complete before the first unlink, so removals do not disturb the directory
    // being read.
    ListFolder(folder, files, folders);
    std::vector<std::string> removed;
    for (const std::string& name : files) {
        const std::string candidate = folder + "/" + name;
        if (isLeftover(folder, name) && RemoveRegularFile(candidate))
            removed.push_back(candidate);
    }
    if (depth <= 0)
        return removed;
    // Each level passes on one less: depth 1 reaches the direct sub-folders and stops there.
    for (const std::string& below : folders) {
        const std::vector<std::string> more = RemoveLeftoversBelow(below, depth - 1, isLeftover);
        removed.insert(removed.end(), more.begin(), more.end());
    }
    return removed;
}

} // namespace Vantrel::Platform
