#include "InstallTestBuilder.h"

#include "AnnotationEditingSeams.h"
#include "CoordinatorHost.h"
#include "EditedCoefficient.h"
#include "EditingHelpers.h"
#include "TestTemplates.h"
#include "ToolSetup.h"

void InstallTestBuilder() {
    InstallAddCoefficientToDataStep(AddCoefficientToDataStepOnSelectedRun);
    InstallIsTestEditingActive(TestEditingIsActive);
    InstallEditedCoefficient([] { return gEditedCoefficient; });
    CoordinatorHost::setTemplateTestBuilder(BuildTemplateTestForCommand);
}
