#pragma once

// The value rounded to a multiple of the step: floor(|value| / step + 0.500000001) x step with the sign
// of the value, so halves (and quotients a hair below a half) round away from zero and zero gives +0.
// A step that is not a positive finite number (0 among them, which is what a resolution that does not
// parse reads as) leaves the value unrounded.
double RoundToStep(double value, double step);
