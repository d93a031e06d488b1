/*
 * Defines the spring template for GenericTemplateStep, with an editor that adapts to two choices:
 * load or distance targets, and one or two points. The table holds the coefficients for all
 * combinations, and the layout picks from them on each call. The target rows carry a toggle key
 * that toggles() ties to the load or distance choice, so that choice can be changed from those
 * rows.
 */
#include "KvGenericTestSpringTemplateStep.h"

#include "KvBreakAfterDropCoefficient.h"
#include "KvBreakPercentCoefficient.h"
#include "KvCollectDataCoefficient.h"
#include "KvDistanceLimitCoefficient.h"
#include "KvFreeDistanceCoefficient.h"
#include "KvLoadOrDistanceCoefficient.h"
#include "KvMaxDistanceCoefficient.h"
#include "KvMaxLoadCoefficient.h"
#include "KvMeasureDistanceCoefficient.h"
#include "KvMeasureInitialTensionCoefficient.h"
#include "KvMeasureSolidLengthCoefficient.h"
#include "KvMinBreakCoefficient.h"
#include "KvOnePointCoefficient.h"
#include "KvSeparatedLengthCoefficient.h"
#include "KvSolidLoadCoefficient.h"
#include "KvSpeed2Coefficient.h"
#include "KvSpeedCoefficient.h"
#include "KvStartDistanceCoefficient.h"
#include "KvStartPositionCoefficient.h"
#include "KvTargetDistance1Coefficient.h"
#include "KvTargetDistance2Coefficient.h"
#include "KvTargetDistanceCoefficient.h"
#include "KvTargetLoad1Coefficient.h"
#include "KvTargetLoad2Coefficient.h"
#include "KvTargetLoadCoefficient.h"
#include "KvTensionOrCompressionCoefficient.h"
#include "KvTwoPointCoefficient.h"

namespace {

// Rows with two names give a length and a height wording for the same coefficient.
const StepCoefficientRow kSpringTemplateCoefficients[] = {
    Row<KvTensionOrCompressionCoefficient>(),
    Row<KvTargetLoadCoefficient>(),
    Row<KvSpeedCoefficient>(),
    Row<KvSpeed2Coefficient>(),
    Row<KvDistanceLimitCoefficient>(),
    Row<KvBreakPercentCoefficient>(),
    Row<KvMinBreakCoefficient>(),
    Row<KvBreakAfterDropCoefficient>(),
    Row<KvCollectDataCoefficient>(),
    Row<KvTargetDistanceCoefficient>(L"TargetLength", L"TargetHeight"),
    Row<KvStartDistanceCoefficient>(L"StartLength", L"StartHeight"),
    Row<KvMeasureInitialTensionCoefficient>(),
    Row<KvMeasureSolidLengthCoefficient>(),
    Row<KvFreeDistanceCoefficient>(L"FreeLength", L"FreeHeight"),
    Row<KvMeasureDistanceCoefficient>(L"MeasureLength", L"MeasureHeight"),
    Row<KvOnePointCoefficient>(),
    Row<KvTwoPointCoefficient>(),
    Row<KvTargetLoad1Coefficient>(),
    Row<KvTargetLoad2Coefficient>(),
    Row<KvTargetDistance1Coefficient>(L"TargetLength1", L"TargetHeight1"),
    Row<KvTargetDistance2Coefficient>(L"TargetLength2", L"TargetHeight2"),
    Row<KvLoadOrDistanceCoefficient>(),
    Row<KvMaxDistanceCoefficient>(L"MaxLength", L"MaxHeight"),
    Row<KvMaxLoadCoefficient>(),
    Row<KvSeparatedLengthCoefficient>(),
    Row<KvSolidLoadCoefficient>(),
    Row<KvStartPositionCoefficient>(),
};

// Shared by layout() and toggles(); the key has to be identical in both for a row to find its
// toggle.
constexpr wchar_t kToggle[] = L"LoadDistanceToggle";

} // namespace

// Unlike the other templates it passes no key names, and it hands `height` on to the base class
// with the table.
KvGenericTestSpringTemplateStep::KvGenericTestSpringTemplateStep(bool height)
    : GenericTemplateStep({L"KvGenericTestSpringTemplateStep", {nullptr, nullptr}, false},
                          kSpringTemplateCoefficients, height) {}

EditorLayout KvGenericTestSpringTemplateStep::layout() const {
    // One flag drives both targets and the limit, so they can't disagree about load or distance.
    const bool byLoad = firstOfPair(L"CoefLoadOrDistance");
    std::vector<EditorRow> settings{{{L"CoefMeasureDistance"}}, {{L"CoefOnePoint", L"CoefTwoPoint"}}};
    settings.push_back({{byLoad ? L"CoefTargetLoad1" : L"CoefTargetDistance1"}, kToggle});
    // The second target is left out only when CoefOnePoint is 1, which gives four settings rows;
    // any other value gives five.
    if (RequiredCoefficient(*this, L"CoefOnePoint")->valueHolder()->toInt() != 1)
        settings.push_back({{byLoad ? L"CoefTargetLoad2" : L"CoefTargetDistance2"}, kToggle});
    // Added after the optional row so that speed stays last.
    settings.push_back({{L"CoefSpeed"}});
    // A load target is paired with the maximum distance, and a distance target with the maximum
    // load.
    return Sections(std::move(settings), {{{byLoad ? L"CoefMaxDistance" : L"CoefMaxLoad"}}});
}

std::vector<EditorToggle> KvGenericTestSpringTemplateStep::toggles() const {
    return {{kToggle, L"CoefLoadOrDistance"}};
}
