#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace Vantrel::Platform {

// Starts `arguments[0]` (a path, or a name looked up in PATH when `searchPath` is set) with the
// arguments, never through a shell. The child inherits no descriptor above standard error. Answers
// the child's process id, or -1 with the reason (an errno value) in `error` when it is given.
pid_t SpawnProgram(const std::vector<std::string>& arguments, bool searchPath, int* error = nullptr);

// Collects the listed children that have ended and drops them from the list, so none is left a zombie.
void ReapFinishedChildren(std::vector<pid_t>& children);

} // namespace Vantrel::Platform
