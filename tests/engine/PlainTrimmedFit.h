#pragma once

#include "LineFit.h"

#include <cmath>
#include <cstdint>

// The trimmed fit as plain rounds: refit, find the farthest point, shift the later points down over it.
// Quadratic; the reference the fast trimming must match bit for bit.
inline bool PlainFitLineSlopeTrimmed(std::int32_t count, float* x, float* y, double& slope, double& meanX,
                                     double& meanY) {
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double centreX = 0.0;
    double centreY = 0.0;
    if (!FitLineOrthogonal(count, x, y, a, b, c, centreX, centreY))
        return false;
    const std::int32_t rounds = count / 10;
    std::int32_t left = count;
    for (std::int32_t round = 0; round < rounds; ++round) {
        std::int32_t farthest = 0;
        double largest = std::fabs(a * x[0] + b * y[0] + c);
        for (std::int32_t i = 1; i < left; ++i) {
            const double distance = std::fabs(a * x[i] + b * y[i] + c);
            if (distance > largest) {
                largest = distance;
                farthest = i;
            }
        }
        for (std::int32_t i = farthest; i < left - 1; ++i) {
            x[i] = x[i + 1];
            y[i] = y[i + 1];
        }
        --left;
        if (!FitLineOrthogonal(left, x, y, a, b, c, centreX, centreY))
            return false;
    }
    slope = SlopeOfNormal(a, b);
    meanX = centreX;
    meanY = centreY;
    return true;
}
