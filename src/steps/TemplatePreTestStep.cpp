/*
 * Builds a pre-test step for templates from a table of coefficients and describes its editor. The
 * constructors all end in the first one, which fixes the Kind and adds the coefficients; the one
 * that uses kListA also sets which sections start open. From then on TableEditorStep answers the
 * editor's questions from layout() and toggles(), which name coefficients by key, so the keys and
 * the coefficients added at construction have to match.
 */
#include "TemplatePreTestStep.h"

#include "KvAutoHomeCoefficient.h"
#include "KvBatchCoefficient.h"
#include "KvBreakPercentCoefficient.h"
#include "KvCyclesOrDurationCoefficient.h"
#include "KvDistanceLimit1Coefficient.h"
#include "KvDistanceLimit2Coefficient.h"
#include "KvDistanceLimitCoefficient.h"
#include "KvDistanceUnitsCoefficient.h"
#include "KvDurationCoefficient.h"
#include "KvExceptionsAreFatalCoefficient.h"
#include "KvLoadLimit1Coefficient.h"
#include "KvLoadLimit2Coefficient.h"
#include "KvLoadLimitCoefficient.h"
#include "KvLoadOrDistanceCoefficient.h"
#include "KvLoadUnitsCoefficient.h"
#include "KvLockTestCoefficient.h"
#include "KvMinBreakCoefficient.h"
#include "KvNumberOfCyclesCoefficient.h"
#include "KvOperatorCoefficient.h"
#include "KvOvertravel1Coefficient.h"
#include "KvOvertravel2Coefficient.h"
#include "KvPrecycleCoefficient.h"
#include "KvPreloadCoefficient.h"
#include "KvPreloadTargetCoefficient.h"
#include "KvSamplingRateCoefficient.h"
#include "KvSpeedCoefficient.h"
#include "KvZeroDistanceCoefficient.h"
#include "KvZeroLoadCoefficient.h"

#include <algorithm>

namespace {

// No row gives a full-name phrase, so each coefficient comes from its class's default constructor
// and the height flag would change nothing for this list.
const StepCoefficientRow kListA[] = {
    Row<KvLoadUnitsCoefficient>(),      Row<KvDistanceUnitsCoefficient>(),
    Row<KvAutoHomeCoefficient>(),       Row<KvExceptionsAreFatalCoefficient>(),
    Row<KvLockTestCoefficient>(),       Row<KvSamplingRateCoefficient>(),
    Row<KvOperatorCoefficient>(),       Row<KvBatchCoefficient>(),
    Row<KvPreloadCoefficient>(),        Row<KvPrecycleCoefficient>(),
    Row<KvZeroLoadCoefficient>(),       Row<KvZeroDistanceCoefficient>(),
    Row<KvLoadLimit1Coefficient>(),     Row<KvLoadLimit2Coefficient>(),
    Row<KvDistanceLimit1Coefficient>(), Row<KvDistanceLimit2Coefficient>(),
    Row<KvPreloadTargetCoefficient>(),  Row<KvSpeedCoefficient>(),
    Row<KvNumberOfCyclesCoefficient>(), Row<KvDurationCoefficient>(),
    Row<KvOvertravel1Coefficient>(),    Row<KvOvertravel2Coefficient>(),
    Row<KvDistanceLimitCoefficient>(),  Row<KvBreakPercentCoefficient>(),
    Row<KvMinBreakCoefficient>(),       Row<KvLoadLimitCoefficient>(),
    Row<KvLoadOrDistanceCoefficient>(), Row<KvCyclesOrDurationCoefficient>(),
};

} // namespace

TemplatePreTestStep::TemplatePreTestStep(Units whenRunning, std::span<const StepCoefficientRow> coefficients,
                                         bool height)
    : TableEditorStep({.standChecks = false,
                       .recordsRate = false,
                       .whenRunning = whenRunning,
                       .whenEdited = Units::LoadAndDistance}) {
    // The table is read here and not kept, so the span has to live only as long as this
    // constructor runs.
    AddCoefficientRows(*this, coefficients, height);
}

TemplatePreTestStep::TemplatePreTestStep(bool unitsWhenRunning)
    : TemplatePreTestStep(unitsWhenRunning ? Units::LoadAndDistance : Units::None, kListA, false) {
    // The 4 is the number of sections in layout(). Sections 1 (user prompt) and 3 (after preload)
    // start open, 0 and 2 closed; adding or moving a section there means changing these numbers.
    expandOnly(4, {1, 3});
}

TemplatePreTestStep::TemplatePreTestStep(std::span<const StepCoefficientRow> coefficients, bool height)
    : TemplatePreTestStep(Units::LoadAndDistance, coefficients, height) {}

// An index in open that is not below count has no effect, and sections from count on keep their
// state.
void TemplatePreTestStep::expandOnly(std::int32_t count, std::initializer_list<std::int32_t> open) {
    // Set in order: a section beyond the stored bits appends one.
    for (std::int32_t section = 0; section < count; ++section)
        setSectionExpanded(section, std::find(open.begin(), open.end(), section) != open.end());
}

// The same four sections whatever the switches hold. Each inner list is one row and each key in it
// a column, so operator and batch sit side by side. No row names a toggle key, so rowToggleKey
// answers an empty one.
EditorLayout TemplatePreTestStep::layout() const {
    return {{L"SectionSettings",
             {{{L"CoefLockTest"}},
              {{L"CoefLoadUnits"}},
              {{L"CoefDistanceUnits"}},
              {{L"CoefAutoHome"}},
              {{L"CoefExceptionsAreFatal"}},
              {{L"CoefSamplingRate"}}}},
            {L"SectionUserPrompt", {{{L"CoefOperator", L"CoefBatch"}}}},
            {L"PreLoad", {{{L"CoefLoadLimit"}}, {{L"CoefSpeed"}}}},
            {L"SectionAfterPreload", {{{L"CoefZeroLoad", L"CoefZeroDistance"}}}}};
}

// A press flips the paired switch: "CoefLoadOrDistance" at 0 becomes 1, and any other value
// becomes 0. A step built from another coefficient list must hold both switches, or the press
// throws.
std::vector<EditorToggle> TemplatePreTestStep::toggles() const {
    return {{L"PreloadToggleLoadDistance", L"CoefLoadOrDistance"},
            {L"PrecycleToggleDuration", L"CoefCyclesOrDuration"}};
}
