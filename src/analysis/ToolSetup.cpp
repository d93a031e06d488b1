/*
 * Prepares new tool coefficients for the current test and puts them into its data step. The entry
 * points for adding a coefficient and for preparing annotations each go through a replaceable
 * handler pointer: adding falls back to the local routine, preparing to nothing. The local routine
 * settles the label first, then lists the result, then computes it on the selected run.
 */
#include "ToolSetup.h"

#include "AnnotationEditingSeams.h"
#include "CoefficientDisplayUnits.h"
#include "KvRun.h"
#include "KvTest.h"
#include "KvTestStep.h"
#include "ZendalDataNumber4.h"
#include "ZendalSeamRegistry.h"

#include <algorithm>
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
    // A reference, not a copy: the push below has to land in the data step's own list.
    std::vector<KvCoefficientPtr>& results = *dataStep->dataCoefficients();
    // Without phrase files, or where a label's phrase reads as its id's, two results of a kind would
    // otherwise share one default label.
    coefficient->setLabel(UniqueResultLabel(results, coefficient.get(), coefficient->label(), {}));
    results.push_back(coefficient);
    // The result is already listed here, so without a selected run it stays in the data step
    // uncomputed.
    if (const KvRunPtr run = CurrentTestSelectedRun())
        coefficient->computeResult(run->runId(), std::as_const(*run).samples());
}

} // namespace


std::wstring UniqueResultLabel(const std::vector<KvCoefficientPtr>& results, const KvCoefficient* self,
                               const std::wstring& proposed, const std::wstring& previous) {
    if (proposed == previous)
        return proposed;
    // `self` is passed over so that a result already in the list does not clash with its own
    // label.
    const auto used = [&results, self](const std::wstring& label) {
        return std::any_of(results.begin(), results.end(), [self, &label](const KvCoefficientPtr& other) {
            return other && other.get() != self && other->label() == label;
        });
    };
    std::wstring candidate = proposed;
    // The number is put on the proposal, not on the last candidate: with "Peak" and "Peak2" taken,
    // the result is "Peak3", not "Peak23". The loop ends because a finite list can use up only so
    // many suffixes.
    for (std::int32_t suffix = 2; used(candidate); ++suffix)
        candidate = proposed + std::to_wstring(suffix);
    return candidate;
}

std::wstring FirstStepNumberText() {
    return ZendalDataNumber4(1).toWideString();
}

std::int32_t CurrentTestStepCount() {
    return gKvTestPtr ? gKvTestPtr->stepCount() : 0;
}

std::wstring LastStepNumberText() {
    return ZendalDataNumber4(CurrentTestStepCount()).toWideString();
}

// Without a test there is nothing to protect, so editing counts as allowed; the short circuit also
// keeps the edit check from running then.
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

namespace {

const ZendalSeamRegistry::Declaration
    kInstallAddCoefficientToDataStepSeam("InstallAddCoefficientToDataStep",
                                         [] { return gAddToDataStep != nullptr; });

} // namespace

void InstallAddCoefficientToDataStep(AddCoefficientToDataStepHandler handler, std::source_location where) {
    gAddToDataStep = handler;
    kInstallAddCoefficientToDataStepSeam.recordInstall(where);
}

void AddCoefficientToDataStep(const KvCoefficientPtr& coefficient) {
    (gAddToDataStep ? gAddToDataStep : AddToDataStepAndCompute)(coefficient);
}

namespace {

const ZendalSeamRegistry::Declaration
    kInstallPrepareAnnotationsForDrawingSeam("InstallPrepareAnnotationsForDrawing",
                                             [] { return gPrepareAnnotations != nullptr; });

} // namespace

void InstallPrepareAnnotationsForDrawing(PrepareAnnotationsHandler handler, std::source_location where) {
    gPrepareAnnotations = handler;
    kInstallPrepareAnnotationsForDrawingSeam.recordInstall(where);
}

void PrepareAnnotationsForDrawing() {
    if (gPrepareAnnotations)
        gPrepareAnnotations();
}
