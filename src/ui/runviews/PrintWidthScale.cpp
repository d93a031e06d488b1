/*
 * Keeps one scale for the whole process, 1.0 at start; scaled widths lose their fraction, so 33 at
 * 0.5 gives 16.
 */
#include "PrintWidthScale.h"

namespace {
double gPrintWidthScale = 1.0;
}

double PrintWidthScale() {
    return gPrintWidthScale;
}

void SetPrintWidthScale(double scale) {
    gPrintWidthScale = scale;
}

int ScaledColumnWidth(int width) {
    return static_cast<int>(width * gPrintWidthScale);
}
