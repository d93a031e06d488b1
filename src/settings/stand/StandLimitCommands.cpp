#include "StandLimitCommands.h"

#include "ControllerCommandSink.h"
#include "LoadsManager.h"
#include "MotionManager.h"

#include <optional>

namespace {

bool SendLimit(std::int32_t code, const std::optional<double>& limit) {
    if (!limit)
        return false;
    ControllerCommandSink::current().send(code, ControllerCommandSink::commandFloat(*limit));
    return true;
}

} // namespace

bool SendMaxLoadAllowed() {
    return SendLimit(kSetMaxLoadCellPercentCommand, LoadsManager::instance().maxLoadAllowed());
}

bool SendMaxVelocity() {
    return SendLimit(kSetJoystickSpeedCommand, MotionManager::instance().maxVelocity());
}
