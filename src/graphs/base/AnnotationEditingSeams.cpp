#include "AnnotationEditingSeams.h"

std::int32_t AnnotationDragPhase = 0;

namespace {
TestEditingActiveQuestion gEditingActive = nullptr;
TestEditAllowedCheck gEditAllowed = nullptr;
} // namespace

void InstallIsTestEditingActive(TestEditingActiveQuestion question) {
    gEditingActive = question;
}

bool IsTestEditingActive() {
    return gEditingActive ? gEditingActive() : false;
}

void InstallCheckTestEditAllowed(TestEditAllowedCheck check) {
    gEditAllowed = check;
}

bool CurrentTestEditAllowed() {
    return gEditAllowed ? gEditAllowed(gKvTestPtr, false) : true;
}
