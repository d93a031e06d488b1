/*
 * Lays out a calibration page as labels and edit boxes at computed positions, and turns the typed
 * texts back into a calibration table. build() makes one value for each box, hands it to the box
 * and keeps the same pointer in m_values or m_zero, so storeInto() reads what the user typed.
 * build() has to run before storeInto(), which dereferences all 40 entries of m_values. dateText()
 * formats the date row, and PostCalibrationResult() tells the user how a save ended.
 */
#include "CalibrationGrid.h"

#include "CreateValueEditor.h"
#include "DisplayFormatManager.h"
#include "NimbralOSMain.h"
#include "NimbralOSTextStyle.h"
#include "OSMainAccess.h"
#include "StandardButtons.h"
#include "TarvishProduct.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalEditing.h"
#include "ZendalLayoutButton.h"
#include "ZendalLayoutEditBox.h"
#include "ZendalLayoutLabel.h"
#include "ZendalLayoutWindow.h"
#include "ZendiTextManager.h"

#include <cmath>
#include <ctime>
#include <limits>

namespace {

using Window = SmartCountedPtr<ZendalLayoutWindow>;

using NimbralOSColors::kWhite;
using NimbralOSColors::kBlack;
const ZendalDataGuid kFieldId(L"SettingsField");

SmartCountedPtr<NimbralOSTextStyle> GridTextStyle() {
    return OSMainAccess::current()->newTextStyle(L"Segoe UI Semibold", 20, 0);
}

void AddLabel(ZendalLayoutWindow& page, int x, int y, int width, const wchar_t* phrase) {
    const Window label(new ZendalLayoutLabel(x, y, width, CalibrationGrid::kBoxHeight, ZendalDataGuid(phrase), true,
                                             false));
    label->setTextColour(kBlack);
    label->setTextStyle(GridTextStyle());
    page.addChild(label);
}

// A box over a new value; a calibration box (not read-only) gets a white background.
CalibrationGrid::Value AddBox(ZendalLayoutWindow& page, int x, int y, int width, const std::wstring& text,
                              SmartCountedPtr<ZendalEditing> editor, const ZendalDataGuid& id, bool readOnly) {
    // The box and the caller share this one object; a copy for either side would cut storeInto()
    // off from the typed text.
    const CalibrationGrid::Value value(new ZendalDataUnicodeString(text));
    editor->setMaxLength(CalibrationGrid::kMaxChars);
    const SmartCountedPtr<ZendalLayoutEditBox> box(
        new ZendalLayoutEditBox(id, x, y, width, CalibrationGrid::kBoxHeight, value, editor, id, readOnly));
    if (!readOnly)
        box->setBackgroundColour(kWhite);
    box->setBorderColour(kBlack);
    box->setTextColour(kBlack);
    box->setTextStyle(GridTextStyle());
    page.addChild(Window(box));
    return value;
}

std::wstring TableText(float number) {
    ZendalDataUnicodeString text;
    text.setDouble(number);
    return text.toWideString();
}

// Indexed by grid row from top to bottom: tension counts down from 10 to 1 and compression up from
// 1 to 10, so both number 1 rows lie next to the zero row. Row 9 is TensionCalibration1 and row 10
// CompressionCalibration1. build() uses the same index for the table pair, so reordering the
// phrases would mislabel the numbers.
const wchar_t* const kRowPhrases[CalibrationGrid::kRows] = {
    L"TensionCalibration10",    L"TensionCalibration9",     L"TensionCalibration8",     L"TensionCalibration7",
    L"TensionCalibration6",     L"TensionCalibration5",     L"TensionCalibration4",     L"TensionCalibration3",
    L"TensionCalibration2",     L"TensionCalibration1",     L"CompressionCalibration1", L"CompressionCalibration2",
    L"CompressionCalibration3", L"CompressionCalibration4", L"CompressionCalibration5", L"CompressionCalibration6",
    L"CompressionCalibration7", L"CompressionCalibration8", L"CompressionCalibration9", L"CompressionCalibration10",
};

} // namespace

