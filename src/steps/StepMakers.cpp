#include "StepMakers.h"

#include "KvAskStep.h"
#include "KvCommentStep.h"
#include "KvDataStep.h"
#include "KvExportStep.h"
#include "KvPauseStep.h"
#include "KvPostTestStep.h"
#include "KvPreTestStep.h"
#include "KvPullToBreakStep.h"
#include "KvPullToDistanceStep.h"
#include "KvPullToIOStep.h"
#include "KvPullToLoadStep.h"
#include "KvPushToBreakStep.h"
#include "KvPushToDistanceStep.h"
#include "KvPushToHomeStep.h"
#include "KvPushToIOStep.h"
#include "KvPushToLoadStep.h"
#include "KvSampleStep.h"
#include "KvTellStep.h"

const std::vector<StepMakerRow>& StepMakerTable() {
    static const std::vector<StepMakerRow> table = {
        // Motion steps.
        {L"KvPullToLoadStep", MakeDefaultStep<KvPullToLoadStep>},
        {L"KvPushToLoadStep", MakeDefaultStep<KvPushToLoadStep>},
        {L"KvPullToDistanceStep", MakeDefaultStep<KvPullToDistanceStep>},
        {L"KvPushToDistanceStep", MakeDefaultStep<KvPushToDistanceStep>},
        {L"KvPullToBreakStep", MakeDefaultStep<KvPullToBreakStep>},
        {L"KvPushToBreakStep", MakeDefaultStep<KvPushToBreakStep>},
        {L"KvPullToIOStep", MakeDefaultStep<KvPullToIOStep>},
        {L"KvPushToIOStep", MakeDefaultStep<KvPushToIOStep>},
        {L"KvPushToHomeStep", MakeDefaultStep<KvPushToHomeStep>},

        // Pre-test, data, post-test and export steps.
        {L"KvDataStep", MakeDefaultStep<KvDataStep>},
        {L"KvExportStep", MakeDefaultStep<KvExportStep>},
        {L"KvPostTestStep", MakeDefaultStep<KvPostTestStep>},
        {L"KvPreTestStep", MakeDefaultStep<KvPreTestStep>},

        // Rate, hold, preset and output steps.

        // Flow-control steps.

        // Operator steps.
        {L"KvAskStep", MakeDefaultStep<KvAskStep>},
        {L"KvCommentStep", MakeDefaultStep<KvCommentStep>},
        {L"KvPauseStep", MakeDefaultStep<KvPauseStep>},
        {L"KvSampleStep", MakeDefaultStep<KvSampleStep>},
        {L"KvTellStep", MakeDefaultStep<KvTellStep>},

        // Template steps.
    };
    return table;
}

void InstallStepMakers() {
    for (const StepMakerRow& row : StepMakerTable())
        RegisterStepMaker(row.typeName, row.maker);
}
