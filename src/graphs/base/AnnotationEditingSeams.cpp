/*
 * Keeps the shared drag phase and two replaceable function pointers for questions about test
 * editing. Each query looks at its pointer when called, so installing or removing an answer takes
 * effect at the next query.
 */
#include "AnnotationEditingSeams.h"

#include "ZendalSeamRegistry.h"

std::int32_t AnnotationDragPhase = 0;

namespace {
TestEditingActiveQuestion gEditingActive = nullptr;
TestEditAllowedCheck gEditAllowed = nullptr;
const ZendalSeamRegistry::Declaration kInstallIsTestEditingActiveSeam("InstallIsTestEditingActive", [] {
    return gEditingActive != nullptr;
});

const ZendalSeamRegistry::Declaration kInstallCheckTestEditAllowedSeam("InstallCheckTestEditAllowed", [] {
    return gEditAllowed != nullptr;
});

} // namespace

void InstallIsTestEditingActive(TestEditingActiveQuestion question, std::source_location where) {
    gEditingActive = question;
    kInstallIsTestEditingActiveSeam.recordInstall(where);
}

bool IsTestEditingActive() {
    return gEditingActive ? gEditingActive() : false;
}

void InstallCheckTestEditAllowed(TestEditAllowedCheck check, std::source_location where) {
    gEditAllowed = check;
    kInstallCheckTestEditAllowedSeam.recordInstall(where);
}

bool CurrentTestEditAllowed() {
    // The current test is passed on even when it is null, so an installed check has to cope with
    // that.
    return gEditAllowed ? gEditAllowed(gKvTestPtr, false) : true;
}
