#include "ToolSetup.h"

#include "AnnotationEditingSeams.h"
#include "CoefficientDisplayUnits.h"
#include "KvRun.h"
#include "KvTest.h"
#include "KvTestStep.h"
#include "ZendalDataNumber4.h"

#include <utility>


namespace {

AddCoefficientToDataStepHandler gAddToDataStep = nullptr;
PrepareAnnotationsHandler gPrepareAnnotations = nullptr;

void AddToDataStepAndCompute(const KvCoefficientPtr& coefficient) {
    if (!gKvTestPtr || !coefficient)
        return;
    KvTestStep* const dataStep = gKvTestPtr->findDataStep();
    if (!dataStep || !dataStep->dataCoefficients())
        return;
    dataStep->dataCoefficients()->push_back(coefficient);
    if (const KvRunPtr run = CurrentTestSelectedRun())
        coefficient->computeResult(run->runId(), std::as_const(*run).samples());
}

} // namespace


std::wstring FirstStepNumberText() {
    return ZendalDataNumber4(1).toWideString();
}

std::int32_t CurrentTestStepCount() {
    return gKvTestPtr ? gKvTestPtr->stepCount() : 0;
}

std::wstring LastStepNumberText() {
    return ZendalDataNumber4(CurrentTestStepCount()).toWideString();
}

bool CanEditCurrentTest() {
    return !gKvTestPtr || CurrentTestEditAllowed();
}

std::int32_t LoadInputAxisKind() {
    return CurrentTestHasSampleGeometry() ? 4 : 1;
}

std::int32_t DistanceInputAxisKind() {
    return CurrentTestHasSampleGeometry() ? 5 : 2;
}

std::int32_t TimeInputAxisKind() {
    return 3;
}

void InstallAddCoefficientToDataStep(AddCoefficientToDataStepHandler handler) {
    gAddToDataStep = handler;
}

void AddCoefficientToDataStep(const KvCoefficientPtr& coefficient) {
    (gAddToDataStep ? gAddToDataStep : AddToDataStepAndCompute)(coefficient);
}

void InstallPrepareAnnotationsForDrawing(PrepareAnnotationsHandler handler) {
    gPrepareAnnotations = handler;
}

void PrepareAnnotationsForDrawing() {
    if (gPrepareAnnotations)
        gPrepareAnnotations();
}
