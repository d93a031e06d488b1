#pragma once

#include "QuorbitForm.h"
#include "QuorbitRegistration.h"
#include "QuorbitRegistrationManager.h"

// The way to the load-cell calibration pages: the page colours and the About page's three buttons,
// nothing else. GUI thread only.
class FormLoadCellCalibration : public QuorbitForm<SmartCountedPtr<QuorbitRegistration>,
                                                   QuorbitRegistrationManager, QuorbitRegistration> {
public:
    FormLoadCellCalibration() = default;
    FormLoadCellCalibration(int x, int y, int width, int height, std::wstring name)
        : QuorbitForm(x, y, width, height, std::move(name)) {}

    void build() override;
    Window createInstance() override { return Window(new FormLoadCellCalibration); }
};
