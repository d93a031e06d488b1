/*
 * Defines the load template for GenericTemplateStep, with a coefficient table, key names and a
 * fixed layout. It mirrors the distance template with the roles swapped: load is the target and
 * distance is the limit.
 */
#include "KvGenericTestLoadTemplateStep.h"

#include "KvBreakAfterDropCoefficient.h"
#include "KvBreakPercentCoefficient.h"
#include "KvCollectDataCoefficient.h"
#include "KvDistanceLimitCoefficient.h"
#include "KvHoldDurationCoefficient.h"
#include "KvMinBreakCoefficient.h"
#include "KvSpeedCoefficient.h"
#include "KvTargetLoadCoefficient.h"
#include "KvTensionOrCompressionCoefficient.h"

namespace {

// The table carries a distance limit but no load limit, so the layout can't offer one. Break after
// drop and collect data are held without a row.
const StepCoefficientRow kLoadTemplateCoefficients[] = {
    Row<KvTensionOrCompressionCoefficient>(),
    Row<KvTargetLoadCoefficient>(),
    Row<KvSpeedCoefficient>(),
    Row<KvDistanceLimitCoefficient>(),
    Row<KvHoldDurationCoefficient>(),
    Row<KvBreakPercentCoefficient>(),
    Row<KvMinBreakCoefficient>(),
    Row<KvBreakAfterDropCoefficient>(),
    Row<KvCollectDataCoefficient>(),
};

} // namespace

KvGenericTestLoadTemplateStep::KvGenericTestLoadTemplateStep()
    : GenericTemplateStep({L"KvGenericTestLoadTemplateStep", {L"CoefTargetLoad", L"CoefSpeed"}, true},
                          kLoadTemplateCoefficients) {}

EditorLayout KvGenericTestLoadTemplateStep::layout() const {
    return Sections(
        {{{L"CoefTensionOrCompression"}}, {{L"CoefTargetLoad"}}, {{L"CoefDuration"}}, {{L"CoefSpeed"}}},
        {{{L"CoefDistanceLimit"}}, {{L"CoefBreakPercent"}}, {{L"CoefMinBreak"}}});
}
