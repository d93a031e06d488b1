#include "ShellControllerCommands.h"

#include "ZendalInstanceSeam.h"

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

void ShellControllerCommands::install(ShellControllerCommands* commands) {
    gInstalled = commands;
}
