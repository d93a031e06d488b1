#pragma once

#include <string>

// Where a file written whole through a temporary file and a rename goes. A symbolic link is followed to
// the file it names, so the link stays a link and its target takes the new content. A target that an
// open for writing would not accept (a file made read-only, a folder) is refused, so its old version
// stays: the permission bits are not passed over even by a process that may write anything.
namespace Vantrel::Platform {

struct SaveTarget {
    // The file that the rename replaces: the path itself, or the end of its chain of links.
    std::string path;
    // 0, or the error number of the refusal (EACCES, EISDIR, ELOOP).
    int refusal = 0;
};

SaveTarget ResolveSaveTarget(const std::string& path);

} // namespace Vantrel::Platform
