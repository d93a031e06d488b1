/*
 * Defines the break template as data for GenericTemplateStep: a coefficient table, two key names
 * and an editor layout. The base class gets the table at construction, and the layout refers to
 * coefficients by name, so the two have to agree.
 */
#include "KvGenericTestBreakTemplateStep.h"

#include "KvBreakAfterDropCoefficient.h"
#include "KvBreakPercentCoefficient.h"
#include "KvCollectDataCoefficient.h"
#include "KvDistanceLimitCoefficient.h"
#include "KvLoadLimitCoefficient.h"
#include "KvMinBreakCoefficient.h"
#include "KvSpeedCoefficient.h"
#include "KvTargetDistanceCoefficient.h"
#include "KvTensionOrCompressionCoefficient.h"

namespace {

// Target distance, break after drop and collect data are held here although the layout gives them
// no row.
const StepCoefficientRow kBreakTemplateCoefficients[] = {
    Row<KvTensionOrCompressionCoefficient>(),
    Row<KvTargetDistanceCoefficient>(),
    Row<KvSpeedCoefficient>(),
    Row<KvLoadLimitCoefficient>(),
    Row<KvDistanceLimitCoefficient>(),
    Row<KvBreakPercentCoefficient>(),
    Row<KvMinBreakCoefficient>(),
    Row<KvBreakAfterDropCoefficient>(),
    Row<KvCollectDataCoefficient>(),
};

} // namespace

// The table is static, so it outlives every step built from it.
KvGenericTestBreakTemplateStep::KvGenericTestBreakTemplateStep()
    : GenericTemplateStep({L"KvGenericTestBreakTemplateStep", {L"CoefMinBreak", L"CoefSpeed"}, true},
                          kBreakTemplateCoefficients) {}

EditorLayout KvGenericTestBreakTemplateStep::layout() const {
    return Sections(
        {{{L"CoefTensionOrCompression"}}, {{L"CoefMinBreak"}}, {{L"CoefBreakPercent"}}, {{L"CoefSpeed"}}},
        {{{L"CoefLoadLimit"}}, {{L"CoefDistanceLimit"}}});
}
