#pragma once

#include <vector>

// How far each row of a shaded band from top to bottom (bottom outside) is darkened, top row first: 1
// at the top, then by 128 / rows per row down to two thirds of the band and by half that below it.
std::vector<int> ShadedBandShades(int top, int bottom);
