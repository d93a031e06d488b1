/*
 * Builds the first step of a spring test from one coefficient table and works out its editor
 * layout from the current switch values. layout() keeps the first two sections of the template
 * layout and appends three: preconditioning, datum and stop conditions. The scrag, load-set,
 * load-or-distance and cycles-or-duration coefficients decide which rows appear, and toggles()
 * links the button ids used in those rows to the last two of them.
 */
#include "KvPreTestSpringTemplateStep.h"

#include "KvAutoHomeCoefficient.h"
#include "KvBatchCoefficient.h"
#include "KvBreakPercentCoefficient.h"
#include "KvCyclesCoefficient.h"
#include "KvCyclesOrDurationCoefficient.h"
#include "KvDatumFixtureLengthCoefficient.h"
#include "KvDistanceLimit1Coefficient.h"
#include "KvDistanceLimit2Coefficient.h"
#include "KvDistanceLimitCoefficient.h"
#include "KvDistanceUnitsCoefficient.h"
#include "KvDurationCoefficient.h"
#include "KvExceptionsAreFatalCoefficient.h"
#include "KvLoadCellCoefficient.h"
#include "KvLoadLimit1Coefficient.h"
#include "KvLoadLimit2Coefficient.h"
#include "KvLoadLimitCoefficient.h"
#include "KvLoadOrDistanceCoefficient.h"
#include "KvLoadSetCoefficient.h"
#include "KvLoadUnitsCoefficient.h"
#include "KvLockTestCoefficient.h"
#include "KvMaxDistanceCoefficient.h"
#include "KvMaxLoadCoefficient.h"
#include "KvMinBreakCoefficient.h"
#include "KvNumberOfCyclesCoefficient.h"
#include "KvOperatorCoefficient.h"
#include "KvOvertravel1Coefficient.h"
#include "KvOvertravel2Coefficient.h"
#include "KvPrecycleCoefficient.h"
#include "KvPreloadCoefficient.h"
#include "KvPreloadTargetCoefficient.h"
#include "KvSamplingRateCoefficient.h"
#include "KvScragCoefficient.h"
#include "KvSpeedCoefficient.h"
#include "KvZeroLoadAtStartCoefficient.h"

namespace {

// The step owns the coefficients of both sides of a switch at once; layout() merely picks which to
// show. Rows with two phrases give the length wording first and the height wording second.
const StepCoefficientRow kListS[] = {
    Row<KvLoadUnitsCoefficient>(),
    Row<KvDistanceUnitsCoefficient>(),
    Row<KvAutoHomeCoefficient>(),
    Row<KvExceptionsAreFatalCoefficient>(),
    Row<KvLockTestCoefficient>(),
    Row<KvSamplingRateCoefficient>(),
    Row<KvOperatorCoefficient>(),
    Row<KvBatchCoefficient>(),
    Row<KvPreloadCoefficient>(),
    Row<KvPrecycleCoefficient>(),
    Row<KvDatumFixtureLengthCoefficient>(L"FixtureLength", L"FixtureHeight"),
    Row<KvZeroLoadAtStartCoefficient>(),
    Row<KvScragCoefficient>(),
    Row<KvLoadSetCoefficient>(),
    Row<KvLoadCellCoefficient>(),
    Row<KvLoadLimit1Coefficient>(),
    Row<KvLoadLimit2Coefficient>(),
    Row<KvDistanceLimit1Coefficient>(),
    Row<KvDistanceLimit2Coefficient>(),
    Row<KvPreloadTargetCoefficient>(),
    Row<KvSpeedCoefficient>(),
    Row<KvNumberOfCyclesCoefficient>(),
    Row<KvDurationCoefficient>(),
    Row<KvCyclesCoefficient>(),
    Row<KvOvertravel1Coefficient>(),
    Row<KvOvertravel2Coefficient>(),
    Row<KvDistanceLimitCoefficient>(L"LengthLimit", L"HeightLimit"),
    Row<KvBreakPercentCoefficient>(),
    Row<KvMinBreakCoefficient>(),
    Row<KvLoadLimitCoefficient>(),
    Row<KvMaxDistanceCoefficient>(L"MaxLength", L"MaxHeight"),
    Row<KvMaxLoadCoefficient>(),
    Row<KvLoadOrDistanceCoefficient>(),
    Row<KvCyclesOrDurationCoefficient>(),
};

// The same constants name the buttons in layout() and in toggles(), so a button and its
// coefficient stay paired.
constexpr wchar_t kLoadDistanceToggle[] = L"LoadDistanceToggle";
constexpr wchar_t kCyclesDurationToggle[] = L"PreloadScragCyclesDuration";

} // namespace

