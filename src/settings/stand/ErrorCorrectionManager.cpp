/*
 * Fills the catalogue with its one default record when it is constructed.
 */
#include "ErrorCorrectionManager.h"

ErrorCorrectionManager::ErrorCorrectionManager() {
    addRecord(new ErrorCorrectionSettings(L"ErrorCorrectionsMenu"));
}

VANTREL_CATALOGUE_MADE(ErrorCorrectionManager, ErrorCorrectionSettings);
