#pragma once

#include "ErrorCorrectionManager.h"
#include "ErrorCorrectionSettings.h"
#include "QuorbitForm.h"

// The error-correction switches, with a button for each correction page the logged-in user may open:
// "NLEC", "SLEC" and "SquarenessSettings-zodi", in a column from the top right corner (the first one
// the user has sits in the corner). A user with none of the rights gets no button; no logged-in user
// throws BaseException "operator->() NULL PTR" after the rows were built. GUI thread only.
class FormErrorCorrectionSettings : public QuorbitForm<SmartCountedPtr<ErrorCorrectionSettings>,
                                                       ErrorCorrectionManager, ErrorCorrectionSettings> {
public:
    FormErrorCorrectionSettings() = default;
    FormErrorCorrectionSettings(int x, int y, int width, int height, std::wstring name)
        : QuorbitForm(x, y, width, height, std::move(name)) {}

    void build() override;
    bool titleAsHeading() override { return false; }
    ZendalDataGuid titleKey() override { return ZendalDataGuid(L"ErrorCorrections"); }
    Window createInstance() override { return Window(new FormErrorCorrectionSettings); }
};
