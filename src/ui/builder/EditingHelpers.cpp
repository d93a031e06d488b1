/*
 * Holds the coefficient under definition as one shared global, beside helpers that find a
 * coefficient by tool name, add one to the data step and compute it, and tell whether a test is
 * being edited. The current test and selected run are looked up anew on each call.
 */
#include "EditingHelpers.h"

#include "Coordinator.h"
#include "FormulaSuperCoefficient.h"
#include "GraphAnnotations.h"
#include "GraphToolState.h"
#include "KvDataStep.h"
#include "KvTest.h"
#include "RunViewsAccess.h"
#include "WideTextFormat.h"

#include <utility>

KvCoefficientPtr gEditedCoefficient;

KvCoefficientPtr FindToolCoefficient(KvDataStep& dataStep, const std::wstring& toolName, int n) {
    const KvTestStep::CoefficientList* const coefficients = dataStep.dataCoefficients();
    if (!coefficients || n < 0)
        return {};
    int seen = 0;
    // The && chain raises the count only on a matching name: for tools A, B, A and n = 1, the
    // first A makes seen 1, B is passed over and the second A is returned.
    for (const KvCoefficientPtr& coefficient : *coefficients)
        if (coefficient && coefficient->toolName() == toolName && seen++ == n)
            return coefficient;
    return {};
}

std::wstring FormatDouble(double x) {
    return FormatWideText(L"%f", x);
}

void AddCoefficientToDataStepOnSelectedRun(const KvCoefficientPtr& coefficient) {
    if (!gKvTestPtr || !coefficient)
        return;
    auto* const dataStep = dynamic_cast<KvDataStep*>(gKvTestPtr->findDataStep());
    if (!dataStep)
        return;
    // Adding comes before the run checks, so without a run the coefficient still joins the step
    // and is merely not computed here.
    dataStep->addResultCoefficient(coefficient, false);
    if (gKvTestPtr->runs().empty())
        return;
    const KvRunPtr run = RunViewsAccess::current().selectedRun();
    if (!run)
        return;
    for (int pass = 0; pass < 2; ++pass)
        coefficient->computeResult(run->runId(), std::as_const(*run).samples());
}

bool TestEditingIsActive() {
    const Coordinator& coordinator = Coordinator::instance();
    // The count is checked before index 0 is read, and only that first tool coefficient decides.
    if (coordinator.view().text() == L"Zodi-CoefDefinition" && gEditedCoefficient &&
        gEditedCoefficient->toolCoefficientCount() > 0 &&
        dynamic_cast<FormulaSuperCoefficient*>(gEditedCoefficient->toolCoefficientAt(0).get()))
        return true;
    // An armed two-position graph tool (Delta, Work, two-point Slope) is an edit in progress too.
    if (IsTwoPositionToolKind(GraphToolState::current().graphToolKind()))
        return true;
    return coordinator.inTestsStepsMode();
}
