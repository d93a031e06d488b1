/*
 * Computes the darkening of a band row by row with integer steps, the fractions being dropped.
 */
#include "ShadedBand.h"

std::vector<int> ShadedBandShades(int top, int bottom) {
    std::vector<int> shades;
    if (bottom <= top)
        return shades;
    // Rows 0 to 8 give step 16 and the shades 1, 17, 33, 49, 65, 81, 97, 105.
    const int step = 128 / (bottom - top);
    const int twoThirds = (2 * (top + bottom)) / 3;
    int shade = 1;
    for (int y = top; y < bottom; ++y) {
        shades.push_back(shade);
        shade += y <= twoThirds ? step : step / 2;
    }
    return shades;
}
