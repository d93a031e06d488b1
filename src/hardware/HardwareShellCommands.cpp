/*
 * Turns the shell's heartbeat and elevator-button release into controller commands, both sent as
 * step 0.
 */
#include "HardwareShellCommands.h"

#include "ControllerCommandCodes.h"
#include "ControllerCommandSender.h"

void HardwareShellCommands::sendHeartbeat() {
    SendControllerCommand(0, cControllerCommand_heartbeat);
}

void HardwareShellCommands::releaseElevatorButton() {
    SendControllerCommand(0, cControllerCommand_setElevatorButton, 0, 0, 0);
}