KvPreTestSpringTemplateStep::KvPreTestSpringTemplateStep(bool height) : TemplatePreTestStep(kListS, height) {
    // layout() yields five sections, two inherited and three appended. Index 2 is the
    // preconditioning section, the one to open at the start.
    expandOnly(5, {2});
}

EditorLayout KvPreTestSpringTemplateStep::layout() const {
    EditorLayout sections = TemplatePreTestStep::layout();
    // Cutting the base layout to two sections puts the appended ones at indices 2, 3 and 4, which
    // the constructor's expandOnly() call counts on.
    sections.resize(2);
    // Scrag is "CoefScrag" 1; without it, load set 2 shows the fixed preload rows.
    const bool scrag = RequiredCoefficient(*this, L"CoefScrag")->valueHolder()->toInt() == 1;
    // Scrag takes precedence: with scrag 1 and load set 2, the scrag branch runs and the fixed
    // preload rows stay hidden.
    const bool loadSet = RequiredCoefficient(*this, L"CoefLoadSet")->valueHolder()->toInt() == 2;
    const bool byLoad = firstOfPair(L"CoefLoadOrDistance");
    EditorSection precondition{L"SectionPrecondition", {{{L"CoefScrag", L"CoefLoadSet"}}}};
    EditorSection stopIf{L"SectionStopIf", {}};
    if (scrag) {
        // The quantity that is not the target becomes the stop condition. By load, the rows are
        // CoefLoadLimit here and CoefMaxDistance under stop-if; by distance, they are
        // CoefDistanceLimit and CoefMaxLoad.
        precondition.rows.push_back(
            {{byLoad ? L"CoefLoadLimit" : L"CoefDistanceLimit"}, kLoadDistanceToggle});
        precondition.rows.push_back({{L"CoefSpeed"}});
        precondition.rows.push_back({{firstOfPair(L"CoefCyclesOrDuration") ? L"CoefCycles" : L"CoefDuration"},
                                     kCyclesDurationToggle});
        stopIf.rows.push_back({{byLoad ? L"CoefMaxDistance" : L"CoefMaxLoad"}});
    } else if (loadSet) {
        // These rows carry no toggle button and ignore both pair switches: load, speed and
        // duration, with the maximum distance as the stop condition.
        precondition.rows.insert(precondition.rows.end(),
                                 {{{L"CoefLoadLimit"}}, {{L"CoefSpeed"}}, {{L"CoefDuration"}}});
        stopIf.rows.push_back({{L"CoefMaxDistance"}});
    }
    sections.push_back(std::move(precondition));
    sections.push_back({L"SectionDatum", {{{L"CoefDatumFixtureLength"}}, {{L"CoefZeroLoadAtStart"}}}});
    // Added even when it has no rows, as with scrag off and a load set other than 2, so the
    // section count stays at five.
    sections.push_back(std::move(stopIf));
    return sections;
}

std::vector<EditorToggle> KvPreTestSpringTemplateStep::toggles() const {
    return {{kLoadDistanceToggle, L"CoefLoadOrDistance"}, {kCyclesDurationToggle, L"CoefCyclesOrDuration"}};
}
