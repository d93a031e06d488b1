#include "InstallTestBuilder.h"

#include "AnnotationEditingSeams.h"
#include "EditedCoefficient.h"
#include "EditingHelpers.h"
#include "GraphAnnotations.h"
#include "KvFormCoefficients.h"
#include "ToolSetup.h"

void InstallTestBuilder() {
    InstallAddCoefficientToDataStep(AddCoefficientToDataStepOnSelectedRun);
    InstallIsTestEditingActive(TestEditingIsActive);
    InstallEditedCoefficient([] { return gEditedCoefficient; });
    GraphAnnotations::installCoefficientPickerToolList([] { return KvFormCoefficients::pickerEntries(); });
}
