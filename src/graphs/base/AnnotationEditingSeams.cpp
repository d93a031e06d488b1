#include "AnnotationEditingSeams.h"

#include "ZendalSeamRegistry.h"

std::int32_t AnnotationDragPhase = 0;

namespace {
TestEditingActiveQuestion gEditingActive = nullptr;
TestEditAllowedCheck gEditAllowed = nullptr;
} // namespace

namespace {

const ZendalSeamRegistry::Declaration kInstallIsTestEditingActiveSeam("InstallIsTestEditingActive", [] {
    return gEditingActive != nullptr;
});

} // namespace

void InstallIsTestEditingActive(TestEditingActiveQuestion question, std::source_location where) {
    gEditingActive = question;
    kInstallIsTestEditingActiveSeam.recordInstall(gEditingActive != nullptr, where);
}

bool IsTestEditingActive() {
    return gEditingActive ? gEditingActive() : false;
}

namespace {

const ZendalSeamRegistry::Declaration kInstallCheckTestEditAllowedSeam("InstallCheckTestEditAllowed", [] {
    return gEditAllowed != nullptr;
});

} // namespace

void InstallCheckTestEditAllowed(TestEditAllowedCheck check, std::source_location where) {
    gEditAllowed = check;
    kInstallCheckTestEditAllowedSeam.recordInstall(gEditAllowed != nullptr, where);
}

bool CurrentTestEditAllowed() {
    return gEditAllowed ? gEditAllowed(gKvTestPtr, false) : true;
}
