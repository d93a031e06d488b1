/*
 * Assembles a pre-test step from two lists: a table of the coefficients the step owns, and a
 * layout of those the editor shows. The constructor gives the base its run options, adds the
 * table's coefficients and opens section 0. layout() refers to coefficients by id, so a new row
 * needs its coefficient in the table as well.
 */
#include "KvPreTestSpringStep.h"

#include "KvAutoHomeCoefficient.h"
#include "KvCommentDiscoveredCoefficient.h"
#include "KvDatumFixtureLengthCoefficient.h"
#include "KvDistanceUnitsCoefficient.h"
#include "KvExceptionsAreFatalCoefficient.h"
#include "KvHeightModeCoefficient.h"
#include "KvLastBatchStepCoefficient.h"
#include "KvLoadCellCoefficient.h"
#include "KvLoadUnitsCoefficient.h"
#include "KvLockTestCoefficient.h"
#include "KvRunNoCoefficient.h"
#include "KvSamplingRateCoefficient.h"
#include "StepCoefficientRows.h"

namespace {

// The run number, the comment, the height mode and the exceptions switch belong to the step but
// have no row in layout().
const StepCoefficientRow kPreTestSpringCoefficients[] = {
    Row<KvRunNoCoefficient>(),
    Row<KvCommentDiscoveredCoefficient>(),
    Row<KvLoadUnitsCoefficient>(),
    Row<KvDistanceUnitsCoefficient>(),
    Row<KvHeightModeCoefficient>(),
    Row<KvAutoHomeCoefficient>(),
    Row<KvSamplingRateCoefficient>(),
    Row<KvLastBatchStepCoefficient>(),
    Row<KvLoadCellCoefficient>(),
    Row<KvLockTestCoefficient>(),
    Row<KvDatumFixtureLengthCoefficient>(),
    Row<KvExceptionsAreFatalCoefficient>(),
};

} // namespace

KvPreTestSpringStep::KvPreTestSpringStep()
    : TableEditorStep({.standChecks = true,
                       .recordsRate = false,
                       .whenRunning = Units::None,
                       .whenEdited = Units::LoadAndDistance,
                       .loadCellBeforeCommands = true}) {
    AddCoefficientRows(*this, kPreTestSpringCoefficients, false);
    setSectionExpanded(0, true);
}

EditorLayout KvPreTestSpringStep::layout() const {
    // A single section without a title, one coefficient to a row, in display order.
    return {{nullptr,
             {{{L"CoefLockTest"}},
              {{L"CoefLoadUnits"}},
              {{L"CoefDistanceUnits"}},
              {{L"CoefAutoHome"}},
              {{L"CoefSamplingRate"}},
              {{L"LastBatchStep"}},
              {{L"CoefLoadCell"}},
              {{L"CoefDatumFixtureLength"}}}}};
}
