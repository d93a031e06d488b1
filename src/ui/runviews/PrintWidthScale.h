#pragma once

// The factor the data view and the tolerance view apply to every column width they report: 1.0 on the
// screen; printing sets the printer's scale for the length of a print and 1.0 again at its end. GUI
// thread only.
double PrintWidthScale();
void SetPrintWidthScale(double scale);
// A column width of the screen in the units of the scale in force (truncated, as the views report ints).
int ScaledColumnWidth(int width);
// A length of the screen times the scale, truncated to whole units.
inline int ScaledLength(double length, double scale) {
    return static_cast<int>(length * scale);
}
