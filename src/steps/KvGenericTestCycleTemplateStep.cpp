/*
 * Defines the cycle template for GenericTemplateStep, whose editor rows depend on two choices the
 * user makes. The table holds the coefficients for every alternative, while the layout reads the
 * current choices on each call and names only the matching ones. The number of rows stays the
 * same, ten settings and three limits, whichever way the choices fall.
 */
#include "KvGenericTestCycleTemplateStep.h"

#include "KvBreakPercentCoefficient.h"
#include "KvCollectDataCoefficient.h"
#include "KvCountCoefficient.h"
#include "KvCycleLimitCoefficient.h"
#include "KvCycleMethodCoefficient.h"
#include "KvDistanceLimitCoefficient.h"
#include "KvDurationCoefficient.h"
#include "KvDwell1Coefficient.h"
#include "KvDwell2Coefficient.h"
#include "KvLoadLimitCoefficient.h"
#include "KvMinBreakCoefficient.h"
#include "KvSpeed1Coefficient.h"
#include "KvSpeed2Coefficient.h"
#include "KvSpeedCoefficient.h"
#include "KvTargetDistance1Coefficient.h"
#include "KvTargetDistance2Coefficient.h"
#include "KvTargetLoad1Coefficient.h"
#include "KvTargetLoad2Coefficient.h"
#include "KvTensionOrCompressionCoefficient.h"

namespace {

// Load and distance targets, count and duration are all present together, so changing a choice
// only changes which of them the layout names.
const StepCoefficientRow kCycleTemplateCoefficients[] = {
    Row<KvTensionOrCompressionCoefficient>(),
    Row<KvCycleMethodCoefficient>(),
    Row<KvCycleLimitCoefficient>(),
    Row<KvDurationCoefficient>(),
    Row<KvCountCoefficient>(),
    Row<KvSpeedCoefficient>(),
    Row<KvLoadLimitCoefficient>(),
    Row<KvDistanceLimitCoefficient>(),
    Row<KvTargetLoad1Coefficient>(),
    Row<KvTargetLoad2Coefficient>(),
    Row<KvTargetDistance1Coefficient>(),
    Row<KvTargetDistance2Coefficient>(),
    Row<KvDwell1Coefficient>(),
    Row<KvDwell2Coefficient>(),
    Row<KvSpeed1Coefficient>(),
    Row<KvSpeed2Coefficient>(),
    Row<KvBreakPercentCoefficient>(),
    Row<KvMinBreakCoefficient>(),
    Row<KvCollectDataCoefficient>(),
};

} // namespace

KvGenericTestCycleTemplateStep::KvGenericTestCycleTemplateStep()
    : GenericTemplateStep({L"KvGenericTestCycleTemplateStep", {L"CoefMinBreak", L"CoefSpeed"}, true},
                          kCycleTemplateCoefficients) {}

EditorLayout KvGenericTestCycleTemplateStep::layout() const {
    // Any value other than "LoadChoice" selects the distance rows.
    const bool byLoad = valueIs(L"CoefCycleLimit", L"LoadChoice");
    // With "LoadChoice" and "CountChoice" the rows are CoefCount, CoefTargetLoad1 and
    // CoefTargetLoad2, with CoefDistanceLimit as the limit. The limit is on the quantity that is
    // not the target.
    return Sections(
        {{{L"CoefTensionOrCompression"}},
         {{L"CoefCycleLimit"}},
         {{L"CoefCycleMethod"}},
         {{valueIs(L"CoefCycleMethod", L"CountChoice") ? L"CoefCount" : L"CoefDuration"}},
         {{byLoad ? L"CoefTargetLoad1" : L"CoefTargetDistance1"}},
         {{L"CoefDwell1"}},
         {{L"CoefSpeed1"}},
         {{byLoad ? L"CoefTargetLoad2" : L"CoefTargetDistance2"}},
         {{L"CoefDwell2"}},
         {{L"CoefSpeed2"}}},
        {{{byLoad ? L"CoefDistanceLimit" : L"CoefLoadLimit"}}, {{L"CoefMinBreak"}}, {{L"CoefBreakPercent"}}});
}
