/*
 * Connects the test builder to the rest of the program by installing functions and lambdas in
 * slots that other parts call later. One of them, the maker of the definition page, works out on
 * each call which of two owners is asking and picks the matching constructor.
 */
#include "InstallTestBuilder.h"

#include "AnnotationEditingSeams.h"
#include "CoefficientDefinitionView.h"
#include "Coordinator.h"
#include "CoordinatorHost.h"
#include "DataStepEditorPages.h"
#include "EditedCoefficient.h"
#include "EditingHelpers.h"
#include "GraphAnnotations.h"
#include "KvDataStep.h"
#include "KvFormCoefficients.h"
#include "KvFormTestSteps.h"
#include "PanelLowerLeft.h"
#include "StepListHost.h"
#include "TestTemplates.h"
#include "ToolSetup.h"

namespace {

// The two owners share one slot: the data step's editor (in the tests' steps mode, or while the lower
// left shows no definition) always passes its selected coefficient; the lower-left panel passes what its
// definition context names, possibly nothing, and leaves the event's three texts in that context.
bool MadeForTheDataStepEditor(KvDataStep& step, const KvCoefficientPtr& coefficient) {
    const std::int32_t selected = step.selectedIndex();
    const KvTestStep::CoefficientList& list = *step.dataCoefficients();
    // The index is range-checked before the cast, since -1 would become a huge unsigned value. The
    // comparison is by pointer, so an equal but separate coefficient does not count as the
    // selected one.
    if (!coefficient || selected < 0 || selected >= static_cast<std::int32_t>(list.size()) ||
        list[static_cast<std::size_t>(selected)] != coefficient)
        return false;
    const Coordinator& coordinator = Coordinator::instance();
    // A matching selection does not settle it, because the panel's context may name that same
    // coefficient. Outside the steps mode, with a definition shown, the page is therefore built
    // from the panel's context.
    return coordinator.inTestsStepsMode() || !coordinator.isCoefficientDefinitionShown();
}

DataStepEditorPages::Page MakeCoefficientDefinitionView(std::int32_t x, std::int32_t y, std::int32_t width,
                                                        std::int32_t height, KvDataStep& step,
                                                        const KvCoefficientPtr& coefficient) {
    if (MadeForTheDataStepEditor(step, coefficient))
        return DataStepEditorPages::Page(new CoefficientDefinitionView(
            x, y, width, height, coefficient->label(), coefficient->toolName(), 0,
            step.coefficientViewName(), coefficient, step));
    // On this path the step and coefficient arguments are not used; the page gets its texts from
    // the context, so that has to be filled in before the page is made.
    const PanelLowerLeft::DefinitionContext& context = PanelLowerLeft::definitionContext();
    return DataStepEditorPages::Page(
        new CoefficientDefinitionView(x, y, width, height, context.name, context.idText, 0, context.label));
}

} // namespace

void InstallTestBuilder() {
    InstallAddCoefficientToDataStep(AddCoefficientToDataStepOnSelectedRun);
    InstallIsTestEditingActive(TestEditingIsActive);
    // The lambda reads the global when it is called, so a later change of the edited coefficient
    // is seen without installing again.
    InstallEditedCoefficient([] { return gEditedCoefficient; });
    GraphAnnotations::installCoefficientPickerToolList([] { return KvFormCoefficients::pickerEntries(); });
    DataStepEditorPages::slots().coefficientDefinitionView = MakeCoefficientDefinitionView;
    StepListHost::installLastListHeight(KvFormTestSteps::stepListHeight);
    CoordinatorHost::setTemplateTestBuilder(BuildTemplateTestForCommand);
    CoordinatorHost::registerPart(L"KvFormTestSteps", [](int width, int height) {
        return CoordinatorHost::Window(new KvFormTestSteps(0, 0, width, height));
    });
}
