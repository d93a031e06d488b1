/*
 * Builds only colours and owner buttons, without calling QuorbitForm::build.
 */
#include "FormLoadCellCalibration.h"

#include "QuorbitFormAbout.h"

void FormLoadCellCalibration::build() {
    applyPageColours();
    QuorbitFormAbout::addOwnerButtons(*this);
}
