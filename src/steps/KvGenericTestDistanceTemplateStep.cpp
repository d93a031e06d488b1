/*
 * Defines the distance template for GenericTemplateStep: the coefficient table, the key names and
 * a fixed layout with the target among the settings and a load limit beside the break values. It
 * also supplies the target text, read from the target distance.
 */
#include "KvGenericTestDistanceTemplateStep.h"

#include "KvBreakAfterDropCoefficient.h"
#include "KvBreakPercentCoefficient.h"
#include "KvCollectDataCoefficient.h"
#include "KvHoldDurationCoefficient.h"
#include "KvLoadLimitCoefficient.h"
#include "KvMinBreakCoefficient.h"
#include "KvSpeedCoefficient.h"
#include "KvTargetDistanceCoefficient.h"
#include "KvTensionOrCompressionCoefficient.h"

namespace {

// Break after drop and collect data belong to the step but have no row in the layout.
const StepCoefficientRow kDistanceTemplateCoefficients[] = {
    Row<KvTensionOrCompressionCoefficient>(),
    Row<KvTargetDistanceCoefficient>(),
    Row<KvSpeedCoefficient>(),
    Row<KvLoadLimitCoefficient>(),
    Row<KvHoldDurationCoefficient>(),
    Row<KvBreakPercentCoefficient>(),
    Row<KvMinBreakCoefficient>(),
    Row<KvBreakAfterDropCoefficient>(),
    Row<KvCollectDataCoefficient>(),
};

} // namespace

KvGenericTestDistanceTemplateStep::KvGenericTestDistanceTemplateStep()
    : GenericTemplateStep({L"KvGenericTestDistanceTemplateStep", {L"CoefTargetDistance", L"CoefSpeed"}, true},
                          kDistanceTemplateCoefficients) {}

EditorLayout KvGenericTestDistanceTemplateStep::layout() const {
    return Sections(
        {{{L"CoefTensionOrCompression"}}, {{L"CoefTargetDistance"}}, {{L"CoefDuration"}}, {{L"CoefSpeed"}}},
        {{{L"CoefLoadLimit"}}, {{L"CoefBreakPercent"}}, {{L"CoefMinBreak"}}});
}

// Answers with a distance despite its name, since distance is what this template aims for. The
// undefined check comes first, so an unset target gives an empty string instead of its holder's
// text.
std::wstring KvGenericTestDistanceTemplateStep::targetLoadText() const {
    const KvCoefficientPtr target = RequiredCoefficient(*this, L"CoefTargetDistance");
    return target->isUndefined() ? std::wstring() : target->valueHolder()->toWideString();
}
