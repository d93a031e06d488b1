#pragma once

#include "ZendalLayoutRoundedWindow.h"

#include <cstdint>
#include <string>
#include <vector>

// The load cell as its identification chip describes it: model, serial number, the calibration dates,
// the number of overloads and the times of the newest ones. Read-only; the values are the hardware
// layer's copies of the chip, read at every paint.
class FormLoadCellInfo : public ZendalLayoutRoundedWindow {
public:
    static constexpr int kShownOverloads = 5;

    // What the popup shows right of its labels; all empty when the cell has no chip data.
    struct Values {
        std::wstring model;
        std::wstring serialNumber;
        std::wstring calibrationDate;
        std::wstring lastCalibrationDate;
        std::wstring overloadCount;
        // Newest first, at most five, then "..." when there are more.
        std::vector<std::wstring> overloads;
    };

    FormLoadCellInfo(int x, int y, int width, int height, int cornerDiameter);
    ~FormLoadCellInfo() override;

    void paintContent(DeviceContext dc) override;

    static Values values();
    // The local date of 1 January 1998 plus the days, as a date text.
    static std::wstring calibrationDateText(std::uint16_t days);
    // The local date of the time (seconds since 1970); empty for 0.
    static std::wstring lastCalibrationDateText(std::uint32_t seconds);
};
