#pragma once

#include "CalibrationGrid.h"
#include "ExtensometerCorrections.h"
#include "ExtensometerCorrectionsManager.h"
#include "QuorbitForm.h"

// The extensometer calibration page: the switch "EnabledFlagExtensometer" and, below it, the calibration
// grid over the extensometer chip's table, which each build reads again. "SaveCellCal" writes the typed
// pairs into the chip, "SaveCellCalZero" the table as it stands; each posts its saved phrase only when
// the chip took the write. Every other event is the record page's. GUI thread only.
class ExtensometerCorrectionsForm
    : public QuorbitForm<SmartCountedPtr<ExtensometerCorrections>, ExtensometerCorrectionsManager,
                         ExtensometerCorrections> {
public:
    static constexpr int kGridTop = 60;

    ExtensometerCorrectionsForm() = default;
    ExtensometerCorrectionsForm(int x, int y, int width, int height, std::wstring name)
        : QuorbitForm(x, y, width, height, std::move(name)) {}

    void build() override;
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;
    Window createInstance() override { return Window(new ExtensometerCorrectionsForm); }

    const CalibrationGrid& grid() const { return m_grid; }

private:
    CalibrationGrid m_grid;
};
