#include "TestControlCommands.h"

#include "ControllerCommandCodes.h"
#include "ControllerCommandSink.h"
#include "KvTest.h"
#include "TestDesktopServices.h"

#include <utility>

namespace {

std::function<void()>& InstalledRetract() {
    static std::function<void()> retract;
    return retract;
}

} // namespace

void ResumeTestByStep() {
    ClearTestPausedByStep();
    if (gKvTestPtr)
        gKvTestPtr->discardLastRun();
}

void RemoveExtensometerCommand() {
    ControllerCommandSink::current().send(cControllerCommand_setRemoveExtensometer, 0, 0, 0);
}

void InstallHeightModeRetract(std::function<void()> retract) {
    InstalledRetract() = std::move(retract);
}

void RetractToStartOfHeightModeMove() {
    if (InstalledRetract())
        InstalledRetract()();
}
