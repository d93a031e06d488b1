#include "ShellControllerCommands.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {
ShellControllerCommands* gInstalled = nullptr;
}

ShellControllerCommands::~ShellControllerCommands() = default;

void ShellControllerCommands::sendHeartbeat() {}

void ShellControllerCommands::releaseElevatorButton() {}

ShellControllerCommands& ShellControllerCommands::current() {
    if (ShellControllerCommands* const fake = ZendalInstanceSeam<ShellControllerCommands>::override())
        return *fake;
    if (gInstalled)
        return *gInstalled;
    static ShellControllerCommands nothing;
    return nothing;
}

namespace {

const ZendalSeamRegistry::Declaration kSeam("ShellControllerCommands", [] { return gInstalled != nullptr; });

} // namespace

void ShellControllerCommands::install(ShellControllerCommands* commands, std::source_location where) {
    gInstalled = commands;
    kSeam.recordInstall(where);
}
