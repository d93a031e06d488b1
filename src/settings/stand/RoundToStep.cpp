/*
 * Hands both arguments unchanged to RoundToResolution, which does the rounding.
 */
#include "RoundToStep.h"

#include "NumberText.h"

double RoundToStep(double value, double step) {
    return RoundToResolution(value, step);
}
