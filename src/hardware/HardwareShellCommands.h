#pragma once

#include "ShellControllerCommands.h"

// The shell's heartbeat (1032) and elevator-button release (1031, all arguments 0) through the
// controller command sender.
class HardwareShellCommands : public ShellControllerCommands {
public:
    void sendHeartbeat() override;
    void releaseElevatorButton() override;
};
