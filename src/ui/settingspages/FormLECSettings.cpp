/*
 * Joins the record page with a calibration grid and acts on three events before passing them to
 * the base page. The two save events write to the load cell and post their outcome; a combo box
 * event may fill in the deflection fields from the table for the current model.
 */
#include "FormLECSettings.h"

#include "LayoutCodes.h"
#include "LoadCellCatalogue.h"
#include "LoadCellDeflectionTable.h"
#include "LoadsManager.h"
#include "SharedMemoryLog.h"
#include "ZendalDataUnicodeString.h"

#include <cstdio>

namespace {

const ZendalDataGuid kDistanceKey(L"DeflectionDistance");
const ZendalDataGuid kForceKey(L"DeflectionForce");

std::wstring SixDecimals(double value) {
    wchar_t text[64];
    std::swprintf(text, 64, L"%f", value);
    return text;
}

} // namespace

void FormLECSettings::build() {
    QuorbitForm::build();
    // The base build runs first; the grid is then placed at the fixed height kGridTop, with the
    // current calibration as its content.
    m_grid.build(*this, kGridTop, ZendalDataGuid(L"CalibrationTension"), LoadCellCalibration());
}

int FormLECSettings::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                                 std::wstring text3, std::wstring text4, std::wstring text5) {
    if (code == LayoutCode::kEvent) {
        if (key == ZendalDataGuid(L"ComboBoxUpdated")) {
            if (text2 == L"1")
                fillDeflectionDefaults();
        } else if (key == ZendalDataGuid(L"SaveCellCal")) {
            // The order matters: the grid is first stored into the shared calibration, which is
            // then written to the cell. If storing fails, the && skips the write and the result is
            // posted as not written.
            const bool stored = m_grid.storeInto(LoadCellCalibration());
            const bool written = stored && WriteLoadCellCalibration();
            if (stored)
                SharedMemoryLog::instance().writeNarrow("sent cal data to cell\n");
            PostCalibrationResult(written, L"CalibrationDataSaved");
        } else if (key == ZendalDataGuid(L"SaveCellCalZero")) {
            PostCalibrationResult(WriteLoadCellDatum(), L"CalibrationZeroOffsetSaved");
        }
    }
    return QuorbitForm::handleEvent(key, code, std::move(text1), std::move(text2), std::move(text3),
                                    std::move(text4), std::move(text5));
}

void FormLECSettings::fillDeflectionDefaults() {
    std::vector<LoadCellDeflectionRow>& table = LoadCellDeflectionTable();
    // The table is built on first need and reused by later calls.
    if (table.empty())
        BuildLoadCellDeflectionTable();
    const std::wstring model = LoadsManager::instance().firstRecord("LoadsSettings")->fieldText(L"CurLoadCell");
    SharedMemoryLog& log = SharedMemoryLog::instance();
    log.write(L"Deflection Compensation: Load cell ");
    log.write(model.c_str());
    log.write(L"\n");
    const int index = LoadCellTableIndexOf(ZendalDataGuid(model));
    // A model the table doesn't know leaves both fields as they are.
    if (index == -1)
        return;
    const std::wstring current = fieldText(kDistanceKey);
    log.write(L"Deflection Compensation: current distance ");
    log.write(current.c_str());
    log.write(L"\n");
    // A distance already entered protects both fields: "1.5" ends here with the force untouched as
    // well, while "0.000000" goes on to be filled.
    if (ZendalDataUnicodeString(current).toDouble() != 0.0)
        return;
    // The first row with the model's name gives the distance; without such a row it stays 0.
    double distance = 0.0;
    for (const LoadCellDeflectionRow& row : table) {
        if (row.name == model) {
            distance = row.distance;
            break;
        }
    }
    log.write(L"Deflection Compensation: new distance ");
    log.writeNumber(distance);
    log.write(L"\n");
    setFieldText(kDistanceKey, SixDecimals(distance));
    const double force = LoadCellTableCapacity(index);
    log.write(L"Deflection Compensation: new capacity ");
    log.writeNumber(force);
    log.write(L"\n");
    setFieldText(kForceKey, SixDecimals(force));
}
