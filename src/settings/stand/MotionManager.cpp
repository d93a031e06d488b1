#include "MotionManager.h"

#include "StandLimit.h"

MotionManager::MotionManager() {
    addRecord(new MotionSettings(L"MotionSettings"));
}

std::optional<double> MotionManager::maxVelocity() {
    return StandLimit::ofFirstRecord(*this, L"MaxVelocity", "MotionSettings");
}
