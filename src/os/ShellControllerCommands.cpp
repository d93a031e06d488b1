/*
 * Routes the shell's controller commands to whichever sender is in place. The base class doubles
 * as the fallback, its two commands being empty, so callers of current() always get an object and
 * need no null test. The choice is made anew on each call.
 */
#include "ShellControllerCommands.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {
// Borrowed from the installer; null selects the fallback in current().
ShellControllerCommands* gInstalledShellControllerCommands = nullptr;
}

ShellControllerCommands::~ShellControllerCommands() = default;

void ShellControllerCommands::sendHeartbeat() {}

void ShellControllerCommands::releaseElevatorButton() {}

ShellControllerCommands& ShellControllerCommands::current() {
    if (ShellControllerCommands* const fake = ZendalInstanceSeam<ShellControllerCommands>::override())
        return *fake;
    if (gInstalledShellControllerCommands)
        return *gInstalledShellControllerCommands;
    // Built on first use and kept for the rest of the process, so the returned reference stays
    // valid.
    static ShellControllerCommands nothing;
    return nothing;
}

namespace {

const ZendalSeamRegistry::Declaration kShellControllerCommandsSeam("ShellControllerCommands", [] {
    return gInstalledShellControllerCommands != nullptr;
});

} // namespace

void ShellControllerCommands::install(ShellControllerCommands* commands, std::source_location where) {
    gInstalledShellControllerCommands = commands;
    kShellControllerCommandsSeam.recordInstall(where);
}
