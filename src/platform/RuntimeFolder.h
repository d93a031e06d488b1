#pragma once

#include <string>

namespace Vantrel::Platform {

// The per-user folder for pipes, lock files and other rendezvous points: VANTREL_RUNTIME_DIR,
// else $XDG_RUNTIME_DIR/vantrel, else /tmp/vantrel-<uid>. Created with mode 0700 on first use;
// a folder that exists but is owned by another user or open to others is refused.
// Throws std::runtime_error when it cannot be made safe.
std::string RuntimeFolder();

// RuntimeFolder() + "/" + sub, with the sub-folder created (mode 0700) when missing.
std::string RuntimeSubfolder(const std::string& sub);

// Whether a lock or event name may name a file of the runtime folder: letters, digits, '_', '-' and '.',
// but not "." or "..".
bool IsSafeName(const std::string& name);

// Creates every missing folder of the path with the given mode; true when the path is a folder afterwards.
bool MakeFolders(const std::string& path, unsigned mode);

} // namespace Vantrel::Platform
