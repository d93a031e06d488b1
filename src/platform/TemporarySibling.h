#pragma once

#include <functional>
#include <string>
#include <vector>

// The temporary files through which a file written whole replaces its old version: hidden, beside the
// target, named ".<name>.<process id>-<serial>.tmp", so a save that was killed can be told apart from
// every other file and tidied up later.
namespace Vantrel::Platform {

std::string TemporarySiblingPath(const std::string& path, unsigned serial);
// Creates a new temporary file of `path` (open for writing, close-on-exec, with `mode` before the umask)
// and answers its descriptor and, in `temporaryPath`, its path; -1 when none could be made.
int CreateTemporarySibling(const std::string& path, unsigned mode, std::string& temporaryPath);
// True when the directory entry is one of the temporary files of `path`.
bool IsTemporarySiblingName(const std::string& entryName, const std::string& path);
// True when the directory entry is a temporary file of whatever target.
bool IsAnyTemporarySiblingName(const std::string& entryName);
// The name of the target whose temporary file the directory entry is; empty for any other entry.
std::string TemporarySiblingTarget(const std::string& entryName);
// Removes every regular file beside `path` that is one of its temporary files and answers their paths.
// Only for a moment when no other writer of `path` can be between its write and its rename.
std::vector<std::string> RemoveTemporarySiblings(const std::string& path);
// Removes every regular file that `isLeftover` accepts (given its folder and its name), in `folder` and
// in the folders below it down to `depth` levels (symbolic links are not followed), and answers their
// paths. Only for a moment when no writer of these folders can be between its write and its rename.
using LeftoverTest = std::function<bool(const std::string& folder, const std::string& name)>;
std::vector<std::string> RemoveLeftoversBelow(const std::string& folder, int depth,
                                              const LeftoverTest& isLeftover);

} // namespace Vantrel::Platform
