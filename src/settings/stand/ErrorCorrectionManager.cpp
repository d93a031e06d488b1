#include "ErrorCorrectionManager.h"

ErrorCorrectionManager::ErrorCorrectionManager() {
    addRecord(new ErrorCorrectionSettings(L"ErrorCorrectionsMenu"));
}
