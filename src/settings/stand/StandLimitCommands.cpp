/*
 * Reads a limit from its settings catalogue and sends it through one shared function, which holds
 * the rule for an absent limit.
 */
#include "StandLimitCommands.h"

#include "ControllerCommandSink.h"
#include "LoadsManager.h"
#include "MotionManager.h"

bool SendStandLimit(std::int32_t code, const std::optional<double>& limit) {
    if (!limit)
        return false;
    ControllerCommandSink::current().send(code, ControllerCommandSink::commandFloat(*limit));
    return true;
}

bool SendMaxLoadAllowed() {
    return SendStandLimit(kSetMaxLoadCellPercentCommand, LoadsManager::instance().maxLoadAllowed());
}

bool SendMaxVelocity() {
    // The plain double becomes a filled optional, so this call never takes the refused path.
    return SendStandLimit(kSetJoystickSpeedCommand, MotionManager::instance().maxVelocity());
}
