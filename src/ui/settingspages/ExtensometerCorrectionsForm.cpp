/*
 * Ties the calibration grid to the extensometer chip: build() reads the chip's table and shows it,
 * and handleEvent() takes the two save events and leaves the rest to the base form.
 */
#include "ExtensometerCorrectionsForm.h"

#include "LayoutCodes.h"

void ExtensometerCorrectionsForm::build() {
    // Must come before the grid is built, which copies the table's numbers into its boxes.
    ReadExtensometerCalibration();
    QuorbitForm::build();
    m_grid.build(*this, kGridTop, ZendalDataGuid(L"CalibrationExtension"), ExtensometerCalibration());
}

int ExtensometerCorrectionsForm::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1,
                                             std::wstring text2, std::wstring text3, std::wstring text4,
                                             std::wstring text5) {
    if (code == LayoutCode::kEvent && key == ZendalDataGuid(L"SaveCellCal")) {
        // The && keeps the chip from being written when a box holds a number the table cannot
        // take.
        const bool written = m_grid.storeInto(ExtensometerCalibration()) && WriteExtensometerCalibration();
        PostCalibrationResult(written, L"CalibrationDataSaved");
        return LayoutCode::kEventHandledUsual;
    }
    // The grid is not read here, so entries typed since the last save stay out of this write.
    if (code == LayoutCode::kEvent && key == ZendalDataGuid(L"SaveCellCalZero")) {
        PostCalibrationResult(WriteExtensometerCalibration(), L"CalibrationZeroOffsetSaved");
        return LayoutCode::kEventHandledUsual;
    }
    return QuorbitForm::handleEvent(key, code, std::move(text1), std::move(text2), std::move(text3),
                                    std::move(text4), std::move(text5));
}
