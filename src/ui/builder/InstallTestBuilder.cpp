#include "InstallTestBuilder.h"

#include "AnnotationEditingSeams.h"
#include "EditedCoefficient.h"
#include "EditingHelpers.h"
#include "ToolSetup.h"

void InstallTestBuilder() {
    InstallAddCoefficientToDataStep(AddCoefficientToDataStepOnSelectedRun);
    InstallIsTestEditingActive(TestEditingIsActive);
    InstallEditedCoefficient([] { return gEditedCoefficient; });
}
