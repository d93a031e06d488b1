/*
 * Ties stored type names to the functions that construct those steps, so that the engine's step
 * factory can make a step from its name. The table is built once, and InstallStepMakers walks it
 * and hands each name and maker to RegisterStepMaker; no step is constructed on the way. Rows go
 * through MakeDefaultStep, which calls the constructor without arguments, except the two spring
 * templates, which go through MakeHeightStep. A new step class needs its include and one row here.
 * The name and the template argument are written separately, so the compiler does not notice when
 * they disagree.
 */
#include "StepMakers.h"

#include "KvAskStep.h"
#include "KvCalcStep.h"
#include "KvClearRunsStep.h"
#include "KvCommentStep.h"
#include "KvCycleForDurationStep.h"
#include "KvCycleForNumberStep.h"
#include "KvCycleWhileTrueStep.h"
#include "KvDataStep.h"
#include "KvElseStep.h"
#include "KvEndTestStep.h"
#include "KvExportStep.h"
#include "KvGenericTestBreakTemplateStep.h"
#include "KvGenericTestCycleTemplateStep.h"
#include "KvGenericTestDistanceTemplateStep.h"
#include "KvGenericTestLoadTemplateStep.h"
#include "KvGenericTestSpringTemplateStep.h"
#include "KvHoldDistanceStep.h"
#include "KvHoldIODistanceStep.h"
#include "KvHoldIOLoadStep.h"
#include "KvHoldLoadStep.h"
#include "KvIfStep.h"
#include "KvLoopTestStep.h"
#include "KvOutputStep.h"
#include "KvPauseStep.h"
#include "KvPostTestStep.h"
#include "KvPreTestBreakTemplateStep.h"
#include "KvPreTestCycleTemplateStep.h"
#include "KvPreTestDistanceTemplateStep.h"
#include "KvPreTestLoadTemplateStep.h"
#include "KvPreTestSpringStep.h"
#include "KvPreTestSpringTemplateStep.h"
#include "KvPreTestStep.h"
#include "KvPresetStep.h"
#include "KvPullToBreakLoadRateStep.h"
#include "KvPullToBreakStep.h"
#include "KvPullToDistanceStep.h"
#include "KvPullToIOStep.h"
#include "KvPullToLoadAtRateStep.h"
#include "KvPullToLoadStep.h"
#include "KvPushToBreakStep.h"
#include "KvPushToBurstLoadRateStep.h"
#include "KvPushToDistanceStep.h"
#include "KvPushToHomeStep.h"
#include "KvPushToIOStep.h"
#include "KvPushToLoadAtRateStep.h"
#include "KvPushToLoadStep.h"
#include "KvSampleStep.h"
#include "KvTellStep.h"

namespace {

// A stored spring template step is read into one built for heights; the stored phrases replace them.
template <class Step> KvTestStepPtr MakeHeightStep() {
    // The true goes to the step's constructor, so a class used here must have one that accepts it.
    // Both makers take no arguments and return a KvTestStepPtr, which lets them share one table.
    return MakeCounted<Step>(true);
}

} // namespace

// The reference stays valid until the program's static objects are destroyed, and later calls
// return the same vector, so callers need not copy it.
const std::vector<StepMakerRow>& StepMakerTable() {
    // Built on the first call. The names are string literals that the rows only point to. They are
    // the stored types, so renaming a class should change the template argument but leave the
    // string alone: with the string changed, steps stored under the old name would find no maker
    // from this table.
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
        {L"KvPullToLoadAtRateStep", MakeDefaultStep<KvPullToLoadAtRateStep>},
        {L"KvPushToLoadAtRateStep", MakeDefaultStep<KvPushToLoadAtRateStep>},
        {L"KvPullToBreakLoadRateStep", MakeDefaultStep<KvPullToBreakLoadRateStep>},
        {L"KvPushToBurstLoadRateStep", MakeDefaultStep<KvPushToBurstLoadRateStep>},
        {L"KvHoldDistanceStep", MakeDefaultStep<KvHoldDistanceStep>},
        {L"KvHoldLoadStep", MakeDefaultStep<KvHoldLoadStep>},
        {L"KvHoldIODistanceStep", MakeDefaultStep<KvHoldIODistanceStep>},
        {L"KvHoldIOLoadStep", MakeDefaultStep<KvHoldIOLoadStep>},
        {L"KvPresetStep", MakeDefaultStep<KvPresetStep>},
        {L"KvOutputStep", MakeDefaultStep<KvOutputStep>},

        // Flow-control steps.
        {L"KvIfStep", MakeDefaultStep<KvIfStep>},
        {L"KvElseStep", MakeDefaultStep<KvElseStep>},
        {L"KvEndTestStep", MakeDefaultStep<KvEndTestStep>},
        {L"KvCycleForNumberStep", MakeDefaultStep<KvCycleForNumberStep>},
        {L"KvCycleForDurationStep", MakeDefaultStep<KvCycleForDurationStep>},
        {L"KvLoopTestStep", MakeDefaultStep<KvLoopTestStep>},
        {L"KvCycleWhileTrueStep", MakeDefaultStep<KvCycleWhileTrueStep>},
        {L"KvCalcStep", MakeDefaultStep<KvCalcStep>},
        {L"KvClearRunsStep", MakeDefaultStep<KvClearRunsStep>},

        // Operator steps.
        {L"KvAskStep", MakeDefaultStep<KvAskStep>},
        {L"KvCommentStep", MakeDefaultStep<KvCommentStep>},
        {L"KvPauseStep", MakeDefaultStep<KvPauseStep>},
        {L"KvSampleStep", MakeDefaultStep<KvSampleStep>},
        {L"KvTellStep", MakeDefaultStep<KvTellStep>},

        // Template steps.
        {L"KvPreTestSpringStep", MakeDefaultStep<KvPreTestSpringStep>},
        {L"KvPreTestBreakTemplateStep", MakeDefaultStep<KvPreTestBreakTemplateStep>},
        {L"KvPreTestCycleTemplateStep", MakeDefaultStep<KvPreTestCycleTemplateStep>},
        {L"KvPreTestDistanceTemplateStep", MakeDefaultStep<KvPreTestDistanceTemplateStep>},
        {L"KvPreTestLoadTemplateStep", MakeDefaultStep<KvPreTestLoadTemplateStep>},
        {L"KvPreTestSpringTemplateStep", MakeHeightStep<KvPreTestSpringTemplateStep>},
        {L"KvGenericTestBreakTemplateStep", MakeDefaultStep<KvGenericTestBreakTemplateStep>},
        {L"KvGenericTestCycleTemplateStep", MakeDefaultStep<KvGenericTestCycleTemplateStep>},
        {L"KvGenericTestDistanceTemplateStep", MakeDefaultStep<KvGenericTestDistanceTemplateStep>},
        {L"KvGenericTestLoadTemplateStep", MakeDefaultStep<KvGenericTestLoadTemplateStep>},
        {L"KvGenericTestSpringTemplateStep", MakeHeightStep<KvGenericTestSpringTemplateStep>},
    };
    return table;
}

// The rows reach the factory only through this call, not through static initialisers, so it has to
// run before a step of these types is made by name.
void InstallStepMakers() {
    // The type names in the table are all different, so the order of the rows does not decide
    // which maker a name gets; the grouping is for the reader.
    for (const StepMakerRow& row : StepMakerTable())
        RegisterStepMaker(row.typeName, row.maker);
}
