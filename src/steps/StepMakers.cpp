#include "StepMakers.h"

#include "KvDataStep.h"
#include "KvExportStep.h"
#include "KvPostTestStep.h"
#include "KvPreTestStep.h"

const std::vector<StepMakerRow>& StepMakerTable() {
    static const std::vector<StepMakerRow> table = {
        // Motion steps.

        // Pre-test, data, post-test and export steps.
        {L"KvDataStep", &MakeDefaultStep<KvDataStep>},
        {L"KvExportStep", &MakeDefaultStep<KvExportStep>},
        {L"KvPostTestStep", &MakeDefaultStep<KvPostTestStep>},
        {L"KvPreTestStep", &MakeDefaultStep<KvPreTestStep>},

        // Rate, hold, preset and output steps.

        // Flow-control steps.

        // Operator steps.

        // Template steps.
    };
    return table;
}

void InstallStepMakers() {
    for (const StepMakerRow& row : StepMakerTable())
        RegisterStepMaker(row.typeName, row.maker);
}
