#pragma once

#include "CalibrationGrid.h"
#include "LECSettings.h"
#include "LECSettingsManager.h"
#include "QuorbitForm.h"

// The attached load cell's corrections page: the rows of the current load-cell record and, below them,
// the calibration grid over the load cell's table as last read from the chip or last saved (the page
// reads no chip). "SaveCellCal" writes the typed pairs into the cell, "SaveCellCalZero" the force datum,
// each posting its saved phrase only when the chip took the write. A choice stepped to its second entry
// fills in the current model's deflection distance and capacity while the distance row is zero. Every
// event then goes on to the record page. GUI thread only.
class FormLECSettings
    : public QuorbitForm<SmartCountedPtr<LECSettings>, LECSettingsManager, LECSettings> {
public:
    static constexpr int kGridTop = 320;

    FormLECSettings() = default;
    FormLECSettings(int x, int y, int width, int height, std::wstring name)
        : QuorbitForm(x, y, width, height, std::move(name)) {}

    void build() override;
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;
    Window createInstance() override { return Window(new FormLECSettings); }

    const CalibrationGrid& grid() const { return m_grid; }

private:
    void fillDeflectionDefaults();

    CalibrationGrid m_grid;
};
