#pragma once

#include "ErrorCorrectionSettings.h"
#include "SettingsCatalogue.h"

// The catalogue of the position-correction switches: one record, "ErrorCorrectionsMenu", read at
// index 0. A section of the settings file.
class ErrorCorrectionManager : public SettingsCatalogue<ErrorCorrectionManager, ErrorCorrectionSettings> {
public:
    ErrorCorrectionManager();

    std::wstring elementName() const override { return L"errorCorrectionManager"; }
};

VANTREL_CATALOGUE_EXTERN(ErrorCorrectionManager, ErrorCorrectionSettings);