void CalibrationGrid::build(ZendalLayoutWindow& page, int top, const ZendalDataGuid& headingKey,
                            const CalibrationTable& table) {
    AddButtonColumn(page, {L"SaveCellCal", L"SaveCellCalZero"}, ZendalLayoutWindow::kPlaceBottomRight,
                    ZendalLayoutWindow::kPlaceAbove);
    const int w = EditBoxWidthForChars(kMaxChars, 20);
    // The nominal column runs from w to 2 * w, which leaves a gap of 40 before the observed one.
    const int observedX = 2 * w + 40;
    const std::wstring heading = headingKey.toWideString();
    AddLabel(page, 0, top, w, heading.c_str());
    AddLabel(page, w, top, w, L"NominalCalibration");
    AddLabel(page, observedX, top, w, L"ObservedCalibration");
    // The heading, the 20 rows and the zero row take pitches 0 to 21 below top, so this label gets
    // pitch 22 and the date row 23.
    AddLabel(page, 0, top + kRowPitch * (kRows + 2), w, L"CalibrationCompression");
    for (int row = 0; row < kRows; ++row) {
        // The zero row sits between the tension and the compression rows.
        const int y = top + kRowPitch + kRowPitch * row + (row < kTensionRows ? 0 : kRowPitch);
        // Runs once, at the first compression row, and fills the pitch left free above it. With
        // top at 60 the last tension row is at y 460, the zero row at 500 and the first
        // compression row at 540.
        if (row == kTensionRows) {
            const int zeroY = top + kRowPitch + kRowPitch * kTensionRows;
            AddLabel(page, 0, zeroY, w, L"ZeroCalibration");
            // These boxes start empty and read-only, and storeInto() does not read them.
            for (int column = 0; column < 2; ++column)
                m_zero[static_cast<std::size_t>(column)] =
                    AddBox(page, column == 0 ? w : observedX, zeroY, w, {}, CreateValueEditor(2, kFieldId, 0, true),
                           kFieldId, true);
        }
        AddLabel(page, 0, y, w, kRowPhrases[row]);
        const bool tension = row < kTensionRows;
        for (int column = 0; column < 2; ++column) {
            // Row 10, column 1 gives element 21; value() computes the same index.
            const std::size_t at = static_cast<std::size_t>(2 * row + column);
            m_values[at] = AddBox(page, column == 0 ? w : observedX, y, w, TableText(table.values[at]),
                                  CreateValueEditor(tension ? 21 : 22, kFieldId, tension ? 4 : 5, true), kFieldId,
                                  false);
        }
    }
    const int dateY = top + kRowPitch * (kRows + 3);
    AddLabel(page, 0, dateY, w, L"LastCalDate");
    AddBox(page, w, dateY, 2 * w, dateText(table.time), CreateValueEditor(0, ZendalDataGuid(L"LastCalDate"), 0, false),
           ZendalDataGuid(L"LastCalDate"), true);
}

bool CalibrationGrid::storeInto(CalibrationTable& table) const {
    // Gathered here first, so that a bad number even in the last box leaves the caller's table
    // untouched instead of half changed.
    std::array<float, 2 * kRows> numbers{};
    for (std::size_t at = 0; at < m_values.size(); ++at) {
        const double number = m_values[at]->toDouble();
        // Narrowing a number beyond the float range is undefined; such a box stops the whole save.
        if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
            return false;
        numbers[at] = static_cast<float>(number);
    }
    table.values = numbers;
    return true;
}

std::wstring CalibrationGrid::dateText(std::uint32_t time) {
    if (time == 0)
        return {};
    // localtime_r() takes a pointer to time_t, so the 32-bit value has to be widened into one
    // first.
    const std::time_t seconds = time;
    std::tm local{};
    if (!localtime_r(&seconds, &local))
        return {};
    const bool monthFirst = DisplayFormatManager::instance()
                                .firstRecord("DisplayFormatSettings")
                                ->fieldEquals(L"DateMode", L"DateEnglish");
    const int month = local.tm_mon + 1;
    wchar_t text[64];
    // tm_year counts from 1900, so 124 shows as 24. Day 5 of month 3 at 14:07:09 then reads
    // "5/3/24 14:07:09" day first and "3/5/24 14:07:09" month first. An hour below 10 is padded
    // with a blank, not a zero.
    std::swprintf(text, 64, L"%d/%d/%02d %2d:%02d:%02d", monthFirst ? month : local.tm_mday,
                  monthFirst ? local.tm_mday : month, local.tm_year % 100, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

void PostCalibrationResult(bool written, const wchar_t* savedPhrase) {
    TarvishProduct::instance().postMessage(ZendalDataGuid(L"TemporaryPopup"), 300,
                                           written ? savedPhrase : L"CalibrationNotSaved", {}, {}, {}, L"Pause1");
}
