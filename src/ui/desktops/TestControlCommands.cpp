/*
 * Sets and clears the paused-by-step state together with the run saved for it, sends one
 * controller command, and calls a retract function that another part installs.
 */
#include "TestControlCommands.h"

#include "ControllerCommandCodes.h"
#include "ControllerCommandSink.h"
#include "Coordinator.h"
#include "KvTest.h"
#include "MainScreenTestServices.h"
#include "ZendalSeamRegistry.h"

#include <utility>

namespace {

// A function-local static is made at first use, so it is ready even if another file's start-up
// code installs first.
std::function<void()>& InstalledRetract() {
    static std::function<void()> retract;
    return retract;
}

} // namespace

void PauseTestByStep() {
    MainScreenTestServices::instance().setTestPausedByStep();
    gKvTestPtr->saveRunAtPause();
    Coordinator::instance().refreshDesktopParts(0);
}

void ResumeTestByStep() {
    // The flag must be read before it is cleared, or the saved run would never be discarded.
    const bool held = IsTestPausedByStep();
    ClearTestPausedByStep();
    if (held && gKvTestPtr)
        gKvTestPtr->discardLastRun();
}

void RemoveExtensometerCommand() {
    ControllerCommandSink::current().send(cControllerCommand_setRemoveExtensometer, 0, 0, 0);
}

namespace {

const ZendalSeamRegistry::Declaration kInstallHeightModeRetractSeam("InstallHeightModeRetract", [] {
    return InstalledRetract() != nullptr;
});

} // namespace

void InstallHeightModeRetract(std::function<void()> retract, std::source_location where) {
    InstalledRetract() = std::move(retract);
    kInstallHeightModeRetractSeam.recordInstall(where);
}

void RetractToStartOfHeightModeMove() {
    // An empty function is skipped, since calling one would throw std::bad_function_call.
    if (InstalledRetract())
        InstalledRetract()();
}
