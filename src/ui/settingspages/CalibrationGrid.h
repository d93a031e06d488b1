#pragma once

#include "SmartCountedPtr.h"
#include "TedsChips.h"
#include "ZendalData.h"
#include "ZendalDataGuid.h"

#include <array>
#include <cstdint>
#include <string>

class ZendalLayoutWindow;

// The grid of a calibration page: ten tension and ten compression pairs of nominal and observed loads
// from a chip's calibration table, a read-only zero row between them, and the date of the last
// calibration, with the two save buttons. Grid row k holds table elements 2k (nominal) and 2k+1
// (observed); the tension rows show positive and the compression rows negative loads. The page owns
// the values and its boxes share them. GUI thread only.
class CalibrationGrid {
public:
    static constexpr int kRows = 20;
    static constexpr int kTensionRows = 10;
    static constexpr int kRowPitch = 40;
    static constexpr int kBoxHeight = 30;
    static constexpr int kMaxChars = 10;
    using Value = SmartCountedPtr<ZendalData>;

    // The buttons, the headings, the rows of the table and the date row, from `top` down; each build
    // replaces the values, so unsaved entries are lost.
    void build(ZendalLayoutWindow& page, int top, const ZendalDataGuid& headingKey, const CalibrationTable& table);

    // The 40 box values (first comma as decimal point, 0 when a text is no number) into the table.
    // A number that is not finite or beyond the float range stores nothing and answers false.
    bool storeInto(CalibrationTable& table) const;

    // Empty for 0; else the local time as "%d/%d/%02d %2d:%02d:%02d", month first when the current
    // display format's "DateMode" is exactly "DateEnglish", day first otherwise.
    static std::wstring dateText(std::uint32_t time);

    // The box value of grid row k, column 0 (nominal) or 1 (observed); empty before the first build.
    const Value& value(int row, int column) const { return m_values[static_cast<std::size_t>(2 * row + column)]; }
    const Value& zeroValue(int column) const { return m_zero[static_cast<std::size_t>(column)]; }

private:
    std::array<Value, 2 * kRows> m_values;
    std::array<Value, 2> m_zero;
};

// What both calibration pages post after a save: the saved phrase in a short popup when the chip took
// the write, else the failure phrase.
void PostCalibrationResult(bool written, const wchar_t* savedPhrase);
